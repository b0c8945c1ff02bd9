/*
 * Shows the stored settings in check boxes and a rate combo, keeps the enabling rule among them as
 * the user edits, and writes them only on Ok. The settings are read once, after buildControls has
 * made the controls. boxes() reads the controls back for both the rule in SettingsBoxes and the
 * saving. The two count buttons open a modal count form for the AB or AM bank beside this one.
 */
#include "app/SettingsDialog.h"

#include "app/QuestionCountDialog.h"
#include "core/AppState.h"
#include "core/ProgramVersion.h"
#include "core/Settings.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FormBehaviour.h"
#include "widgets/ScreenReader.h"

namespace {

const QColor kButtonGrey = Design::bgr(0x00C8D0D4);

QFont arialBold()
{
    return Design::font(QStringLiteral("Arial"), 12, true);
}

} // namespace

SettingsDialog::SettingsDialog(AppState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("CFG_Main"));
    setScreenTitle(this, QStringLiteral("Configurazione programma"));
    setFont(Design::font(QStringLiteral("MS Sans Serif"), 12, true));
    Controls::setBackColor(this, Qt::white);
    m_body = setUpFixedDialog(this, QSize(337, 530));
    buildControls();
    fitDialogToScreen(this);

    // The boxes are filled before any signal is connected, so loading the stored values neither
    // runs autoCToggled nor clears the follow flag; this is why the rule is applied once by hand
    // below.
    const Settings settings = Settings::read();
    const SettingsBoxes stored = SettingsBoxes::of(settings);
    m_autoC->setChecked(stored.autoC);
    m_stampaC->setChecked(stored.stampaC);
    m_sceltaC->setChecked(stored.sceltaC);
    m_avanzaQ->setChecked(stored.avanzaQ);
    m_audioAut->setChecked(stored.audioAut);
    m_voceSint->setChecked(stored.voceSint);
    m_velVoce->setCurrentIndex(stored.velVoce);
    // A negative stored voceSint makes the voice box track "Autoscuola" until the user clicks it.
    m_voceSintFollowsPlace = settings.voceSint < 0;
    applyEnablingRule();
    connect(m_autoC, &QCheckBox::toggled, this, &SettingsDialog::autoCToggled);
    connect(m_stampaC, &QCheckBox::toggled, this, &SettingsDialog::applyEnablingRule);
    connect(m_voceSint, &QCheckBox::toggled, this, &SettingsDialog::applyEnablingRule);
    // clicked fires only on a user's click, not on setChecked, so the flag drops when the user
    // touches the box but not when autoCToggled flips it.
    connect(m_voceSint, &QCheckBox::clicked, this, [this] { m_voceSintFollowsPlace = false; });
}

void SettingsDialog::buildControls()
{
    Controls::label(m_body, QStringLiteral("Label1"), QRect(-8, 80, 145, 17), QStringLiteral("Versione"), arialBold(),
                    Qt::AlignRight | Qt::AlignVCenter);
    Controls::label(m_body, QStringLiteral("VersionL"), QRect(144, 76, 105, 23), programVersion(), arialBold(),
                    Qt::AlignCenter, true);

    const auto box = [this](const QString &name, int top, int width, const QString &caption) {
        return Controls::checkBox(m_body, name, QRect(144, top, width, 25), caption, arialBold());
    };
    m_autoC = box(QStringLiteral("AutoC"), 144, 129, QStringLiteral("Autoscuola"));
    m_stampaC = box(QStringLiteral("StampaC"), 176, 177, QStringLiteral("Pulsante STAMPA"));
    m_sceltaC = box(QStringLiteral("SceltaC"), 208, 185, QStringLiteral("Scelta stampante"));
    m_avanzaQ = box(QStringLiteral("AvanzaQ"), 240, 177, QStringLiteral("Avanzamento quiz"));
    m_audioAut = box(QStringLiteral("AudioAut"), 272, 185, QStringLiteral("Lettura audio"));
    m_voceSint = box(QStringLiteral("VoceSint"), 304, 185, QStringLiteral("Voce sintetica"));
    QLabel *rateCaption = Controls::label(m_body, QStringLiteral("VelVoceL"), QRect(-8, 340, 145, 17),
                                          QStringLiteral("Velocità voce"), arialBold(), Qt::AlignRight | Qt::AlignVCenter);
    m_velVoce = Controls::comboBox(m_body, QStringLiteral("VelVoce"), QRect(144, 336, 129, 25),
                                   {QStringLiteral("lenta"), QStringLiteral("normale"), QStringLiteral("veloce")},
                                   arialBold());
    rateCaption->setBuddy(m_velVoce);
    ScreenReader::name(m_velVoce, QStringLiteral("Velocità voce"));

    FlatButton *conteggi = Controls::button(m_body, QStringLiteral("Conteggi"), QRect(64, 368, 192, 32),
                                            m_state.ab.countTitle, arialBold(), kButtonGrey);
    connect(conteggi, &FlatButton::clicked, this, [this] { showCounts(m_state.ab); });
    FlatButton *conteggiAM = Controls::button(m_body, QStringLiteral("ConteggiAM"), QRect(64, 416, 192, 32),
                                              m_state.am.countTitle, arialBold(), kButtonGrey);
    connect(conteggiAM, &FlatButton::clicked, this, [this] { showCounts(m_state.am); });

    // These buttons show only an icon, so the tip is also their accessible name.
    const auto pictureButton = [this](const QString &name, int left, const QString &svg, const QString &tip) {
        FlatButton *b = Controls::button(m_body, name, QRect(left, 472, 40, 40), QString(), arialBold(), kButtonGrey);
        b->setIcon(QIcon(svg));
        b->setIconSize(QSize(32, 32));
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        return b;
    };
    FlatButton *ok = pictureButton(QStringLiteral("Ok"), 96, QStringLiteral(":/pictures/settings_ok.svg"),
                                   QStringLiteral("Salva e chiudi"));
    connect(ok, &FlatButton::clicked, this, &SettingsDialog::save);
    FlatButton *exitP = pictureButton(QStringLiteral("ExitP"), 184, QStringLiteral(":/pictures/settings_exit.svg"),
                                      QStringLiteral("Chiudi senza salvare"));
    connect(exitP, &FlatButton::clicked, this, &SettingsDialog::reject);
}

// Reads the controls as they stand now, not the stored settings; velVoce is the combo index, 0 for
// lenta to 2 for veloce.
SettingsBoxes SettingsDialog::boxes() const
{
    SettingsBoxes b;
    b.autoC = m_autoC->isChecked();
    b.stampaC = m_stampaC->isChecked();
    b.sceltaC = m_sceltaC->isChecked();
    b.avanzaQ = m_avanzaQ->isChecked();
    b.audioAut = m_audioAut->isChecked();
    b.voceSint = m_voceSint->isChecked();
    b.velVoce = m_velVoce->currentIndex();
    return b;
}

// Only enables or disables the print, printer-choice and rate controls, using the rule in
// SettingsBoxes; their checked state is left as it is.
void SettingsDialog::applyEnablingRule()
{
    const SettingsBoxes b = boxes();
    m_stampaC->setEnabled(b.stampaEnabled());
    m_sceltaC->setEnabled(b.sceltaEnabled());
    m_velVoce->setEnabled(b.velVoceEnabled());
}

// While the voice box follows the place, ticking "Autoscuola" clears it and unticking ticks it.
// The rule is applied again at the end for the change of "Autoscuola" itself.
void SettingsDialog::autoCToggled(bool checked)
{
    if (m_voceSintFollowsPlace)
        m_voceSint->setChecked(!checked);
    applyEnablingRule();
}

// The only path that writes: the boxes become a Settings, which is written before the dialog is
// accepted.
void SettingsDialog::save()
{
    boxes().settings().write();
    accept();
}

void SettingsDialog::showCounts(const Category &category)
{
    // A local modal dialog: exec blocks until it closes, and it is destroyed on return.
    QuestionCountDialog counts(category, this);
    placeBeside(&counts, this);
    counts.exec();
}

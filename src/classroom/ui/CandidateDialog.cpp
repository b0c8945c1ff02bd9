/*
 * Builds and runs the dialog for a new candidate or a new PIN for an existing one. The constructor
 * picks title, object name and editability by whether a code was given, and then fills code and
 * name. `buildControls` lays out the rows and buttons and wires Enter to move from field to field,
 * ending in `save`. `generatePin` and `pinEdited` share `m_generated`, which decides whether the
 * PIN shows in the clear and whether the notice label is filled. `save` checks the two PINs match
 * and calls the `Save` function; it then either accepts with the PIN kept or shows the problem and
 * returns focus to a field.
 */
#include "classroom/ui/CandidateDialog.h"

#include "classroom/Candidates.h"
#include "classroom/InstructorSession.h"
#include "core/AppState.h"
#include "platform/Dialogs.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FormBehaviour.h"
#include "widgets/ScreenReader.h"

#include <QAccessible>
#include <QRegularExpressionValidator>

namespace {

const QColor kButtonGrey = Design::bgr(0x00C8D0D4);

QFont arialBold()
{
    return Design::font(QStringLiteral("Arial"), 12, true);
}

} // namespace

CandidateDialog::CandidateDialog(AppState &state, Save save, const QString &code, const QString &name, QWidget *parent)
    : QDialog(parent), m_state(state), m_save(std::move(save))
{
    // An empty code means a new candidate. Only then are code and name editable and the object
    // name is NuovoAllievoF; otherwise it is NuovoPinF.
    const bool newCandidate = code.isEmpty();
    setObjectName(newCandidate ? QStringLiteral("NuovoAllievoF") : QStringLiteral("NuovoPinF"));
    setScreenTitle(this, newCandidate ? QStringLiteral("Nuovo allievo") : QStringLiteral("Nuovo PIN"));
    setFont(arialBold());
    Controls::setBackColor(this, Qt::white);
    buildControls(setUpFixedDialog(this, QSize(520, 316)), newCandidate);
    fitDialogToScreen(this);
    // Set after `buildControls`, which is where `m_code` and `m_name` are created.
    m_code->setText(code);
    m_name->setText(name);
}

void CandidateDialog::buildControls(QWidget *body, bool newCandidate)
{
    // The captions end with a colon, so that only the field bears the caption's name.
    const auto field = [this, body](const QString &name, int top, const QString &caption, int width) {
        // Each row is a right-aligned label named name plus L at x 16 and a box named name plus T
        // at x 188; for example, Codice gives CodiceL and CodiceT.
        Controls::label(body, name + QLatin1Char('L'), QRect(16, top, 160, 28), caption + QLatin1Char(':'), arialBold(), Qt::AlignRight | Qt::AlignVCenter);
        QLineEdit *edit = Controls::textBox(body, name + QLatin1Char('T'), QRect(188, top, width, 28), arialBold());
        ScreenReader::name(edit, caption);
        return edit;
    };
    // Rows are 40 pixels apart, at y 24, 64, 104 and 144.
    m_code = field(QStringLiteral("Codice"), 24, QStringLiteral("Codice"), 200);
    m_code->setMaxLength(Candidates::kMaxCodeLength);
    m_name = field(QStringLiteral("Nome"), 64, QStringLiteral("Cognome e nome"), 308);
    m_name->setMaxLength(Candidates::kMaxNameLength);
    for (QLineEdit *shown : {m_code, m_name})
        shown->setReadOnly(!newCandidate);
    m_pin = field(QStringLiteral("Pin"), 104, QStringLiteral("PIN"), 120);
    m_confirm = field(QStringLiteral("ConfermaPin"), 144, QStringLiteral("Conferma PIN"), 120);
    for (QLineEdit *pin : {m_pin, m_confirm}) {
        pin->setEchoMode(QLineEdit::Password);
        pin->setMaxLength(6);
        // Only digits pass, up to six. The validator is parented to its field, so it is destroyed
        // with it.
        pin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), pin));
        // `textEdited` fires on typing only, not on the `setText` in `generatePin`, so filling in
        // a generated PIN does not undo itself.
        connect(pin, &QLineEdit::textEdited, this, &CandidateDialog::pinEdited);
    }
    FlatButton *genera = Controls::button(body, QStringLiteral("GeneraPinP"), QRect(320, 122, 184, 36), QStringLiteral("&Genera PIN"),
                                          arialBold(), kButtonGrey);
    ScreenReader::name(genera, QStringLiteral("Genera PIN"));
    connect(genera, &FlatButton::clicked, this, &CandidateDialog::generatePin);
    m_generatedLabel = Controls::label(body, QStringLiteral("PinGeneratoL"), QRect(16, 188, 488, 56), QString(),
                                       Design::font(QStringLiteral("Arial"), 11.25), Qt::AlignLeft | Qt::AlignVCenter);
    m_generatedLabel->setWordWrap(true);

    m_salva = Controls::button(body, QStringLiteral("SalvaP"), QRect(132, 260, 120, 36), QStringLiteral("&Salva"), arialBold(),
                               kButtonGrey);
    ScreenReader::name(m_salva, QStringLiteral("Salva"));
    connect(m_salva, &FlatButton::clicked, this, &CandidateDialog::save);
    FlatButton *annulla = Controls::button(body, QStringLiteral("AnnullaP"), QRect(268, 260, 120, 36), QStringLiteral("A&nnulla"),
                                           arialBold(), kButtonGrey);
    ScreenReader::name(annulla, QStringLiteral("Annulla"));
    connect(annulla, &FlatButton::clicked, this, &QDialog::reject);
    connect(m_code, &QLineEdit::returnPressed, this, [this] { m_name->setFocus(); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { m_pin->setFocus(); });
    connect(m_pin, &QLineEdit::returnPressed, this, [this] { m_confirm->setFocus(); });
    connect(m_confirm, &QLineEdit::returnPressed, this, &CandidateDialog::save);
    (newCandidate ? m_code : m_pin)->setFocus();
}

QString CandidateDialog::code() const
{
    return m_code->text().trimmed();
}

QString CandidateDialog::name() const
{
    return m_name->text().trimmed();
}

// A generated PIN is there to be read out and handed over: it shows in the clear.
void CandidateDialog::generatePin()
{
    const QString pin = InstructorSession::generatePin();
    for (QLineEdit *field : {m_pin, m_confirm}) {
        field->setText(pin);
        field->setEchoMode(QLineEdit::Normal);
    }
    m_generated = true;
    const QString text = QStringLiteral("PIN generato: %1. Comunicalo all'allievo: dopo il salvataggio non si vedrà più.").arg(pin);
    m_generatedLabel->setText(text);
    ScreenReader::name(m_generatedLabel, text);
    m_salva->setFocus();
    // Focus moves to Salva above, and this event tells accessibility clients of the move.
    QAccessibleEvent event(m_salva, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

// A PIN typed over a generated one is typed again in full, hidden.
void CandidateDialog::pinEdited()
{
    if (!m_generated)
        return;
    m_generated = false;
    m_generatedLabel->clear();
    ScreenReader::name(m_generatedLabel, QString());
    for (QLineEdit *field : {m_pin, m_confirm}) {
        // The field being typed into keeps what was just typed; the other is cleared, so the new
        // PIN must be typed there in full.
        if (field != focusWidget())
            field->clear();
        field->setEchoMode(QLineEdit::Password);
    }
}

void CandidateDialog::save()
{
    // Stops a second save while one is running, for example through Enter in Conferma PIN during
    // the call below.
    if (!m_salva->isEnabled())
        return;
    QString problem;
    if (m_pin->text() != m_confirm->text()) {
        problem = QStringLiteral("I due PIN non coincidono: scrivi lo stesso PIN in \"PIN\" e in \"Conferma PIN\".");
    } else {
        m_salva->setEnabled(false);
        // Code and name are trimmed by `code()` and `name()`; the PIN is passed as typed.
        const bool saved = m_save(code(), name(), m_pin->text(), &problem);
        m_salva->setEnabled(true);
        if (saved) {
            // Set only on success, so `savedPin()` stays empty when the dialog is cancelled.
            m_savedPin = m_pin->text();
            accept();
            return;
        }
    }
    // On a mismatch the problem is the local one; otherwise it is whatever `m_save` wrote, and the
    // dialog stays open.
    m_state.services.dialogs->message(this, Dialogs::Icon::Warning, problem);
    (m_pin->text() != m_confirm->text() ? m_confirm : m_code->isReadOnly() ? m_pin : m_code)->setFocus();
}

/*
 * Builds the instructor sign-in form on a fixed 400 by 206 body and checks the role and password
 * against the session. submit disables Entra and shows "Collegamento in corso..." while
 * InstructorSession::signIn runs. It then waits kSettleMs through the pause service and either
 * accepts or shows the session's message and stays open. done empties both fields however the
 * dialog closes.
 */
#include "classroom/ui/InstructorSignInDialog.h"

#include "classroom/Classroom.h"
#include "classroom/InstructorSession.h"
#include "core/AppState.h"
#include "platform/Dialogs.h"
#include "platform/Pause.h"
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

InstructorSignInDialog::InstructorSignInDialog(AppState &state, InstructorSession &session, QWidget *parent)
    : QDialog(parent), m_state(state), m_session(session)
{
    setObjectName(QStringLiteral("AccessoIstruttoreF"));
    setScreenTitle(this, QStringLiteral("Accesso istruttore"));
    setFont(arialBold());
    Controls::setBackColor(this, Qt::white);
    buildControls(setUpFixedDialog(this, QSize(400, 206)));
    fitDialogToScreen(this);
}

void InstructorSignInDialog::buildControls(QWidget *body)
{
    Controls::label(body, QStringLiteral("RuoloL"), QRect(24, 24, 112, 28), QStringLiteral("Ruolo:"), arialBold(),
                    Qt::AlignRight | Qt::AlignVCenter);
    m_role = Controls::textBox(body, QStringLiteral("RuoloT"), QRect(148, 24, 228, 28), arialBold());
    // The role accepts at most 63 characters.
    m_role->setMaxLength(63);
    ScreenReader::name(m_role, QStringLiteral("Ruolo"), QStringLiteral("Il ruolo dell'istruttore sul server della scuola"));

    Controls::label(body, QStringLiteral("PasswordL"), QRect(24, 64, 112, 28), QStringLiteral("Password:"), arialBold(),
                    Qt::AlignRight | Qt::AlignVCenter);
    m_password = Controls::textBox(body, QStringLiteral("PasswordT"), QRect(148, 64, 228, 28), arialBold());
    m_password->setEchoMode(QLineEdit::Password);
    ScreenReader::name(m_password, QStringLiteral("Password"));

    m_checking = Controls::label(body, QStringLiteral("VerificaL"), QRect(24, 104, 352, 24),
                                 QStringLiteral("Collegamento in corso..."), Design::font(QStringLiteral("Arial"), 11.25),
                                 Qt::AlignCenter);
    m_checking->hide();

    m_entra = Controls::button(body, QStringLiteral("EntraP"), QRect(80, 146, 112, 36), QStringLiteral("&Entra"), arialBold(),
                               kButtonGrey);
    ScreenReader::name(m_entra, QStringLiteral("Entra"));
    connect(m_entra, &FlatButton::clicked, this, &InstructorSignInDialog::submit);
    FlatButton *annulla = Controls::button(body, QStringLiteral("AnnullaP"), QRect(208, 146, 112, 36), QStringLiteral("A&nnulla"),
                                           arialBold(), kButtonGrey);
    ScreenReader::name(annulla, QStringLiteral("Annulla"));
    connect(annulla, &FlatButton::clicked, this, &QDialog::reject);
    // Enter in the role field moves to the password; Enter in the password field signs in.
    connect(m_role, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, this, &InstructorSignInDialog::submit);
    m_role->setFocus();
}

void InstructorSignInDialog::submit()
{
    // Entra is disabled while a check runs, so a second click or Enter reaching submit meanwhile
    // is ignored.
    if (!m_entra->isEnabled())
        return;
    m_entra->setEnabled(false);
    m_checking->show();
    // The label is painted at once because signIn runs inside this call and no events are
    // processed until it returns.
    m_checking->repaint();
    const InstructorSession::SignIn result = m_session.signIn(m_role->text(), m_password->text());
    // The same pause follows every attempt, whether it succeeds or fails.
    m_state.services.pause->pause(Classroom::kSettleMs);
    m_checking->hide();
    m_entra->setEnabled(true);
    if (result.outcome == InstructorSession::Outcome::SignedIn) {
        accept();
        return;
    }
    m_state.services.dialogs->message(this, Dialogs::Icon::Warning, result.message);
    // The password is always cleared after a refusal. Focus goes to the role when it lacks rights
    // or is blank after trimming (for example "  "), otherwise to the password.
    m_password->clear();
    (result.outcome == InstructorSession::Outcome::NoRights || m_role->text().trimmed().isEmpty() ? m_role : m_password)->setFocus();
}

void InstructorSignInDialog::done(int result)
{
    // Runs for accept and reject alike, so neither the role nor the password stays in the dialog
    // afterwards.
    m_role->clear();
    m_password->clear();
    QDialog::done(result);
}

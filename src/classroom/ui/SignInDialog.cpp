/*
 * Builds the candidate sign-in form, a code and a PIN on a fixed 360 by 206 body, and checks them
 * through the SignIn callable given to the constructor. submit disables Accedi and shows "Verifica
 * in corso..." while the callable runs. It then waits kSettleMs through the pause service and
 * either accepts or shows the returned message with the PIN cleared, keeping the dialog open.
 */
#include "classroom/ui/SignInDialog.h"

#include "core/AppState.h"
#include "classroom/Classroom.h"
#include "platform/Dialogs.h"
#include "platform/Pause.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FormBehaviour.h"

#include <QRegularExpressionValidator>

namespace {

const QColor kButtonGrey = Design::bgr(0x00C8D0D4);

QFont arialBold()
{
    return Design::font(QStringLiteral("Arial"), 12, true);
}

} // namespace

SignInDialog::SignInDialog(AppState &state, SignIn signIn, QWidget *parent)
    : QDialog(parent), m_state(state), m_signIn(std::move(signIn))
{
    setObjectName(QStringLiteral("AccessoF"));
    setScreenTitle(this, QStringLiteral("Accesso allievo"));
    setFont(arialBold());
    Controls::setBackColor(this, Qt::white);
    buildControls(setUpFixedDialog(this, QSize(360, 206)));
    fitDialogToScreen(this);
}

void SignInDialog::buildControls(QWidget *body)
{
    Controls::label(body, QStringLiteral("CodiceL"), QRect(24, 24, 96, 28), QStringLiteral("Codice"), arialBold(),
                    Qt::AlignRight | Qt::AlignVCenter);
    m_code = Controls::textBox(body, QStringLiteral("CodiceT"), QRect(132, 24, 204, 28), arialBold());
    // The code field is capped at the candidates' own maximum code length.
    m_code->setMaxLength(Candidates::kMaxCodeLength);
    m_code->setAccessibleName(QStringLiteral("Codice dell'allievo"));

    Controls::label(body, QStringLiteral("PinL"), QRect(24, 64, 96, 28), QStringLiteral("PIN"), arialBold(),
                    Qt::AlignRight | Qt::AlignVCenter);
    m_pin = Controls::textBox(body, QStringLiteral("PinT"), QRect(132, 64, 96, 28), arialBold());
    m_pin->setEchoMode(QLineEdit::Password);
    m_pin->setMaxLength(6);
    // Only a run of 0 to 6 digits is accepted, so letters and a seventh digit never reach the
    // field; any lower limit is left to the callable.
    m_pin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_pin));
    m_pin->setAccessibleName(QStringLiteral("PIN, da 4 a 6 cifre"));

    m_checking = Controls::label(body, QStringLiteral("VerificaL"), QRect(24, 104, 312, 24),
                                 QStringLiteral("Verifica in corso..."), Design::font(QStringLiteral("Arial"), 11.25),
                                 Qt::AlignCenter);
    m_checking->hide();

    m_accedi = Controls::button(body, QStringLiteral("OkP"), QRect(60, 146, 112, 36), QStringLiteral("&Accedi"), arialBold(),
                                kButtonGrey);
    connect(m_accedi, &FlatButton::clicked, this, &SignInDialog::submit);
    FlatButton *annulla = Controls::button(body, QStringLiteral("AnnullaP"), QRect(188, 146, 112, 36), QStringLiteral("A&nnulla"),
                                           arialBold(), kButtonGrey);
    connect(annulla, &FlatButton::clicked, this, &QDialog::reject);
    // Enter in the code moves to the PIN; Enter in the PIN submits.
    connect(m_code, &QLineEdit::returnPressed, this, [this] { m_pin->setFocus(); });
    connect(m_pin, &QLineEdit::returnPressed, this, &SignInDialog::submit);
    m_code->setFocus();
}

void SignInDialog::submit()
{
    // Accedi is disabled while the check runs, so a repeated click or Enter is ignored.
    if (!m_accedi->isEnabled())
        return;
    m_accedi->setEnabled(false);
    m_checking->show();
    // Painted now because the callable runs inside this call and no events are processed until it
    // returns.
    m_checking->repaint();
    const Candidates::SignIn result = m_signIn(m_code->text(), m_pin->text());
    // The same pause follows every attempt, whether it succeeds or fails.
    m_state.services.pause->pause(Classroom::kSettleMs);
    m_checking->hide();
    m_accedi->setEnabled(true);
    if (result.outcome == Candidates::SignIn::Outcome::SignedIn) {
        accept();
        return;
    }
    m_state.services.dialogs->message(this, Dialogs::Icon::Warning, result.message);
    // After a refusal the PIN is cleared and focus goes to the code if it is empty, otherwise back
    // to the PIN.
    m_pin->clear();
    (m_code->text().isEmpty() ? m_code : m_pin)->setFocus();
}

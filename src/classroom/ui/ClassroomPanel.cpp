/*
 * Adds classroom controls to the main menu and keeps them in step with a `Classroom`. These are
 * the candidate's name, Accedi or Esci, the count of results waiting to be sent, the
 * damaged-outbox notice and the instructor button. `setClassroom` connects the classroom's signals
 * to the show methods. While a classroom is set, it also installs an application-wide event filter
 * and a one-second timer. The filter reports input as activity, and `checkIdle` signs the
 * candidate out when the classroom reports too long an idle time. All controls start hidden and
 * stay hidden while no classroom is set.
 */
#include "classroom/ui/ClassroomPanel.h"

#include "core/AppState.h"
#include "classroom/Classroom.h"
#include "classroom/ui/InstructorArea.h"
#include "classroom/ui/SignInDialog.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QTimer>

namespace {

const QColor kMenuBlue = Design::bgr(0x00FFFFC0);
const QColor kNoticeRed = Design::bgr(0x000000C0);

QString waitingText(int count)
{
    // Singular and plural are separate strings: 1 gives "1 risultato ...", and 3 gives "3
    // risultati ...".
    return count == 1 ? QStringLiteral("1 risultato in attesa di invio al server della scuola")
                      : QStringLiteral("%1 risultati in attesa di invio al server della scuola").arg(count);
}

} // namespace

ClassroomPanel::ClassroomPanel(AppState &state, QWidget *menu) : QObject(menu), m_state(state), m_menu(menu)
{
    const QFont bold = Design::font(QStringLiteral("Arial"), 14.25, true);
    m_name = Controls::label(menu, QStringLiteral("AllievoL"), QRect(484, 608, 380, 41), QString(), bold,
                             Qt::AlignLeft | Qt::AlignVCenter);
    // Accedi and Esci share one rectangle; `showCandidate` shows at most one of them at a time.
    m_accedi = Controls::button(menu, QStringLiteral("AccediP"), QRect(872, 608, 129, 41), QStringLiteral("Accedi"), bold, kMenuBlue);
    m_accedi->setAccessibleName(QStringLiteral("Accedi: l'allievo scrive codice e PIN"));
    connect(m_accedi, &FlatButton::clicked, this, &ClassroomPanel::signIn);
    m_esci = Controls::button(menu, QStringLiteral("EsciAllievoP"), QRect(872, 608, 129, 41), QStringLiteral("Esci"), bold, kMenuBlue);
    m_esci->setAccessibleName(QStringLiteral("Esci: termina l'accesso dell'allievo"));
    connect(m_esci, &FlatButton::clicked, this, [this] {
        // Esci does nothing once the classroom is gone.
        if (m_classroom)
            m_classroom->signOut();
    });
    m_waiting = Controls::label(menu, QStringLiteral("InvioL"), QRect(484, 656, 517, 24), QString(),
                                Design::font(QStringLiteral("Arial"), 9.75, true), Qt::AlignLeft | Qt::AlignVCenter);
    Controls::setTextColor(m_waiting, kNoticeRed);
    // Beside the credits, in the corner the exit button leaves free at school.
    m_damaged = Controls::label(menu, QStringLiteral("GuastoL"), QRect(484, 680, 230, 76), QString(),
                                Design::font(QStringLiteral("Arial"), 9.75, true), Qt::AlignLeft | Qt::AlignTop);
    m_damaged->setWordWrap(true);
    Controls::setTextColor(m_damaged, kNoticeRed);
    m_istruttore = Controls::button(menu, QStringLiteral("AreaIstruttoreP"), QRect(777, 324, 224, 41), QStringLiteral("Area istruttore"),
                                    bold, kMenuBlue);
    m_istruttore->setAccessibleName(QStringLiteral("Area istruttore"));
    connect(m_istruttore, &FlatButton::clicked, this, [this] {
        // Disabled while the instructor area runs, so a second click cannot start it again; focus
        // returns to the button afterwards.
        m_istruttore->setEnabled(false);
        InstructorArea::go(m_state, m_menu);
        m_istruttore->setEnabled(true);
        m_istruttore->setFocus();
    });
    for (QWidget *w : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_accedi), static_cast<QWidget *>(m_esci),
                       static_cast<QWidget *>(m_waiting), static_cast<QWidget *>(m_damaged),
                       static_cast<QWidget *>(m_istruttore)})
        w->hide();

    // Only started by `setClassroom` when a classroom is given, and stopped when it is cleared.
    m_idle = new QTimer(this);
    m_idle->setInterval(1000);
    connect(m_idle, &QTimer::timeout, this, &ClassroomPanel::checkIdle);
}

KeyRow ClassroomPanel::instructorKey() const
{
    return {QStringLiteral("Ctrl+I"), QStringLiteral("Area istruttore (a scuola)"), {{Qt::Key_I, Qt::ControlModifier}},
            KeyMap::clicking(m_istruttore)};
}

void ClassroomPanel::setClassroom(Classroom *classroom)
{
    // Setting the same classroom again only refreshes the display, so its signals are not
    // connected twice.
    if (classroom == m_classroom) {
        showCandidate();
        return;
    }
    // Drops all of the old classroom's connections to this panel before connecting the new one.
    if (m_classroom)
        m_classroom->disconnect(this);
    m_classroom = classroom;
    if (m_classroom) {
        connect(m_classroom, &Classroom::candidateChanged, this, &ClassroomPanel::showCandidate);
        connect(m_classroom, &Classroom::candidateChanged, this, &ClassroomPanel::candidateChanged);
        connect(m_classroom, &Classroom::waitingChanged, this, &ClassroomPanel::showWaiting);
        // Keeps the waiting line's tooltip on the server's latest problem between count changes.
        connect(m_classroom, &Classroom::serverProblemChanged, this, [this](const QString &problem) { m_waiting->setToolTip(problem); });
        qApp->installEventFilter(this);
        m_idle->start();
    } else {
        qApp->removeEventFilter(this);
        m_idle->stop();
    }
    showCandidate();
}

void ClassroomPanel::showCandidate()
{
    // `shown`: a classroom is set; `in`: a candidate is signed in to it.
    const bool shown = m_classroom != nullptr;
    const bool in = shown && m_classroom->candidate().has_value();
    const QString name = in ? m_classroom->candidate()->name : QStringLiteral("nessuno");
    const QString text = QStringLiteral("Allievo: ") + name;
    // At home the line is hidden: measuring it would load its font for nothing.
    if (shown)
        m_name->setText(m_name->fontMetrics().elidedText(text, Qt::ElideRight, m_name->width()));
    m_name->setToolTip(text);
    m_name->setAccessibleName(text);
    m_name->setVisible(shown);
    m_accedi->setVisible(shown && !in);
    m_esci->setVisible(in);
    m_istruttore->setVisible(shown);
    // The count is 0 without a classroom, which hides the waiting line.
    showWaiting(shown ? m_classroom->waiting() : 0);
    showDamage();
}

// The outbox found damaged at start stays named on the menu for the instructor, who
// may hand the file moved aside to whoever runs the school's server.
void ClassroomPanel::showDamage()
{
    const QString movedTo = m_classroom ? m_classroom->movedAsidePath() : QString();
    if (movedTo.isEmpty()) {
        m_damaged->hide();
        return;
    }
    // The visible text names only the file; the tooltip and accessible name give the full path
    // with native separators.
    const QString text = QStringLiteral("Risultati non inviati: file danneggiato spostato in %1").arg(QFileInfo(movedTo).fileName());
    m_damaged->setText(text);
    m_damaged->setToolTip(QDir::toNativeSeparators(movedTo));
    m_damaged->setAccessibleName(QStringLiteral("Risultati non inviati: file danneggiato spostato in %1")
                                     .arg(QDir::toNativeSeparators(movedTo)));
    m_damaged->show();
}

void ClassroomPanel::showWaiting(int count)
{
    m_waiting->setText(count > 0 ? waitingText(count) : QString());
    m_waiting->setToolTip(m_classroom ? m_classroom->serverProblem() : QString());
    // Visible only with a classroom and at least one result waiting.
    m_waiting->setVisible(m_classroom && count > 0);
}

void ClassroomPanel::signIn()
{
    if (!m_classroom)
        return;
    // Accedi stays disabled while the dialog runs. The dialog is scoped so that it is destroyed
    // before the button is enabled again.
    m_accedi->setEnabled(false);
    {
        SignInDialog dialog(
            m_state, [this](const QString &code, const QString &pin) { return m_classroom->signIn(code, pin); }, m_menu);
        dialog.exec();
    }
    m_accedi->setEnabled(true);
    (m_esci->isVisible() ? m_esci : m_accedi)->setFocus();
}

// Input anywhere counts as the candidate being there; only time spent on the menu
// with nothing open over it signs them out.
bool ClassroomPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses, mouse button presses, mouse moves and wheel turns count as activity.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        if (m_classroom)
            m_classroom->noteActivity();
        break;
    default:
        break;
    }
    // The event always continues to its target; the filter only watches.
    return QObject::eventFilter(watched, event);
}

void ClassroomPanel::checkIdle()
{
    // No sign-out while any modal dialog is open, such as the sign-in dialog run by `exec()`.
    if (m_classroom && !QApplication::activeModalWidget() && m_classroom->idleTooLong())
        m_classroom->signOut();
}

/*
 * Helpers for forms and dialogs: an application-wide key filter that hands a form each key event
 * of its window once, and a deferral of work to just after the first show. Also setting titles,
 * covering the primary screen, building fixed-size dialogs with the program's frame, scaling them
 * to the screen, and placing a dialog beside another window. setUpFixedDialog names a body widget
 * that dialogBody and fitDialogToScreen then find by that name.
 */
#include "widgets/FormBehaviour.h"

#include "platform/Dialogs.h"
#include "widgets/DialogFrame.h"
#include "widgets/FocusFrame.h"
#include "widgets/FormScaling.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

KeyPreview::KeyPreview(QWidget *form, Handler handler)
    : QObject(form), m_form(form), m_handler(std::move(handler))
{
    // A filter on the application sees each key before any widget of the form; the destructor
    // removes it.
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    // Only events aimed at widgets in the form's own window reach the handler.
    if (!watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != m_form)
        return false;
    // A key that a child ignores travels on to its parents, ignored; the form sees it once.
    if (event == m_lastEvent && !event->isAccepted())
        return false;
    m_lastEvent = event;
    // The handler's result decides whether the event is stopped.
    return m_handler(static_cast<QKeyEvent *>(event));
}

void FirstActivation::onShow(QObject *context, std::function<void()> work)
{
    if (m_done)
        return;
    m_done = true;
    // A zero-delay timer runs the work once the current events, the show included, are done, and
    // not at all if context is destroyed first; m_done is already set, so later calls do nothing.
    QTimer::singleShot(0, context, std::move(work));
}

void setScreenTitle(QWidget *window, const QString &what)
{
    const QString program = QString::fromLatin1(kProgramTitle);
    // An empty what gives the program title alone.
    window->setWindowTitle(what.isEmpty() ? program : program + QStringLiteral(" - ") + what);
}

void coverScreen(QWidget *form)
{
    form->setWindowFlags(form->windowFlags() | Qt::FramelessWindowHint);
    QScreen *screen = QGuiApplication::primaryScreen();
    // The screen's whole geometry, not the available area, so the form covers panels too.
    if (screen)
        form->setGeometry(screen->geometry());
}

namespace {

const QString kDialogBody = QStringLiteral("qt_dialog_body");

} // namespace

QWidget *setUpFixedDialog(QDialog *dialog, const QSize &designSize)
{
    const double factor = DialogFrame::screenFactor();
    auto *frame = new DialogFrame(dialog, factor);
    auto *body = new QWidget(dialog);
    body->setObjectName(kDialogBody);
    // The body sits inside the frame's margins at the design size; the dialog is the body plus
    // those margins.
    body->setGeometry(QRect(QPoint(frame->margins().left(), frame->margins().top()), designSize));
    dialog->setFixedSize(designSize.grownBy(frame->margins()));
    frame->follow();
    auto *focus = new FocusFrame(dialog);
    focus->setFactor(factor);
    return body;
}

QWidget *dialogBody(const QDialog *dialog)
{
    return dialog->findChild<QWidget *>(kDialogBody, Qt::FindDirectChildrenOnly);
}

void fitDialogToScreen(QDialog *dialog)
{
    QWidget *body = dialogBody(dialog);
    DialogFrame *frame = DialogFrame::of(dialog);
    if (!body || !frame)
        return;
    const double factor = DialogFrame::screenFactor();
    ScaleFormToScreen(body, {float(factor), 0});
    // The body's own size is scaled by the factor here, rounded, and the dialog is fitted around
    // it again.
    body->resize(int(std::lround(body->width() * factor)), int(std::lround(body->height() * factor)));
    dialog->setFixedSize(body->size().grownBy(frame->margins()));
    frame->follow();
    // With no primary screen the dialog keeps its new size but is not centred.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(0, 0), dialog->size());
        placed.moveCenter(screen->availableGeometry().center());
        dialog->move(placed.topLeft());
    }
}

void placeBeside(QWidget *dialog, const QWidget *other)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect beside = other->frameGeometry();
    const int gap = 12;
    // Placed 12 pixels right of the other window, or to its left when it would pass the screen's
    // right edge. For a room ending at 1919, another window ending at 1500 and a 500-wide dialog,
    // 1513 + 500 passes 1920, so it goes left.
    int left = beside.right() + 1 + gap;
    if (left + dialog->width() > room.right() + 1)
        left = beside.left() - gap - dialog->width();
    // The std::max keeps the upper bound of the clamp at or above the lower one when the dialog is
    // larger than the room.
    left = std::clamp(left, room.left(), std::max(room.left(), room.right() + 1 - dialog->width()));
    const int top = std::clamp(beside.top(), room.top(), std::max(room.top(), room.bottom() + 1 - dialog->height()));
    dialog->move(left, top);
}

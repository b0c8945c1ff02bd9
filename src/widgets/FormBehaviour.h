#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QDialog;
class QSize;
class QWidget;

// "Key preview": the form sees every key first while it is the active window.
// The handler gets key-down and key-up events (QEvent::KeyPress / KeyRelease) and
// returns true to consume the key.
class KeyPreview : public QObject
{
public:
    using Handler = std::function<bool(QKeyEvent *)>;
    KeyPreview(QWidget *form, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_form;
    Handler m_handler;
    const QEvent *m_lastEvent = nullptr;
};

// "First activation": runs once, queued after the form is first shown, so the form
// paints before the work starts. Call from the form's showEvent.
class FirstActivation
{
public:
    void onShow(QObject *context, std::function<void()> work);

private:
    bool m_done = false;
};

// Titles a window by what it shows, after the program's name: "TAVRI" alone for the
// main menu, "TAVRI - Esame AB" for an exam. Task bars, window switchers and screen
// readers tell the windows apart by it.
void setScreenTitle(QWidget *window, const QString &what = QString());

// Covers the primary screen with a frameless window (no window manager needed).
void coverScreen(QWidget *form);

// A dialog form: its border and title bar drawn by the program (DialogFrame), the frame
// that shows the focused control, and the area returned, of the design size, where its
// controls are built at their design positions. Once they are built, fitDialogToScreen
// scales them as the screens are scaled (never below the design size), sizes the dialog
// round them and centres it on the primary screen.
QWidget *setUpFixedDialog(QDialog *dialog, const QSize &designSize);
void fitDialogToScreen(QDialog *dialog);
// The area of a dialog form where its controls stand; nullptr for another dialog.
QWidget *dialogBody(const QDialog *dialog);

// Moves a dialog beside another, on its right, or on its left where the screen has no
// room on the right, its top level with the other's; within the screen all the same.
void placeBeside(QWidget *dialog, const QWidget *other);

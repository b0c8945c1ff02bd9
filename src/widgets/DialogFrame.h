#pragma once

#include <QWidget>

class QDialog;

// The border and title bar of a dialog shown over the full-screen program, drawn by the
// program itself: the window manager is asked for no frame, so a dialog looks the same
// on a desktop and on a classroom PC without a window manager (a kiosk), where it would
// otherwise float as a bare white box. The title is the dialog's window title; a drag
// on the bar moves the dialog; the close box at its right closes it as the window
// manager's would (so does Esc). The dialog's content goes inside margins().
class DialogFrame : public QWidget
{
    Q_OBJECT
public:
    // factor: the scale of the dialog's content, which the bar and border follow.
    DialogFrame(QDialog *dialog, double factor);

    // The frame of a dialog, or nullptr.
    static DialogFrame *of(const QWidget *dialog);
    // The scale of dialogs on the primary screen: the screens' factor, never below 1, as a
    // dialog fits a screen smaller than the design's at its design size.
    static double screenFactor();

    // Covers the dialog again, behind its content; done on each resize it is told of.
    void follow();

    QMargins margins() const;
    QRect titleBar() const;
    QRect closeBox() const;
    static QColor colour();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QDialog *m_dialog;
    int m_border;
    int m_titleHeight;
    QPoint m_grab;
    bool m_dragging = false;
};

// Dresses a dialog laid out by Qt (a message box, an input box) as the program's own:
// its frame, its fonts scaled like the screens', the thick focus frame.
void dressLaidOutDialog(QDialog *dialog);

#pragma once

#include <QPair>
#include <QVector>
#include <QWidget>

// The help that F1 shows over a screen: a white box in the middle of the form listing
// the keys of the screen, each with what it does, over the dimmed screen, under a line
// that sums the screen up where it has one (the exam's rules), and the button that opens
// the guide (key G). Its size and fonts follow the form's scale. Screen readers meet it
// as a dialog that reads its rows.
class KeyHelpPanel : public QWidget
{
    Q_OBJECT
public:
    // rows: the keys as written ("Ctrl+A") and what they do.
    KeyHelpPanel(QWidget *form, const QString &title, const QVector<QPair<QString, QString>> &rows,
                 const QString &summary = QString());

    // The white box that holds the list, in the form's coordinates.
    QRect box() const { return m_box; }

signals:
    // A click anywhere closes the help, as Esc and F1 do.
    void closeRequested();
    void guideRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QRect m_box;
    int m_border = 3;
};

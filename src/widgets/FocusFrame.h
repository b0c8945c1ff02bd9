#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

// Shows which control of a form has the keyboard's focus: a frame drawn around the
// control, above every other control, at least 3 pixels wide (wider as the form is
// scaled up), in black or white, whichever stands out more from the form's background.
// Mouse clicks pass through it. Nothing is drawn while the form itself has the focus.
class FocusFrame : public QWidget
{
    Q_OBJECT
public:
    explicit FocusFrame(QWidget *form);

    // The width of the frame on a form of that size, designed on 1024 x 768 pixels.
    static int widthOn(const QSize &formSize);
    // The colour of the frame on a background, and the contrast ratio of two colours
    // (1 to 21, as accessibility guidelines compute it).
    static QColor colourOn(const QColor &background);
    static double contrast(const QColor &a, const QColor &b);

    // Draws the frame as on a full-screen form scaled by factor, for a dialog that is
    // scaled with the screen but is not the screen's size.
    void setFactor(double factor);

    // The control the frame surrounds; none while no control has the focus.
    QWidget *target() const { return m_target; }
    QColor colour() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow(QWidget *focused);
    void place();
    int frameWidth() const;

    QWidget *m_form;
    double m_factor = 0.0;
    QPointer<QWidget> m_target;
};

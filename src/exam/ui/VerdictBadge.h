#pragma once

#include <QObject>

class QLabel;
class QWidget;
class ShapeWidget;
struct Correction;

// The review screen's result badge: "Numero errori: 5" and the verdict on a red badge,
// or "IDONEO" on a green one, hidden until the correction, then blinking. Screen readers
// are told the result once, when the correction gives it.
class VerdictBadge : public QObject
{
public:
    explicit VerdictBadge(QWidget *form);

    void show(const Correction &correction);
    // Shows the badge if it is hidden, hides it if it is shown.
    void blink();

private:
    ShapeWidget *m_esitoS;
    QLabel *m_esitoL;
};

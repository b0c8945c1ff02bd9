#pragma once

#include <QObject>

class QGraphicsOpacityEffect;
class QLabel;
class QWidget;
class ShapeWidget;
struct Correction;

// The review screen's result badge: "Numero errori: 5" and the verdict on a red badge,
// or "IDONEO" on a green one, hidden until the correction, then blinking. The verdict
// stays in place for screen readers while it blinks: its name is always the whole
// verdict ("Esito: Numero errori: 5 RESPINTO"), and the correction gives it the focus,
// so that a screen reader reads it out at once.
class VerdictBadge : public QObject
{
public:
    explicit VerdictBadge(QWidget *form);

    void show(const Correction &correction);
    // Lights the badge if it is dark, darkens it if it is lit.
    void blink();
    // Whether the badge is lit (drawn) at present.
    bool lit() const { return m_lit; }

private:
    void light(bool on);

    ShapeWidget *m_esitoS;
    QLabel *m_esitoL;
    QGraphicsOpacityEffect *m_textShown;
    bool m_lit = false;
};

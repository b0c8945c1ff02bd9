#include "exam/ui/VerdictBadge.h"

#include "exam/Correction.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/ScreenReader.h"

#include <QGraphicsOpacityEffect>

using Design::twips;

VerdictBadge::VerdictBadge(QWidget *form) : QObject(form)
{
    m_esitoS = Controls::shape(form, QStringLiteral("EsitoS"), twips(3360, 10200, 4020, 1110),
                               ShapeWidget::Kind::RoundedRectangle, Design::bgr(0x00C0E0FF), Qt::black, 2);
    m_esitoS->hide();
    m_esitoL = Controls::label(form, QStringLiteral("EsitoL"), twips(3525, 10290, 3690, 930), QString(),
                               Design::arial(20.25, true), Qt::AlignCenter);
    m_esitoL->hide();
    m_textShown = new QGraphicsOpacityEffect(m_esitoL);
    m_esitoL->setGraphicsEffect(m_textShown);
}

void VerdictBadge::show(const Correction &correction)
{
    const bool passed = correction.passed();
    m_esitoL->setText(correction.resultText());
    Controls::setTextColor(m_esitoL, passed ? QColor(Qt::black) : Design::bgr(0x0000FFFF));
    m_esitoS->setFillColor(passed ? Design::bgr(0x0000FF00) : Design::bgr(0x000000FF));
    ScreenReader::name(m_esitoL, QStringLiteral("Esito: %1").arg(correction.resultText().simplified()));
    // The badge starts dark and lights at the first blink; the verdict itself is on
    // show from now on, where the focus can reach it.
    light(false);
    m_esitoL->show();
    m_esitoL->setFocusPolicy(Qt::TabFocus);
    m_esitoL->setFocus(Qt::OtherFocusReason);
}

void VerdictBadge::blink()
{
    light(!lit());
}

// Dark, the badge's shape is hidden and its text fully transparent, never hidden itself.
void VerdictBadge::light(bool on)
{
    m_lit = on;
    m_esitoS->setVisible(on);
    m_textShown->setOpacity(on ? 1.0 : 0.0);
}

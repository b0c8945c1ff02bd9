#include "exam/ui/VerdictBadge.h"

#include "exam/Correction.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/ScreenReader.h"

using Design::twips;

VerdictBadge::VerdictBadge(QWidget *form) : QObject(form)
{
    m_esitoS = Controls::shape(form, QStringLiteral("EsitoS"), twips(3360, 10200, 4020, 1110),
                               ShapeWidget::Kind::RoundedRectangle, Design::bgr(0x00C0E0FF), Qt::black, 2);
    m_esitoS->hide();
    m_esitoL = Controls::label(form, QStringLiteral("EsitoL"), twips(3525, 10290, 3690, 930), QString(),
                               Design::arial(20.25, true), Qt::AlignCenter);
    m_esitoL->hide();
}

void VerdictBadge::show(const Correction &correction)
{
    const bool passed = correction.passed();
    m_esitoL->setText(correction.resultText());
    Controls::setTextColor(m_esitoL, passed ? QColor(Qt::black) : Design::bgr(0x0000FFFF));
    m_esitoS->setFillColor(passed ? Design::bgr(0x0000FF00) : Design::bgr(0x000000FF));
    // The name, not the blinking, tells the result: it changes once per correction.
    ScreenReader::name(m_esitoL, QStringLiteral("Esito: %1").arg(correction.resultText().simplified()));
}

void VerdictBadge::blink()
{
    m_esitoL->setVisible(!m_esitoL->isVisible());
    m_esitoS->setVisible(m_esitoL->isVisible());
}

/*
 * Draws the recorded exams as a bar chart of errors, one bar per exam in the given order, green
 * when passed and red otherwise, with a dashed pass line. scale() derives the vertical range from
 * the worst exam, and plotArea() and slotWidth() place the bars. valueBox() and paintEvent share
 * that geometry, so each number sits just above its bar.
 */
#include "results/ui/ErrorChart.h"

#include "core/PaperKind.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QColor kPassed(0, 150, 0);
const QColor kFailed(192, 0, 0);
const QColor kGrid(215, 215, 215);
const QColor kPassLine(0, 110, 0);
constexpr int kMaxPassingErrors = 3;

} // namespace

ErrorChart::ErrorChart(QWidget *parent) : QWidget(parent)
{
    // The paint event leaves most pixels untouched, so the widget does not claim to be opaque and
    // Qt fills the background first.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ErrorChart::setExams(const QVector<ExamEntry> &exams)
{
    m_exams = exams;
    update();
}

ErrorChart::Scale ErrorChart::scaleFor(int worstErrors)
{
    const int worst = std::clamp(worstErrors, 0, kPaperSlots);
    // The top is the worst count rounded up to a multiple of 5, never below 10. For example, 12
    // errors give a top of 15 with steps of 5, and 3 errors give 10 with steps of 2.
    const int top = std::max(10, (worst + 4) / 5 * 5);
    return {top, top <= 10 ? 2 : 5};
}

ErrorChart::Scale ErrorChart::scale() const
{
    int worst = 0;
    for (const ExamEntry &e : m_exams)
        worst = std::max(worst, e.errors);
    return scaleFor(worst);
}

// Above the plot, a line for the number over a bar that reaches the top; below it, a row
// of dates, then the legend of the pass line.
QRect ErrorChart::plotArea() const
{
    const QFontMetrics fm(font());
    const int lineHeight = fm.height();
    // The left margin fits a two-digit axis label plus a small gap.
    const int left = fm.horizontalAdvance(QStringLiteral("30")) + 8;
    const int top = lineHeight + 3;
    return QRect(left, top, width() - left - 4, height() - top - 2 * lineHeight - 8);
}

double ErrorChart::slotWidth() const
{
    return double(plotArea().width()) / std::max<qsizetype>(10, m_exams.size());
}

QRectF ErrorChart::valueBox(int exam) const
{
    const QRect plot = plotArea();
    const int scaleTop = scale().top;
    const double slot = slotWidth();
    const double centre = plot.left() + slot * (exam + 0.5);
    // Errors above the scale top are clamped, so the box never rises past the top of the plot.
    const double y = plot.bottom() - std::clamp(m_exams.at(exam).errors, 0, scaleTop) * double(plot.height()) / scaleTop;
    const int lineHeight = QFontMetrics(font()).height();
    return QRectF(centre - slot / 2, y - lineHeight - 1, slot, lineHeight);
}

void ErrorChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    const QFontMetrics fm(font());
    if (m_exams.isEmpty()) {
        p.setPen(Qt::darkGray);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Nessun esame registrato."));
        return;
    }

    const Scale scale = this->scale();
    const int scaleTop = scale.top;
    const int lineHeight = fm.height();
    const QRect plot = plotArea();
    const auto yOf = [&](double errors) { return plot.bottom() - errors * plot.height() / scaleTop; };

    for (int v = 0; v <= scaleTop; v += scale.step) {
        const int y = int(std::lround(yOf(v)));
        p.setPen(QPen(kGrid, 1));
        p.drawLine(plot.left(), y, plot.right(), y);
        p.setPen(Qt::black);
        p.drawText(QRect(0, y - lineHeight / 2, plot.left() - 5, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(v));
    }

    // Room for at least ten bars, so a few exams do not make giant ones.
    const double slot = slotWidth();
    const double barWidth = std::max(2.0, slot * 0.6);
    const bool numbersFit = fm.horizontalAdvance(QStringLiteral("30")) <= slot;
    // A date under every bar that has room for one, leaving gaps between them.
    const int dateWidth = fm.horizontalAdvance(QStringLiteral("00/00")) + 6;
    const int dateEvery = std::max(1, int(std::ceil(dateWidth / slot)));
    for (int i = 0; i < m_exams.size(); ++i) {
        const ExamEntry &e = m_exams.at(i);
        const double centre = plot.left() + slot * (i + 0.5);
        const double y = yOf(std::clamp(e.errors, 0, scaleTop));
        const QRectF bar(centre - barWidth / 2, y, barWidth, plot.bottom() - y);
        p.fillRect(bar, e.passed ? kPassed : kFailed);
        // A bar for zero errors has no height, so a green line along the base marks it.
        if (e.errors == 0) {
            p.setPen(QPen(kPassed, 2));
            p.drawLine(QPointF(bar.left(), plot.bottom() - 1), QPointF(bar.right(), plot.bottom() - 1));
        }
        p.setPen(Qt::black);
        if (numbersFit)
            p.drawText(valueBox(i), Qt::AlignCenter, QString::number(e.errors));
        // Dates are counted back from the last exam, so the latest exam always gets one. For
        // example, a 40-pixel date over 15-pixel slots gives ceil(2.67) = 3, so every third bar
        // gets a date.
        if ((m_exams.size() - 1 - i) % dateEvery == 0) {
            // The date box is clamped inside the widget so the first and last labels are not cut
            // off at the edges.
            const double dateLeft = std::clamp(centre - dateWidth / 2.0, 0.0, double(width() - dateWidth));
            p.drawText(QRectF(dateLeft, plot.bottom() + 3, dateWidth, lineHeight), Qt::AlignCenter,
                       e.when.toString(QStringLiteral("dd/MM")));
        }
    }

    const int passY = int(std::lround(yOf(kMaxPassingErrors)));
    p.setPen(QPen(kPassLine, 2, Qt::DashLine));
    p.drawLine(plot.left(), passY, plot.right(), passY);
    // The axes are drawn after the bars so they lie on top of them.
    p.setPen(Qt::black);
    p.drawLine(plot.left(), plot.bottom(), plot.right(), plot.bottom());
    p.drawLine(plot.left(), plot.top(), plot.left(), plot.bottom());
    p.setPen(kPassLine);
    p.drawText(QRect(plot.left(), plot.bottom() + lineHeight + 6, plot.width(), lineHeight), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("- - -  al massimo 3 errori: idoneo"));
}

/*
 * Draws the trend as a grey frame with a mid line at 50%, then a blue path through the days that
 * have a value, and a dotted focus rectangle while the widget has the focus.
 */
#include "results/ui/TrendChart.h"

#include <QPainter>
#include <QPainterPath>

TrendChart::TrendChart(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TrendChart::setDays(const QVector<std::optional<double>> &days)
{
    m_days = days;
    update();
}

void TrendChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.drawRect(area);
    p.drawLine(QPointF(area.left(), area.center().y()), QPointF(area.right(), area.center().y()));

    const int n = int(m_days.size());
    QPainterPath line;
    bool drawing = false;
    for (int i = 0; i < n; ++i) {
        // A day without a value breaks the line, and the next day with one starts a new segment
        // with moveTo.
        if (!m_days.at(i)) {
            drawing = false;
            continue;
        }
        // Days are spread over n−1 equal gaps, so with 31 days day 15 sits in the middle; a single
        // day is drawn at the centre.
        const double x = n > 1 ? area.left() + area.width() * i / (n - 1) : area.center().x();
        // Values from 0 to 1 map from bottom to top: 0.75 lies a quarter of the height below the
        // top.
        const QPointF point(x, area.bottom() - area.height() * *m_days.at(i));
        if (drawing)
            line.lineTo(point);
        else
            line.moveTo(point);
        drawing = true;
    }
    p.setPen(QPen(QColor(0, 90, 170), 2));
    p.drawPath(line);

    if (hasFocus()) {
        QPen focus(palette().color(QPalette::WindowText), 1, Qt::DotLine);
        p.setPen(focus);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

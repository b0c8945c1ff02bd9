#include "results/ui/ChapterChart.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QColor kWrong(192, 0, 0);
const QColor kTrack(232, 232, 232);
const QColor kUnanswered(140, 140, 140);
const QColor kRule(215, 215, 215);

// The title in at most lines lines of width, broken between words, the last line
// elided when the title is longer.
QString fitTitle(const QFontMetrics &fm, const QString &title, int width, int lines)
{
    QStringList out;
    QString rest = title;
    while (out.size() + 1 < lines && fm.horizontalAdvance(rest) > width) {
        const QStringList words = rest.split(QLatin1Char(' '));
        QString line = words.first();
        int taken = 1;
        while (taken < words.size() && fm.horizontalAdvance(line + QLatin1Char(' ') + words.at(taken)) <= width)
            line += QLatin1Char(' ') + words.at(taken++);
        out << line;
        rest = words.mid(taken).join(QLatin1Char(' '));
    }
    out << fm.elidedText(rest, Qt::ElideRight, width);
    return out.join(QLatin1Char('\n'));
}

} // namespace

ChapterChart::ChapterChart(QWidget *parent) : QWidget(parent) {}

void ChapterChart::setScores(const QVector<ChapterScore> &scores)
{
    m_scores = scores;
    update();
}

void ChapterChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont plain = font();
    QFont bold = plain;
    bold.setBold(true);
    const QFontMetrics fm(plain);
    const int lineHeight = fm.height();

    // Columns: title | answers | share wrong | bar.
    const int barWidth = width() / 5;
    const int barLeft = width() - barWidth;
    const int shareRight = barLeft - 8;
    const int shareLeft = shareRight - std::max(fm.horizontalAdvance(QStringLiteral("100%")),
                                                QFontMetrics(bold).horizontalAdvance(QStringLiteral("Errate")));
    const int countRight = shareLeft - 14;
    const int countLeft = countRight - QFontMetrics(bold).horizontalAdvance(QStringLiteral("Risposte"));
    const int titleRight = countLeft - 10;

    p.setFont(bold);
    p.setPen(Qt::black);
    const QRect header(0, 0, width(), lineHeight);
    p.drawText(QRect(0, 0, titleRight, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Capitolo"));
    p.drawText(QRect(countLeft, 0, countRight - countLeft, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Risposte"));
    p.drawText(QRect(shareLeft, 0, shareRight - shareLeft, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Errate"));
    p.setPen(QPen(kRule, 1));
    p.drawLine(0, header.bottom() + 2, width(), header.bottom() + 2);
    if (m_scores.isEmpty())
        return;

    const int top = header.bottom() + 5;
    // Rows share the height, but never spread wider than two lines of text and a gap;
    // a row with room for two lines breaks a long title.
    const double rowHeight = std::min<double>(2.6 * lineHeight, double(height() - top) / m_scores.size());
    p.setFont(plain);
    for (int i = 0; i < m_scores.size(); ++i) {
        const ChapterScore &s = m_scores.at(i);
        const int y = top + int(std::lround(i * rowHeight));
        const int h = int(std::lround((i + 1) * rowHeight)) - int(std::lround(i * rowHeight));
        const bool answered = s.answered > 0;
        p.setPen(answered ? Qt::black : kUnanswered);
        const QString title = QStringLiteral("%1  %2").arg(s.chapter).arg(s.title);
        p.drawText(QRect(0, y, titleRight, h), Qt::AlignLeft | Qt::AlignVCenter,
                   fitTitle(fm, title, titleRight, h >= 2 * lineHeight + 4 ? 2 : 1));
        p.drawText(QRect(countLeft, y, countRight - countLeft, h), Qt::AlignRight | Qt::AlignVCenter,
                   answered ? QString::number(s.answered) : QStringLiteral("-"));
        if (!answered)
            continue;
        const int percent = int(std::lround(s.percentWrong()));
        p.drawText(QRect(shareLeft, y, shareRight - shareLeft, h), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1%").arg(percent));
        const int barHeight = std::max(4, h * 3 / 5);
        const QRect track(barLeft, y + (h - barHeight) / 2, barWidth - 2, barHeight);
        p.fillRect(track, kTrack);
        p.fillRect(QRectF(track.left(), track.top(), track.width() * s.percentWrong() / 100.0, track.height()), kWrong);
    }
}

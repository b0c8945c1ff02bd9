/*
 * Draws the chapter table as a widget: a header, then for each chapter its wrapped title, the
 * answer count, the share wrong and a bar. columns() sets the column edges from the right edge
 * inward, and rows() fits the wrapped titles into the height below the header. paintEvent draws
 * from both, and shownTitles also reads rows(), so any change to the row layout shows in both.
 */
#include "results/ui/ChapterChart.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QColor kWrong(192, 0, 0);
const QColor kTrack(232, 232, 232);
const QColor kUnanswered(140, 140, 140);
const QColor kRule(215, 215, 215);

// The chapter's number and title broken between words into lines of width; a word
// wider than that is cut.
QStringList wrapWords(const QFontMetrics &fm, int chapter, const QString &title, int width)
{
    QStringList lines;
    // The chapter number leads only the first line, joined to the first word; a title with no
    // words gives no lines, so its row shows no title at all.
    const QString number = QStringLiteral("%1  ").arg(chapter);
    for (const QString &word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (lines.isEmpty())
            lines << fm.elidedText(number + word, Qt::ElideRight, width);
        else if (fm.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= width)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines << fm.elidedText(word, Qt::ElideRight, width);
    }
    return lines;
}

// The lines cut to at most count, the last one elided when some are left out.
QString keepLines(const QFontMetrics &fm, const QStringList &lines, int count, int width)
{
    if (lines.size() <= count)
        return lines.join(QLatin1Char('\n'));
    // The last kept line gathers every remaining line joined by spaces and elides it: five lines
    // cut to a count of 2 keep line one plus an elided line holding lines two to five.
    QStringList kept = lines.mid(0, count - 1);
    kept << fm.elidedText(lines.mid(count - 1).join(QLatin1Char(' ')), Qt::ElideRight, width);
    return kept.join(QLatin1Char('\n'));
}

} // namespace

ChapterChart::ChapterChart(QWidget *parent) : QWidget(parent) {}

void ChapterChart::setScores(const QVector<ChapterScore> &scores)
{
    m_scores = scores;
    update();
}

ChapterChart::Columns ChapterChart::columns() const
{
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(font());
    const QFontMetrics boldMetrics(bold);
    // Title | answers | share wrong | bar.
    Columns c;
    // The bar takes the right sixth of the width. The share column is as wide as the wider of
    // "100%" and the bold header, and the count column is as wide as its bold header. With gaps of
    // 8, 12 and 10 pixels between them, the titles get everything left over on the left.
    c.barWidth = width() / 6;
    c.barLeft = width() - c.barWidth;
    c.shareRight = c.barLeft - 8;
    c.shareLeft = c.shareRight - std::max(fm.horizontalAdvance(QStringLiteral("100%")),
                                          boldMetrics.horizontalAdvance(QStringLiteral("Errate")));
    c.countRight = c.shareLeft - 12;
    c.countLeft = c.countRight - boldMetrics.horizontalAdvance(QStringLiteral("Risposte"));
    c.titleRight = c.countLeft - 10;
    return c;
}

// Every title in full, broken by words, when the rows have room for all their lines;
// what room is left spreads between the rows, never more than a gap of some half a line.
// Otherwise the rows share the height evenly and a title takes the lines its row holds.
QVector<ChapterChart::Row> ChapterChart::rows() const
{
    const QFontMetrics fm(font());
    const int lineHeight = fm.height();
    const int titleWidth = columns().titleRight;
    const int top = lineHeight + 4;
    const int room = height() - top;
    QVector<QStringList> titles;
    int lines = 0;
    for (const ChapterScore &s : m_scores) {
        titles << wrapWords(fm, s.chapter, s.title, titleWidth);
        lines += int(titles.last().size());
    }
    QVector<Row> out;
    if (m_scores.isEmpty())
        return out;
    // This is the height left per row once every title line fits. For example, 300 pixels of room
    // and titles of 1, 2 and 1 lines at 15 pixels give (300 - 60) / 3 = 80, so the gap is capped
    // at 0.6 × 15 = 9.
    const double spare = double(room - lines * lineHeight) / m_scores.size();
    if (spare >= 2) {
        const double gap = std::min(spare, 0.6 * lineHeight);
        double y = top;
        for (const QStringList &title : std::as_const(titles)) {
            const double h = title.size() * lineHeight + gap;
            // Each top and height comes from rounding the running y, so rows meet without gaps or
            // overlaps and rounding errors never add up down the list.
            out.append({int(std::lround(y)), int(std::lround(y + h)) - int(std::lround(y)), title.join(QLatin1Char('\n'))});
            y += h;
        }
        return out;
    }
    const double rowHeight = double(room) / m_scores.size();
    for (int i = 0; i < titles.size(); ++i) {
        const int y = top + int(std::lround(i * rowHeight));
        const int h = int(std::lround((i + 1) * rowHeight)) - int(std::lround(i * rowHeight));
        // Each row keeps as many lines as its height holds, and at least one even when the row is
        // shorter than a line.
        out.append({y, h, keepLines(fm, titles.at(i), std::max(1, h / lineHeight), titleWidth)});
    }
    return out;
}

QStringList ChapterChart::shownTitles() const
{
    QStringList titles;
    for (const Row &row : rows())
        titles << row.title;
    return titles;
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
    const auto [barWidth, barLeft, shareRight, shareLeft, countRight, countLeft, titleRight] = columns();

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

    p.setFont(plain);
    const QVector<Row> shown = rows();
    // Whenever there are scores, rows() returns one row per score, so shown can be indexed by i.
    for (int i = 0; i < m_scores.size(); ++i) {
        const ChapterScore &s = m_scores.at(i);
        const int y = shown.at(i).top;
        const int h = shown.at(i).height;
        const bool answered = s.answered > 0;
        p.setPen(answered ? Qt::black : kUnanswered);
        p.drawText(QRect(0, y, titleRight, h), Qt::AlignLeft | Qt::AlignVCenter, shown.at(i).title);
        p.drawText(QRect(countLeft, y, countRight - countLeft, h), Qt::AlignRight | Qt::AlignVCenter,
                   answered ? QString::number(s.answered) : QStringLiteral("-"));
        // An unanswered chapter shows only a grey title and a dash, with no share and no bar.
        if (!answered)
            continue;
        const int percent = int(std::lround(s.percentWrong()));
        p.drawText(QRect(shareLeft, y, shareRight - shareLeft, h), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1%").arg(percent));
        // The bar is three fifths of the row height, never under 4 pixels, and centred vertically;
        // the red part covers the grey track in proportion to the share wrong.
        const int barHeight = std::max(4, h * 3 / 5);
        const QRect track(barLeft, y + (h - barHeight) / 2, barWidth - 2, barHeight);
        p.fillRect(track, kTrack);
        p.fillRect(QRectF(track.left(), track.top(), track.width() * s.percentWrong() / 100.0, track.height()), kWrong);
    }
}

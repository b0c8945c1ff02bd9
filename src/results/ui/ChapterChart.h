#pragma once

#include "results/WeakChapters.h"

#include <QVector>
#include <QWidget>

// The chapters of a category, the weakest first, one row each: number and title, the
// answers recorded and the share of them wrong, with a bar for the share. Chapters
// without answers close the list in grey. Drawn to its size and font.
class ChapterChart : public QWidget
{
    Q_OBJECT
public:
    explicit ChapterChart(QWidget *parent = nullptr);

    void setScores(const QVector<ChapterScore> &scores);
    const QVector<ChapterScore> &scores() const { return m_scores; }
    // The titles as drawn, row by row, their lines broken by "\n".
    QStringList shownTitles() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Columns
    {
        int barWidth, barLeft, shareRight, shareLeft, countRight, countLeft, titleRight;
    };
    struct Row
    {
        int top;
        int height;
        QString title;
    };
    Columns columns() const;
    QVector<Row> rows() const;

    QVector<ChapterScore> m_scores;
};

#pragma once

#include "results/ResultsStore.h"

#include <QVector>
#include <QWidget>

// The errors of each exam over time: one bar per exam, oldest on the left, green for
// a pass and red for a fail, with the pass line at 3 errors. Drawn to its size and
// font, so it scales with the form.
class ErrorChart : public QWidget
{
    Q_OBJECT
public:
    explicit ErrorChart(QWidget *parent = nullptr);

    void setExams(const QVector<ExamEntry> &exams);
    const QVector<ExamEntry> &exams() const { return m_exams; }

    // The top of the error scale and the distance of its lines for the worst exam
    // shown: at least 10 errors, whole fives above, never beyond a paper's statements
    // whatever the value, so the lines drawn stay a handful.
    struct Scale
    {
        int top = 0;
        int step = 0;
    };
    static Scale scaleFor(int worstErrors);

    // Where the bars stand, and where the number of errors over an exam's bar is written.
    QRect plotArea() const;
    QRectF valueBox(int exam) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Scale scale() const;
    // The width given to each bar, with room for at least ten.
    double slotWidth() const;

    QVector<ExamEntry> m_exams;
};

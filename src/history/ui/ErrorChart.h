#pragma once

#include "history/ResultsStore.h"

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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVector<ExamEntry> m_exams;
};

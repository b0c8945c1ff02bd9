#pragma once

#include <QVector>
#include <QWidget>
#include <optional>

// The pass probability at the end of each of the last days, oldest on the left: a line
// through the days that have a figure, on a scale of 0 to 100%, with a faint line at
// 50%. Drawn to its size, so it scales with the form; it takes the focus so that a
// screen reader reads its name (the trend in words).
class TrendChart : public QWidget
{
    Q_OBJECT
public:
    explicit TrendChart(QWidget *parent = nullptr);

    void setDays(const QVector<std::optional<double>> &days);
    const QVector<std::optional<double>> &days() const { return m_days; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVector<std::optional<double>> m_days;
};

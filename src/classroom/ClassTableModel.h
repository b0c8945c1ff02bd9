#pragma once

#include "classroom/ClassReport.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

// The class report as a table, one row per candidate in report order (the least ready
// first), with the fields and titles of tavri-class report. The code of a row's
// candidate is its CodeRole in every column.
class ClassTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int CodeRole = Qt::UserRole + 1;

    explicit ClassTableModel(QObject *parent = nullptr);

    // Replaces the rows with the report's.
    void setReport(ClassReport report);
    const ClassReport &report() const { return m_report; }
    // The row of the candidate with this code; -1 when none.
    int rowOf(const QString &code) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ClassReport m_report;
    QVector<QStringList> m_cells;
    QStringList m_titles;
};

// The rows whose code or name holds the text typed, whatever its case; every row for no
// text. The order stays the report's.
class ClassFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ClassFilterModel(QObject *parent = nullptr);
    void setText(const QString &text);
    const QString &text() const { return m_text; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_text;
};

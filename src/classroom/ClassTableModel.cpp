/*
 * Turns a ClassReport into a flat table of strings and filters it by typed text. setReport copies
 * each candidate's fields into m_cells once, so data() only indexes that cache. ClassFilterModel
 * narrows the rows by matching its trimmed text against the code and name columns. The code column
 * is also the row key for rowOf and CodeRole, so it has to stay the first of ClassReport::fields.
 */
#include "classroom/ClassTableModel.h"

namespace {

constexpr int kCodeColumn = 0;
constexpr int kNameColumn = 1;
// The columns from here on hold numbers.
constexpr int kFirstNumber = 2;
constexpr int kLastNumber = 4;

} // namespace

ClassTableModel::ClassTableModel(QObject *parent) : QAbstractTableModel(parent)
{
    // Titles come from the default-built report, so headers can show before any report is set.
    m_titles = m_report.fieldTitles();
}

void ClassTableModel::setReport(ClassReport report)
{
    // The reset wraps the whole rebuild, titles included, because the column count may change with
    // the new titles.
    beginResetModel();
    m_report = std::move(report);
    m_cells.clear();
    for (const CandidateReport &line : std::as_const(m_report.candidates))
        m_cells.append(ClassReport::fields(line));
    m_titles = m_report.fieldTitles();
    endResetModel();
}

int ClassTableModel::rowOf(const QString &code) const
{
    // Linear scan where the first matching row wins. With no rows it returns -1.
    for (int row = 0; row < m_cells.size(); ++row) {
        if (m_cells.at(row).at(kCodeColumn) == code)
            return row;
    }
    return -1;
}

int ClassTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cells.size());
}

int ClassTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant ClassTableModel::data(const QModelIndex &index, int role) const
{
    // Guards against an index held over from before a reset.
    if (!index.isValid() || index.row() >= m_cells.size() || index.column() >= m_titles.size())
        return QVariant();
    const QStringList &row = m_cells.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return row.at(index.column());
    case CodeRole:
        return row.at(kCodeColumn);
    case Qt::TextAlignmentRole:
        // Columns kFirstNumber to kLastNumber are centred. For example, column 3 is centred while
        // column 1 (the name) is left-aligned and vertically centred.
        return int(index.column() >= kFirstNumber && index.column() <= kLastNumber ? Qt::AlignCenter
                                                                                   : Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant ClassTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_titles.size())
        return m_titles.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

ClassFilterModel::ClassFilterModel(QObject *parent) : QSortFilterProxyModel(parent)
{
}

void ClassFilterModel::setText(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Retyping the same trimmed text, such as "ab " after "ab", skips a needless re-filter.
    if (trimmed == m_text)
        return;
    m_text = trimmed;
    invalidateFilter();
}

bool ClassFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_text.isEmpty())
        return true;
    // Reads each source cell's display text, so "ros" matches a name containing "Rossi".
    for (const int column : {kCodeColumn, kNameColumn}) {
        const QString cell = sourceModel()->index(sourceRow, column, sourceParent).data().toString();
        if (cell.contains(m_text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

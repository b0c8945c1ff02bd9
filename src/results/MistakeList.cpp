/*
 * Scans the bank in index order and keeps the indices whose code is in the set, stopping at the
 * cap.
 */
#include "results/MistakeList.h"

#include "core/QuestionBank.h"
#include "core/QuestionRecord.h"

QVector<qint16> mistakeList(const QuestionBank &bank, const QSet<QString> &codes)
{
    QVector<qint16> list;
    // An empty set skips the scan of the whole bank.
    if (codes.isEmpty())
        return list;
    for (int i = 1; i <= bank.lastIndex() && list.size() < kMaxDrillStatements; ++i) {
        if (codes.contains(QuestionRecord(bank.record(i)).questionCode()))
            list.append(qint16(i));
    }
    return list;
}

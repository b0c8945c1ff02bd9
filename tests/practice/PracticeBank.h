#pragma once

#include "TestFolder.h"

#include "core/QuestionBank.h"

#include <QStringList>

// A small AB bank for practice tests, its statements in blocks: statement n of block k
// reads "Blocco k affermazione n", answers alternate V and F from V, and every
// statement of a block shows the block's figure (none for block 0). Each BlockLayout gives a
// block as (key number, statements, figure).
struct BlockLayout
{
    int stem;
    int statements;
    int figure;
};

inline QuestionBank practiceBank(const QList<BlockLayout> &blocks)
{
    QStringList records{QStringLiteral("banca di prova")};
    for (const BlockLayout &b : blocks) {
        for (int n = 1; n <= b.statements; ++n) {
            records << makeRecord(QStringLiteral("11%1").arg(b.stem, 3, 10, QLatin1Char('0')), n, b.figure,
                                  n % 2 ? QLatin1Char('V') : QLatin1Char('F'),
                                  QStringLiteral("Blocco %1 affermazione %2\tBloc %1 affirmation %2").arg(b.stem).arg(n));
        }
    }
    return QuestionBank(records);
}

// The list of bank indices from first to last.
inline QVector<qint16> indexRun(int first, int last)
{
    QVector<qint16> run;
    for (int i = first; i <= last; ++i)
        run << qint16(i);
    return run;
}

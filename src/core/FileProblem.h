#pragma once

#include <QString>

// A fault a reader found in a file that a school can edit: the 1-based line it is on
// (0 when it concerns the file as a whole) and the reason, in Italian.
struct FileProblem
{
    int line = 0;
    QString reason;

    // "limiti vel.txt, riga 4: reason", or "limiti vel.txt: reason" without a line.
    QString describe(const QString &fileName) const
    {
        return line > 0 ? QStringLiteral("%1, riga %2: %3").arg(fileName).arg(line).arg(reason)
                        : QStringLiteral("%1: %2").arg(fileName, reason);
    }
};

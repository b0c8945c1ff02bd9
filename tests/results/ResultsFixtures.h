#pragma once

// Exams and answers for the tests of the results stores, made in code.
#include "results/ResultsStore.h"

#include <QDateTime>
#include <QStringList>

inline const QDateTime kMorning(QDate(2026, 3, 2), QTime(9, 0, 0));

// An exam whose statements carry the given codes; the marks say which are wrong.
inline CorrectedExam exam(PaperKind kind, const QDateTime &when, const QStringList &codes, const QString &marks, int seconds = 600)
{
    CorrectedExam e;
    e.when = when;
    e.kind = kind;
    e.category = kind == PaperKind::AM ? QStringLiteral("AM") : QStringLiteral("AB");
    e.secondsUsed = seconds;
    for (int i = 0; i < codes.size(); ++i) {
        const QChar mark = marks.at(i);
        e.statements.append({codes.at(i), mark == QLatin1Char('B') ? QLatin1Char(' ') : QLatin1Char('V'), mark});
        if (mark != QLatin1Char('V'))
            ++e.errors;
    }
    e.passed = e.errors <= 3;
    return e;
}

// An AB exam of thirty statements of chapter 11, the first `errors` of them wrong.
inline CorrectedExam examWithErrors(const QDateTime &when, int errors, int seconds = 600)
{
    QStringList codes;
    for (int slot = 0; slot < 30; ++slot)
        codes << QStringLiteral("11%1 01").arg(slot + 1, 3, 10, QLatin1Char('0'));
    return exam(PaperKind::AB, when, codes, QString(errors, QLatin1Char('R')) + QString(30 - errors, QLatin1Char('V')),
                seconds);
}

inline PracticeAnswer practice(const QString &category, const QString &code, bool right, const QDateTime &when = kMorning)
{
    return {when, category, code, QLatin1Char('V'), right};
}

inline QStringList mistakeCodes(const ResultsStore &store, const QString &category = QString())
{
    QStringList codes;
    for (const Mistake &m : store.mistakes(category))
        codes << m.category + QLatin1Char(' ') + m.questionCode;
    return codes;
}

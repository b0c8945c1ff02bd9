/*
 * Turns a candidate's latest simulated exams into a readiness level, its Italian word, and an
 * order for ranking candidates. examStanding tallies the window the rule picks and asks
 * ReadinessRule::judge for the level, and isLessReady compares the resulting standings. problem()
 * validates a rule's numbers; judge does not check them itself.
 */
#include "results/Readiness.h"

#include <algorithm>

QString readinessWord(Readiness readiness)
{
    switch (readiness) {
    case Readiness::Ready:
        return QStringLiteral("PRONTO");
    case Readiness::Almost:
        return QStringLiteral("QUASI");
    case Readiness::NotReady:
        // NotReady falls out of the switch, so the function returns on every path.
        break;
    }
    return QStringLiteral("NON PRONTO");
}

QString ReadinessRule::problem() const
{
    if (last < 1 || last > kMaxLast)
        return QStringLiteral("il numero di esami da considerare dev'essere da 1 a %1, non %2.").arg(kMaxLast).arg(last);
    if (minPassed < 1 || minPassed > last)
        return QStringLiteral("gli esami superati richiesti devono essere da 1 a %1 (gli esami considerati), non %2.")
            .arg(last)
            .arg(minPassed);
    return QString();
}

Readiness ReadinessRule::judge(int passed) const
{
    if (passed >= minPassed)
        return Readiness::Ready;
    // QUASI needs strictly more than half: with minPassed 5, passing 3 or 4 gives QUASI and 2
    // gives NON PRONTO; with minPassed 4, only 3 gives QUASI.
    return 2 * passed > minPassed ? Readiness::Almost : Readiness::NotReady;
}

ExamStanding examStanding(const QVector<ExamEntry> &exams, const ReadinessRule &rule)
{
    ExamStanding standing;
    int errors = 0;
    // The loop starts at the first of the last rule.last exams, or at 0 when there are fewer: 7
    // exams with last 5 start at index 2.
    for (qsizetype i = std::max<qsizetype>(0, exams.size() - rule.last); i < exams.size(); ++i) {
        ++standing.considered;
        standing.passed += exams.at(i).passed ? 1 : 0;
        errors += exams.at(i).errors;
    }
    // With no exams, averageErrors stays empty instead of dividing by zero.
    if (standing.considered > 0)
        standing.averageErrors = double(errors) / standing.considered;
    standing.readiness = rule.judge(standing.passed);
    return standing;
}

bool isLessReady(const ExamStanding &a, const ExamStanding &b)
{
    if (a.readiness != b.readiness)
        return a.readiness < b.readiness;
    if (a.passed != b.passed)
        return a.passed < b.passed;
    // At equal readiness and equal passes, a standing without any exams ranks as less ready.
    if (a.averageErrors.has_value() != b.averageErrors.has_value())
        return !a.averageErrors.has_value();
    return a.averageErrors.value_or(0) > b.averageErrors.value_or(0);
}

#pragma once

#include "results/ResultsStore.h"

#include <QString>
#include <QVector>
#include <optional>

// How ready a candidate is for the official theory exam, judged on their latest
// simulated exams. From the least ready up, so readiness levels compare.
enum class Readiness { NotReady, Almost, Ready };

// "NON PRONTO", "QUASI", "PRONTO".
QString readinessWord(Readiness readiness);

// The rule: PRONTO when at least minPassed of the last `last` exams were passed, QUASI
// when more than half of minPassed were, otherwise NON PRONTO. An exam never taken
// counts as not passed, so a candidate with fewer exams than `last` is judged on those
// taken. By default all of the last five passed (PRONTO), three or four (QUASI).
struct ReadinessRule
{
    static constexpr int kMaxLast = 100;

    int last = 5;
    int minPassed = 5;

    // What is wrong with the numbers, in Italian; empty when they make a rule
    // (1 <= last <= kMaxLast, 1 <= minPassed <= last).
    QString problem() const;
    Readiness judge(int passed) const;
};

// What the latest exams say of a candidate.
struct ExamStanding
{
    int considered = 0; // the exams the rule looked at: the last ones, at most rule.last
    int passed = 0;     // passed among them
    std::optional<double> averageErrors; // on average among them; nothing without exams
    Readiness readiness = Readiness::NotReady;
};

// The standing from a candidate's exams, oldest first (only the last rule.last count).
ExamStanding examStanding(const QVector<ExamEntry> &exams, const ReadinessRule &rule);

// True when a is less ready than b: the lower readiness first, then fewer exams passed,
// then no exams at all, then more errors on average. False when they stand equal.
bool isLessReady(const ExamStanding &a, const ExamStanding &b);

#pragma once

#include "results/ExamBlueprint.h"
#include "results/ResultsStore.h"

#include <QDateTime>
#include <QVector>
#include <optional>

// A chapter's error rate as a Beta distribution.
struct BetaRate
{
    double alpha = 1.0;
    double beta = 1.0;
    double mean() const { return alpha / (alpha + beta); }
    double variance() const;
};

// Errors allowed on a paper that is still passed.
constexpr int kMaxErrorsToPass = 3;

// The probability of at most kMaxErrorsToPass errors on a paper whose slot groups draw
// from chapters with these rates: each group's errors are beta-binomial (a revised
// group's rate, a mean of chapters' rates, taken as the Beta of the same mean and
// variance), the groups independent, their distributions convolved.
double passProbability(const QVector<SlotGroup> &groups, const QVector<BetaRate> &rates);
// The same with each chapter's rate known exactly: binomial errors per group.
double passProbabilityAt(const QVector<SlotGroup> &groups, const QVector<double> &rates);

// What the answers say of the next exam on one paper.
struct PassEstimate
{
    PaperKind paper = PaperKind::AB;
    int recentAnswers = 0; // of the category, in the last kRecentDays days
    bool enough = false;   // recentAnswers reach kMinRecentAnswers; otherwise no figure
    double probability = 0.0;
    double low = 0.0; // the 80% interval
    double high = 0.0;
};

// How much the pass probability of a paper rises if a chapter's error rate halves.
struct ChapterGain
{
    int chapter = 0; // 0-based
    double gain = 0.0;
};

// A candidate's answers of one category weighed for the estimate. Each chapter's error
// rate has a Beta posterior: the prior has the candidate's overall rate in the category
// as its mean and the weight of kPriorAnswers answers, and an answer's weight halves
// every kHalfLifeDays days. Answers to statements the bank no longer holds are left out;
// an answer dated after now counts as given now. Reads the answers once, so the same
// evidence answers every paper and every day of the trend.
class PassEvidence
{
public:
    static constexpr double kHalfLifeDays = 30.0;
    static constexpr double kPriorAnswers = 2.0;
    static constexpr int kRecentDays = 90;
    static constexpr int kMinRecentAnswers = 100;
    static constexpr int kDraws = 2000;
    static constexpr int kTrendDays = 30;

    // answers in the order recorded.
    PassEvidence(const ExamBlueprint &blueprint, const QVector<DatedAnswer> &answers, const QDateTime &now);

    const ExamBlueprint &blueprint() const { return m_blueprint; }
    // The chapters' posteriors as they stood at asOf (seconds since 1970, at most now).
    QVector<BetaRate> rates(qint64 asOf) const;
    QVector<BetaRate> rates() const { return rates(m_now); }
    int recentAnswers(qint64 asOf) const;

    // With the 80% interval from kDraws draws of the posteriors (a fixed seed, so the same
    // answers always give the same interval).
    PassEstimate estimate(PaperKind paper) const;
    // The estimates of several papers (by default the category's), on the same draws.
    QVector<PassEstimate> estimates(const QVector<PaperKind> &papers) const;
    QVector<PassEstimate> estimates() const { return estimates(m_blueprint.papers()); }
    // The probability alone, as it stood at asOf.
    double probability(PaperKind paper, qint64 asOf) const;
    // The probability at the end of each of the last kTrendDays days, today last; nothing
    // for a day without enough answers.
    QVector<std::optional<double>> trend(PaperKind paper) const;
    // Every chapter of the paper, the most gain first (equal gains in chapter order).
    QVector<ChapterGain> gains(PaperKind paper) const;

    // A statement's latest answer: its place in the order recorded, and whether wrong.
    struct Latest
    {
        int order = -1;
        bool wrong = false;
    };
    // By bank index; order -1 for a statement never answered.
    const QVector<Latest> &latest() const { return m_latest; }

private:
    const ExamBlueprint &m_blueprint;
    qint64 m_now = 0;
    // The answers kept, oldest recorded first.
    QVector<int> m_chapter;
    QVector<qint64> m_when; // at most now
    QVector<double> m_weightNow; // the answer's weight at now
    QVector<bool> m_wrong;
    QVector<Latest> m_latest;
};

// The Italian sentence a screen reader hears and the history screen shows:
// "Probabilità di superare l'esame AB: 47 per cento, tra 38 e 56", or the reason there is
// no figure.
QString passSentence(const PassEstimate &estimate);
// "47%", or "-" without enough answers.
QString percentText(double probability);
int wholePercent(double probability);

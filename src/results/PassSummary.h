#pragma once

#include "results/PassEstimate.h"
#include "results/StudyPlan.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>
#include <optional>

struct Category;
class ResultsStore;

// What the history screen shows of the chance of passing, for one category: the
// estimate of each of its papers (the main paper first), the main paper's 30-day trend,
// and the chapters whose halved error rate would raise it most.
struct PassSummary
{
    static constexpr int kChaptersShown = 3;

    QVector<PassEstimate> estimates;
    QVector<std::optional<double>> trend;
    // At most kChaptersShown, the most gain first; only chapters whose gain is a whole
    // percent at least, as nothing smaller is worth the candidate's time.
    QVector<ChapterGain> topGains;

    const PassEstimate &main() const { return estimates.first(); }

    // The category's bank must be loaded.
    static PassSummary read(const ResultsStore &store, const Category &category, const QDateTime &now);
};

// A candidate's chance of passing their main paper: the paper of their latest exam, or
// without exams the main paper of the category they answered most (AB when none). From
// the rows of both categories (answers in the order recorded, exams oldest first).
PassEstimate mainPaperEstimate(const ExamBlueprint &ab, const ExamBlueprint &am, const QVector<DatedAnswer> &abAnswers,
                               const QVector<DatedAnswer> &amAnswers, const QVector<ExamEntry> &exams, const QDateTime &now);

// The study plan of the category as bank indices, for a practice sheet.
QVector<qint16> studyPlanList(const ResultsStore &store, const Category &category, const QDateTime &now,
                              int size = StudyPlan::kDefaultSize);

// "tra 38% e 56%".
QString intervalText(const PassEstimate &estimate);
// The trend in words for a screen reader: "Andamento degli ultimi 30 giorni: da 31 a 47
// per cento", or that there is none yet.
QString trendSentence(const QVector<std::optional<double>> &trend);

#pragma once

#include "results/PassEstimate.h"
#include "results/Readiness.h"
#include "results/ResultsStore.h"
#include "results/WeakChapters.h"
#include "classroom/Candidates.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>
#include <optional>

class QSqlDatabase;

// One candidate in the instructor's report.
struct CandidateReport
{
    Candidate candidate;
    int examsRecent = 0; // taken in the last ClassReport::kRecentDays days
    ExamStanding standing;
    std::optional<ChapterScore> weakest;
    QVector<ExamEntry> latestExams; // at most ClassReport::kChartExams, oldest first
    // The chance of passing the main paper (mainPaperEstimate); only when the report
    // was read with the banks.
    std::optional<PassEstimate> pass;
};

// The banks the report estimates the chance of passing against.
struct ReportBanks
{
    const ExamBlueprint *ab = nullptr;
    const ExamBlueprint *am = nullptr;
};

// The instructor's view of the class, read from the school's server: for each candidate
// still listed, the exams of the last 30 days, the standing on the latest exams under
// the readiness rule and the weakest chapter; and the class's chapters from the
// weakest. Every answer counts, in exams and on practice sheets, as on the history
// screen.
struct ClassReport
{
    static constexpr int kRecentDays = 30;
    static constexpr int kChartExams = 30;

    QDateTime madeAt;
    ReadinessRule rule;
    // The least ready first (isLessReady), then by name and code.
    QVector<CandidateReport> candidates;
    // The chapters the class answered, weakest first.
    QVector<ChapterScore> chapters;

    // Reads the report as it stands at now, in one read-only snapshot of the server.
    // Rows out of bounds (an exam with more than 30 errors, a chapter with more wrong
    // answers than answers) are left out; a candidate whose code or name is not one
    // stops the report. Nothing, with an Italian problem, on failure.
    // With banks, each candidate's chance of passing is read from their answers too.
    static std::optional<ClassReport> read(const QSqlDatabase &db, const ReadinessRule &rule, const QDateTime &now,
                                           QString *problem, const ReportBanks &banks = ReportBanks());
    bool hasPass() const { return m_hasPass; }

    // One tab-separated line per candidate, in report order: code, name, exams in the
    // last 30 days, passed among the last rule.last, average errors among them (one
    // decimal, decimal comma), weakest chapter ("AB 2 Segnali di pericolo"), readiness
    // word; read with the banks, then the chance of passing the main paper ("AB 47%
    // (38-56)"). "-" stands for a number or chapter there is none of.
    QStringList lines() const;
    // The fields of one line, and their titles.
    static QStringList fields(const CandidateReport &line);
    QStringList fieldTitles() const;

private:
    bool m_hasPass = false;
};

// "AB 47% (38-56)", or "-" without enough answers.
QString passCaption(const PassEstimate &estimate);

// "AB 2 Segnali di pericolo".
QString chapterCaption(const ChapterScore &chapter);
// One decimal with a decimal comma ("2,4"), "-" for nothing.
QString averageText(const std::optional<double> &average);

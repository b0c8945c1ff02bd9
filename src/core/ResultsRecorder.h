#pragma once

#include "core/Category.h"
#include "core/PaperKind.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

// The results history's file in the user's data folder (QStandardPaths::AppDataLocation);
// its journal files are named after it.
inline const char *const kResultsHistoryFile = "storico.sqlite";

// One statement of a corrected exam as the history keeps it: the statement by its
// QuestionCode (never by its bank index, so the history outlives a new bank), the
// answer given ("V", "F", or a space when unanswered) and the mark ("V" right,
// "R" wrong, "B" unanswered).
struct RecordedStatement
{
    QString questionCode;
    QChar answer;
    QChar mark;
};

// A corrected exam.
struct CorrectedExam
{
    QDateTime when;
    QString category; // the Category's shortName, "AB" or "AM"
    PaperKind kind = PaperKind::AB;
    int secondsUsed = 0;
    int errors = 0;
    bool passed = false;
    QVector<RecordedStatement> statements;
};

// The first answer given to a statement on a practice sheet.
struct PracticeAnswer
{
    QDateTime when;
    QString category; // the Category's shortName
    QString questionCode;
    QChar answer;
    bool right = false;
};

// The candidate on whose exam sheet the exam screen writes their name and the exam's
// number: the candidate signed in on a classroom PC.
struct ExamCandidate
{
    QString name;
    int examNumber = 0; // 1 for the candidate's first exam
};

// Where screens hand what the candidate did, for the results history. The program puts
// one in AppState; screens built without one (most tests) record nothing. Recording
// never fails towards the caller and never makes a screen wait: whether anything is
// kept, and any problem in keeping it, is the recorder's own business.
class ResultsRecorder
{
public:
    virtual ~ResultsRecorder() = default;
    virtual void recordExam(const CorrectedExam &exam) = 0;
    virtual void recordPracticeAnswer(const PracticeAnswer &answer) = 0;
    // Who sits the next exam, when a candidate is signed in; nobody at home.
    virtual std::optional<ExamCandidate> examCandidate() const { return std::nullopt; }
};

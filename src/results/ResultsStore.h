#pragma once

#include "core/Category.h"
#include "core/PaperKind.h"
#include "core/ResultsRecorder.h"

#include <QDateTime>
#include <QString>
#include <QVector>

// A recorded exam as the history lists it.
struct ExamEntry
{
    QDateTime when;
    PaperKind kind = PaperKind::AB;
    int secondsUsed = 0;
    int errors = 0;
    bool passed = false;
};

// The answers recorded on the statements of one chapter code: how many, how many
// wrong (an exam statement left unanswered counts as wrong).
struct ChapterAnswers
{
    int chapterCode = 0;
    int answered = 0;
    int wrong = 0;
};

// One recorded answer with its time: a practice answer or an exam statement (left
// blank counts as wrong).
struct DatedAnswer
{
    qint64 when = 0; // seconds since 1970, UTC
    QString questionCode;
    bool wrong = false;
};

// A statement on the mistake list.
struct Mistake
{
    QString category; // "AB" or "AM"
    QString questionCode;
};

// What the program keeps of a candidate's results, and reads back for the history
// screen: every corrected exam with its statements and every first answer on a
// practice sheet, the statements by category and QuestionCode (never by bank index, so
// the results outlive a new bank). Two places keep them: the SQLite file of a home
// computer (SqliteResultsStore) and the school's PostgreSQL server for a candidate
// signed in on a classroom PC (ServerResultsStore); the history screen of a classroom
// reads a snapshot of the latter (ResultsSnapshot). All keep the same contract, which
// one table of tests checks on each.
class ResultsStore
{
public:
    virtual ~ResultsStore() = default;

    // False when nothing was kept; the back-end says why.
    virtual bool recordExam(const CorrectedExam &exam) = 0;
    virtual bool recordPracticeAnswer(const PracticeAnswer &answer) = 0;

    // The exams of a category (paper AB and REV belong to AB), oldest first; with
    // limit > 0 only the latest limit ones. Every exam with an empty category. A record
    // with a value this program cannot have written is left out.
    virtual QVector<ExamEntry> exams(const QString &category = QString(), int limit = 0) const = 0;
    // Per chapter code, the answers recorded on its statements (an exam statement left
    // blank counts as wrong), in chapter order.
    virtual QVector<ChapterAnswers> chapterAnswers(const QString &category) const = 0;
    // The statements whose latest recorded answer was not right, by category and
    // QuestionCode; only the given category's with a category. Latest means recorded
    // last, whatever the dates say.
    virtual QVector<Mistake> mistakes(const QString &category = QString()) const = 0;
    // Every answer recorded on the category's statements, in the order recorded (the
    // latest last, whatever the dates say).
    virtual QVector<DatedAnswer> datedAnswers(const QString &category) const = 0;
};

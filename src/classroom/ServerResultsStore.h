#pragma once

#include "core/ResultsRecorder.h"
#include "results/ResultsStore.h"
#include "classroom/Candidates.h"

#include <QSqlQuery>
#include <QString>
#include <QUuid>
#include <QVector>
#include <functional>

#include <QSqlDatabase>
#include <QSqlError>

// The exams a statement gives in the columns taken_at (seconds since the epoch), paper,
// seconds_used, errors and passed, in its order; rows out of bounds are left out, and
// with limit > 0 only the last limit kept.
QVector<ExamEntry> examEntries(QSqlQuery &q, int limit);

// Writes results into the school's database the way the classroom role may: through
// the functions that check the candidate's proof of PIN (the session token of their
// sign-in) and the row, each record under its UUID and nothing when that UUID is
// already there, so a record sent twice is stored once. The statements are prepared
// once per connection.
class ServerWriter
{
public:
    explicit ServerWriter(const QSqlDatabase &db);

    // Each returns the server's error, an invalid one when the rows are stored (or were
    // already). The caller holds the transaction.
    QSqlError insertExam(const QUuid &id, int candidateId, const QString &proof, const CorrectedExam &exam);
    QSqlError insertAnswer(const QUuid &id, int candidateId, const QString &proof, const PracticeAnswer &answer);

private:
    QSqlQuery m_exam;
    QSqlQuery m_answer;
    QSqlError m_unprepared;
};

// The results of one signed-in candidate on the school's server, through the
// connection given: recorded straight away with the proof of a session opened with the
// PIN (the program records through the outbox instead), and read back through the functions that check the candidate's code and
// PIN. A read that fails returns nothing and leaves problemMessage() set. The latest
// answer to a statement is the one the server received last.
class ServerResultsStore : public ResultsStore
{
public:
    ServerResultsStore(const QSqlDatabase &db, Candidate candidate, QString pin);

    const Candidate &candidate() const { return m_candidate; }

    bool recordExam(const CorrectedExam &exam) override;
    bool recordPracticeAnswer(const PracticeAnswer &answer) override;

    QVector<ExamEntry> exams(const QString &category = QString(), int limit = 0) const override;
    QVector<ChapterAnswers> chapterAnswers(const QString &category) const override;
    QVector<Mistake> mistakes(const QString &category = QString()) const override;
    QVector<DatedAnswer> datedAnswers(const QString &category) const override;

    // The Italian message of the last failure; empty when the last call succeeded.
    const QString &problemMessage() const { return m_problem; }

private:
    bool record(const std::function<QSqlError(ServerWriter &, const QString &proof)> &work);
    bool run(QSqlQuery &q, const QString &sql, const QString &category) const;

    QSqlDatabase m_db;
    Candidate m_candidate;
    QString m_pin;
    QString m_proof; // the session token, asked for at the first record
    mutable QString m_problem;
};

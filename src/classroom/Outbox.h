#pragma once

#include "core/ResultsRecorder.h"
#include "classroom/Candidates.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QUuid>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

// A result in the outbox: an exam or a first practice answer of a candidate.
struct OutboxRecord
{
    qint64 id = 0; // the order of recording, which is the order of delivery
    QUuid uuid;
    int candidateId = 0;
    QString proof; // the session token of the candidate's sign-in; empty: none yet
    std::optional<CorrectedExam> exam;
    PracticeAnswer answer; // when not an exam
};

// The classroom PC's own SQLite file ("aula.sqlite" in the user's data folder, WAL
// journal) between the screens and the school's server:
// - the outbox: every result is committed here first, in one transaction (well under
//   2 ms), under a UUID of its own, and waits until the delivery marks it delivered
//   (or refused, when the server will never take it: kept, with the server's reason);
//   each carries the session token that proves the candidate's PIN to the server, or
//   none when the candidate signed in while the server was out of reach: it then waits
//   until the candidate signs in with the server again, whose token it takes;
// - the candidates who signed in on this PC, with a PBKDF2 verifier of their PIN, so
//   that they can still sign in here while the server is out of reach, held back for
//   kOfflineHoldMinutes after kOfflineAttempts wrong PINs in a row.
// The file and its folder are the user's alone (600 and 700).
// Each thread opens an Outbox of its own on the file. Every failure leaves an Italian
// message naming the file in problemMessage().
class Outbox
{
public:
    static constexpr int kSchemaVersion = 2;
    static constexpr int kOfflineAttempts = 5;
    static constexpr int kOfflineHoldMinutes = 5;
    // Delivered records are kept this long, then dropped when the file is opened.
    static constexpr int kKeepDeliveredDays = 90;

    // "aula.sqlite" in the user's data folder; empty when the user has no home folder.
    static QString userOutboxPath();

    explicit Outbox(QString path);
    ~Outbox();
    Outbox(const Outbox &) = delete;
    Outbox &operator=(const Outbox &) = delete;

    const QString &path() const { return m_path; }
    // Opens the file, creating it and its folder. A damaged file is moved aside and a
    // new one begun: true then, with movedAsidePath() and damageNotice(). False with
    // problemMessage().
    bool open();
    bool isOpen() const;
    const QString &problemMessage() const { return m_problem; }
    // Where the last open() moved a damaged file; empty when it found none.
    const QString &movedAsidePath() const { return m_movedAside; }
    // What the candidate and the instructor are told of it, in Italian; empty without.
    QString damageNotice() const;

    // A result of the candidate with the proof of their session (empty: none yet); a
    // proof also goes to their earlier records still waiting without one.
    bool addExam(int candidateId, const QString &proof, const CorrectedExam &exam);
    bool addPracticeAnswer(int candidateId, const QString &proof, const PracticeAnswer &answer);
    // Gives the proof of a new session to the candidate's records waiting without one.
    bool giveProof(int candidateId, const QString &proof);
    // Takes a proof the server no longer accepts (expired) from a record, which then
    // waits for the candidate's next sign-in.
    bool dropProof(qint64 id);

    // The records with a proof waiting for delivery, oldest first, at most limit; a
    // record the file holds damaged is marked refused on the way and left out.
    QVector<OutboxRecord> waiting(int limit);
    // Those of one candidate, oldest first.
    QVector<OutboxRecord> waitingFor(int candidateId);
    int waitingCount() const;
    // Why records wait without a proof, naming their candidates, in Italian; empty
    // when none does.
    QString unprovenProblem() const;
    // How many records were refused for good, with the latest reason, in Italian;
    // empty when none was.
    QString refusedNotice() const;
    // The exams of a candidate still waiting, and with a time, also those recorded since.
    int examsOf(int candidateId, const QDateTime &since = QDateTime()) const;

    bool markDelivered(const QVector<qint64> &ids, const QDateTime &when);
    bool markRefused(qint64 id, const QString &reason);

    // Keeps what the server said of a candidate who signed in, with a verifier of the
    // PIN; and signs a candidate in against it: Refused for a code never signed in here
    // (in the same time as a known one) or another PIN, Locked while held back, Failed
    // when the file cannot be read.
    bool rememberCandidate(const Candidate &candidate, const QString &pin, const QDateTime &when);
    Candidates::SignIn signInHere(const QString &code, const QString &pin, const QDateTime &now);

private:
    class Connection;
    enum class Opening { Opened, Damaged, Failed };

    Opening openFile();
    bool fail(const QString &what, const QString &detail);
    bool write(const std::function<bool()> &work);
    QVector<OutboxRecord> read(const QString &where, const QVariantList &values, int limit);
    bool countWrongPin(const QString &code, int failed, const QDateTime &now);
    std::optional<OutboxRecord> recordFrom(const class QSqlQuery &row, QString *problem) const;

    QString m_path;
    std::unique_ptr<Connection> m_db;
    QString m_problem;
    QString m_movedAside;
};

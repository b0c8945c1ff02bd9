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
    std::optional<CorrectedExam> exam;
    PracticeAnswer answer; // when not an exam
};

// The classroom PC's own SQLite file ("aula.sqlite" in the user's data folder, WAL
// journal) between the screens and the school's server:
// - the outbox: every result is committed here first, in one transaction (well under
//   2 ms), under a UUID of its own, and waits until the delivery marks it delivered
//   (or refused, when the server will never take it: kept, with the server's reason);
// - the candidates who signed in on this PC, with a PBKDF2 verifier of their PIN, so
//   that they can still sign in here while the server is out of reach.
// Each thread opens an Outbox of its own on the file. Every failure leaves an Italian
// message naming the file in problemMessage().
class Outbox
{
public:
    static constexpr int kSchemaVersion = 1;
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

    bool addExam(int candidateId, const CorrectedExam &exam);
    bool addPracticeAnswer(int candidateId, const PracticeAnswer &answer);

    // The records waiting for delivery, oldest first, at most limit; a record the file
    // holds damaged is marked refused on the way and left out.
    QVector<OutboxRecord> waiting(int limit);
    // Those of one candidate, oldest first.
    QVector<OutboxRecord> waitingFor(int candidateId);
    int waitingCount() const;
    // The exams of a candidate still waiting, and with a time, also those recorded since.
    int examsOf(int candidateId, const QDateTime &since = QDateTime()) const;

    bool markDelivered(const QVector<qint64> &ids, const QDateTime &when);
    bool markRefused(qint64 id, const QString &reason);

    // Keeps what the server said of a candidate who signed in, with a verifier of the
    // PIN; and checks a code and PIN against it. Nothing for a code never signed in
    // here or another PIN.
    bool rememberCandidate(const Candidate &candidate, const QString &pin, const QDateTime &when);
    std::optional<Candidate> knownCandidate(const QString &code, const QString &pin) const;

private:
    class Connection;
    enum class Opening { Opened, Damaged, Failed };

    Opening openFile();
    bool fail(const QString &what, const QString &detail);
    bool write(const std::function<bool()> &work);
    QVector<OutboxRecord> read(const QString &where, const QVariantList &values, int limit);
    std::optional<OutboxRecord> recordFrom(const class QSqlQuery &row, QString *problem) const;

    QString m_path;
    std::unique_ptr<Connection> m_db;
    QString m_problem;
    QString m_movedAside;
};

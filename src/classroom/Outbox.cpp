#include "classroom/Outbox.h"

#include "core/Pbkdf2.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <limits>

namespace {

const char *const kOutboxFile = "aula.sqlite";

// The delivery thread marks records delivered in short transactions; a record waits
// for that rather than fail.
constexpr int kBusyTimeoutMs = 5000;

// The PIN's verifier: PBKDF2 with SHA-256.
constexpr int kPinIterations = 20000;
constexpr int kPinKeyBytes = 32;
constexpr int kPinSaltBytes = 16;

const QStringList &schema()
{
    static const QStringList statements = {
        QStringLiteral("CREATE TABLE records ("
                       " id INTEGER PRIMARY KEY,"
                       " uuid TEXT NOT NULL UNIQUE,"
                       " candidate_id INTEGER NOT NULL,"
                       " recorded_at INTEGER NOT NULL," // milliseconds since 1970, UTC
                       " category TEXT NOT NULL,"       // AB or AM
                       " paper TEXT,"                   // an exam: AB, AM or REV; none: a practice answer
                       " seconds_used INTEGER, errors INTEGER, passed INTEGER,"
                       " question_code TEXT, answer TEXT, right INTEGER," // a practice answer
                       " delivered_at INTEGER,"
                       " refused TEXT)"), // why the server or this file refused the record for good
        QStringLiteral("CREATE TABLE exam_statements ("
                       " record_id INTEGER NOT NULL,"
                       " slot INTEGER NOT NULL,"
                       " question_code TEXT NOT NULL,"
                       " answer TEXT," // V or F; none: left blank
                       " mark TEXT NOT NULL,"
                       " PRIMARY KEY (record_id, slot)) WITHOUT ROWID"),
        QStringLiteral("CREATE INDEX records_waiting ON records (candidate_id, id) WHERE delivered_at IS NULL AND refused IS NULL"),
        QStringLiteral("CREATE INDEX records_delivered ON records (delivered_at) WHERE delivered_at IS NOT NULL"),
        QStringLiteral("CREATE TABLE candidates ("
                       " code TEXT PRIMARY KEY,"
                       " candidate_id INTEGER NOT NULL,"
                       " full_name TEXT NOT NULL,"
                       " exams_taken INTEGER NOT NULL," // on the server when last signed in
                       " pin_salt BLOB NOT NULL,"
                       " pin_key BLOB NOT NULL,"
                       " iterations INTEGER NOT NULL,"
                       " verified_at INTEGER NOT NULL)"),
    };
    return statements;
}

const char *const kRecordColumns =
    "id, uuid, candidate_id, recorded_at, category, paper, seconds_used, errors, passed, question_code, answer, right";

bool validCategory(const QString &c)
{
    return c == QLatin1String("AB") || c == QLatin1String("AM");
}

bool validCode(const QString &code)
{
    return code.size() == 8;
}

QByteArray pinKey(const QString &pin, const QByteArray &salt, int iterations)
{
    return pbkdf2Sha256(pin.toUtf8(), salt, iterations, kPinKeyBytes);
}

} // namespace

class Outbox::Connection
{
public:
    explicit Connection(const QString &path)
    {
        static std::atomic<int> serial{0};
        m_name = QStringLiteral("aula-%1").arg(serial++);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    }
    ~Connection()
    {
        db().close();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

QString Outbox::userOutboxPath()
{
    const QString folder = userDataFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QString::fromLatin1(kOutboxFile));
}

Outbox::Outbox(QString path) : m_path(std::move(path)) {}

Outbox::~Outbox() = default;

bool Outbox::isOpen() const
{
    return m_db != nullptr;
}

bool Outbox::fail(const QString &what, const QString &detail)
{
    m_problem = QStringLiteral("I risultati da inviare al server della scuola non si possono %1 in \"%2\": %3.")
                    .arg(what, QDir::toNativeSeparators(m_path), detail);
    return false;
}

bool Outbox::open()
{
    m_db.reset();
    m_problem.clear();
    if (m_path.isEmpty())
        return fail(QStringLiteral("conservare"), QStringLiteral("la cartella personale dell'utente non è nota"));
    const QFileInfo info(m_path);
    if (info.exists() && !info.isFile())
        return fail(QStringLiteral("conservare"), QStringLiteral("non è un file"));
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("conservare"), QStringLiteral("la cartella non si può creare"));

    auto connection = std::make_unique<Connection>(m_path);
    QSqlDatabase db = connection->db();
    if (!db.open())
        return fail(QStringLiteral("conservare"), db.lastError().text());
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return fail(QStringLiteral("conservare"), q.lastError().text());
    const int version = q.value(0).toInt();
    if (version < 0 || version > kSchemaVersion)
        return fail(QStringLiteral("conservare"), QStringLiteral("il file non è di questa versione di TAVRI"));
    // WAL: the program and the delivery thread never block each other's reads, and a
    // kill between two records leaves every committed one in place.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
        return fail(QStringLiteral("conservare"), q.lastError().text());
    m_db = std::move(connection);
    if (version == 0) {
        const bool made = write([&] {
            for (const QString &statement : schema()) {
                if (!q.exec(statement))
                    return false;
            }
            return q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
        });
        if (!made) {
            m_db.reset();
            return false;
        }
    }
    const qint64 cutoff = QDateTime::currentDateTimeUtc().addDays(-kKeepDeliveredDays).toMSecsSinceEpoch();
    write([&] {
        QSqlQuery prune(db);
        prune.prepare(QStringLiteral("DELETE FROM exam_statements WHERE record_id IN (SELECT id FROM records WHERE delivered_at < ?)"));
        prune.addBindValue(cutoff);
        if (!prune.exec())
            return false;
        prune.prepare(QStringLiteral("DELETE FROM records WHERE delivered_at < ?"));
        prune.addBindValue(cutoff);
        return prune.exec();
    });
    return true;
}

// Runs work in one transaction; false (rolled back, with the problem) when work or the
// commit fails.
bool Outbox::write(const std::function<bool()> &work)
{
    if (!m_db)
        return false;
    QSqlDatabase db = m_db->db();
    if (!db.transaction())
        return fail(QStringLiteral("registrare"), db.lastError().text());
    if (work() && db.commit())
        return true;
    const QString reason = db.lastError().isValid() ? db.lastError().text() : QStringLiteral("scrittura non riuscita");
    db.rollback();
    return fail(QStringLiteral("registrare"), reason);
}

bool Outbox::addExam(int candidateId, const CorrectedExam &exam)
{
    return write([&] {
        QSqlDatabase db = m_db->db();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO records (uuid, candidate_id, recorded_at, category, paper, seconds_used, errors, passed)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
        q.addBindValue(candidateId);
        q.addBindValue(exam.when.toMSecsSinceEpoch());
        q.addBindValue(exam.category);
        q.addBindValue(paperCode(exam.kind));
        q.addBindValue(exam.secondsUsed);
        q.addBindValue(exam.errors);
        q.addBindValue(exam.passed ? 1 : 0);
        if (!q.exec())
            return false;
        const QVariant id = q.lastInsertId();
        q.prepare(QStringLiteral("INSERT INTO exam_statements (record_id, slot, question_code, answer, mark) VALUES (?, ?, ?, ?, ?)"));
        for (int slot = 0; slot < exam.statements.size(); ++slot) {
            const RecordedStatement &s = exam.statements.at(slot);
            q.bindValue(0, id);
            q.bindValue(1, slot);
            q.bindValue(2, s.questionCode);
            q.bindValue(3, s.answer == QLatin1Char(' ') ? QVariant(QMetaType::fromType<QString>()) : QVariant(QString(s.answer)));
            q.bindValue(4, QString(s.mark));
            if (!q.exec())
                return false;
        }
        return true;
    });
}

bool Outbox::addPracticeAnswer(int candidateId, const PracticeAnswer &answer)
{
    return write([&] {
        QSqlQuery q(m_db->db());
        q.prepare(QStringLiteral("INSERT INTO records (uuid, candidate_id, recorded_at, category, question_code, answer, right)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
        q.addBindValue(candidateId);
        q.addBindValue(answer.when.toMSecsSinceEpoch());
        q.addBindValue(answer.category);
        q.addBindValue(answer.questionCode);
        q.addBindValue(QString(answer.answer));
        q.addBindValue(answer.right ? 1 : 0);
        return q.exec();
    });
}

// A row as the file holds it, checked: the file is on the user's disk, where anything
// may have changed it.
std::optional<OutboxRecord> Outbox::recordFrom(const QSqlQuery &row, QString *problem) const
{
    OutboxRecord r;
    r.id = row.value(0).toLongLong();
    r.uuid = QUuid::fromString(row.value(1).toString());
    r.candidateId = row.value(2).toInt();
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(row.value(3).toLongLong());
    const QString category = row.value(4).toString();
    if (r.uuid.isNull() || r.candidateId <= 0 || !validCategory(category)) {
        *problem = QStringLiteral("dati non validi nel file");
        return std::nullopt;
    }
    if (row.value(5).isNull()) {
        const QString code = row.value(9).toString();
        const QString answer = row.value(10).toString();
        if (!validCode(code) || (answer != QLatin1String("V") && answer != QLatin1String("F"))) {
            *problem = QStringLiteral("risposta non valida nel file");
            return std::nullopt;
        }
        r.answer = {when, category, code, answer.at(0), row.value(11).toInt() != 0};
        return r;
    }
    CorrectedExam exam;
    exam.when = when;
    exam.category = category;
    const std::optional<PaperKind> kind = paperFromCode(row.value(5).toString());
    exam.secondsUsed = row.value(6).toInt();
    exam.errors = row.value(7).toInt();
    exam.passed = row.value(8).toInt() != 0;
    if (!kind || paperCategory(*kind) != (category == QLatin1String("AB") ? CategoryId::AB : CategoryId::AM)
        || exam.secondsUsed < 0 || exam.secondsUsed > 86400 || exam.errors < 0 || exam.errors > 30) {
        *problem = QStringLiteral("esame non valido nel file");
        return std::nullopt;
    }
    exam.kind = *kind;
    QSqlQuery s(m_db->db());
    s.prepare(QStringLiteral("SELECT slot, question_code, answer, mark FROM exam_statements WHERE record_id = ? ORDER BY slot"));
    s.addBindValue(r.id);
    if (!s.exec()) {
        *problem = s.lastError().text();
        return std::nullopt;
    }
    while (s.next()) {
        const QString code = s.value(1).toString();
        const QString answer = s.value(2).isNull() ? QStringLiteral(" ") : s.value(2).toString();
        const QString mark = s.value(3).toString();
        if (s.value(0).toInt() != exam.statements.size() || !validCode(code) || !QStringLiteral(" VF").contains(answer)
            || answer.size() != 1 || mark.size() != 1 || !QStringLiteral("VRB").contains(mark) || exam.statements.size() >= 30) {
            *problem = QStringLiteral("affermazione d'esame non valida nel file");
            return std::nullopt;
        }
        exam.statements.append({code, answer.at(0), mark.at(0)});
    }
    r.exam = exam;
    return r;
}

QVector<OutboxRecord> Outbox::read(const QString &where, const QVariantList &values, int limit)
{
    QVector<OutboxRecord> list;
    if (!m_db)
        return list;
    QSqlQuery q(m_db->db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM records WHERE delivered_at IS NULL AND refused IS NULL%2 ORDER BY id LIMIT ?")
                  .arg(QLatin1String(kRecordColumns), where));
    for (const QVariant &v : values)
        q.addBindValue(v);
    q.addBindValue(limit);
    if (!q.exec()) {
        fail(QStringLiteral("leggere"), q.lastError().text());
        return list;
    }
    QVector<std::pair<qint64, QString>> damaged;
    while (q.next()) {
        QString problem;
        if (const std::optional<OutboxRecord> r = recordFrom(q, &problem))
            list.append(*r);
        else
            damaged.append({q.value(0).toLongLong(), problem});
    }
    q.finish();
    for (const auto &[id, problem] : std::as_const(damaged))
        markRefused(id, problem);
    return list;
}

QVector<OutboxRecord> Outbox::waiting(int limit)
{
    return read(QString(), {}, limit);
}

QVector<OutboxRecord> Outbox::waitingFor(int candidateId)
{
    return read(QStringLiteral(" AND candidate_id = ?"), {candidateId}, -1);
}

int Outbox::waitingCount() const
{
    if (!m_db)
        return 0;
    QSqlQuery q(m_db->db());
    return q.exec(QStringLiteral("SELECT count(*) FROM records WHERE delivered_at IS NULL AND refused IS NULL")) && q.next()
               ? q.value(0).toInt()
               : 0;
}

int Outbox::examsOf(int candidateId, const QDateTime &since) const
{
    if (!m_db)
        return 0;
    QSqlQuery q(m_db->db());
    q.prepare(QStringLiteral("SELECT count(*) FROM records WHERE candidate_id = ? AND paper IS NOT NULL"
                             " AND ((delivered_at IS NULL AND refused IS NULL) OR recorded_at >= ?)"));
    q.addBindValue(candidateId);
    q.addBindValue(since.isValid() ? since.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max());
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

bool Outbox::markDelivered(const QVector<qint64> &ids, const QDateTime &when)
{
    return write([&] {
        QSqlQuery q(m_db->db());
        q.prepare(QStringLiteral("UPDATE records SET delivered_at = ? WHERE id = ?"));
        for (qint64 id : ids) {
            q.bindValue(0, when.toMSecsSinceEpoch());
            q.bindValue(1, id);
            if (!q.exec())
                return false;
        }
        return true;
    });
}

bool Outbox::markRefused(qint64 id, const QString &reason)
{
    return write([&] {
        QSqlQuery q(m_db->db());
        q.prepare(QStringLiteral("UPDATE records SET refused = ? WHERE id = ?"));
        q.addBindValue(reason.isEmpty() ? QStringLiteral("rifiutato") : reason);
        q.addBindValue(id);
        return q.exec();
    });
}

bool Outbox::rememberCandidate(const Candidate &candidate, const QString &pin, const QDateTime &when)
{
    QByteArray salt(kPinSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = pinKey(pin, salt, kPinIterations);
    return write([&] {
        QSqlQuery q(m_db->db());
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO candidates (code, candidate_id, full_name, exams_taken, pin_salt, pin_key,"
                                 " iterations, verified_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(candidate.code);
        q.addBindValue(candidate.id);
        q.addBindValue(candidate.name);
        q.addBindValue(candidate.examsTaken);
        q.addBindValue(salt);
        q.addBindValue(key);
        q.addBindValue(kPinIterations);
        q.addBindValue(when.toMSecsSinceEpoch());
        return q.exec();
    });
}

std::optional<Candidate> Outbox::knownCandidate(const QString &code, const QString &pin) const
{
    if (!m_db)
        return std::nullopt;
    QSqlQuery q(m_db->db());
    q.prepare(QStringLiteral("SELECT candidate_id, full_name, exams_taken, pin_salt, pin_key, iterations, verified_at"
                             " FROM candidates WHERE code = ?"));
    q.addBindValue(code);
    if (!q.exec() || !q.next())
        return std::nullopt;
    const Candidate candidate{q.value(0).toInt(), code, q.value(1).toString(), q.value(2).toInt()};
    const QByteArray salt = q.value(3).toByteArray();
    const QByteArray key = q.value(4).toByteArray();
    const int iterations = q.value(5).toInt();
    if (candidate.id <= 0 || !Candidates::nameProblem(candidate.name).isEmpty() || candidate.examsTaken < 0 || salt.isEmpty()
        || key.size() != kPinKeyBytes || iterations < 1000 || iterations > 50 * kPinIterations)
        return std::nullopt;
    if (pinKey(pin, salt, iterations) != key)
        return std::nullopt;
    Candidate known = candidate;
    known.examsTaken += examsOf(candidate.id, QDateTime::fromMSecsSinceEpoch(q.value(6).toLongLong()));
    return known;
}

#include "results/SqliteResultsStore.h"

#include "platform/ProgramFolder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <optional>

namespace {

// SQLite's primary result codes that the store tells apart.
enum SqliteCode {
    kPerm = 3,
    kBusy = 5,
    kLocked = 6,
    kReadOnly = 8,
    kIoErr = 10,
    kCorrupt = 11,
    kFull = 13,
    kNotADb = 26,
};

// The last second a recorded date may hold, 9999-12-31 23:59:59 UTC; a later one is not
// a date this program wrote.
constexpr qint64 kLatestSecond = 253402300799;

// A writer waits this long for another connection's lock before it gives up: enough
// for a reader's checkpoint, too short for a candidate to notice.
constexpr int kBusyTimeoutMs = 20;

// The schema, one list of statements per version: migrations[v] brings a file of
// version v to version v + 1. Only ever append.
const QVector<QStringList> &migrations()
{
    static const QVector<QStringList> steps = {
        {
            QStringLiteral("CREATE TABLE exams ("
                           " id INTEGER PRIMARY KEY,"
                           " taken_at INTEGER NOT NULL," // seconds since 1970, UTC
                           " category TEXT NOT NULL,"    // AB or AM
                           " paper TEXT NOT NULL,"       // AB, AM or REV
                           " seconds_used INTEGER NOT NULL,"
                           " errors INTEGER NOT NULL,"
                           " passed INTEGER NOT NULL)"),
            QStringLiteral("CREATE TABLE answers ("
                           " id INTEGER PRIMARY KEY,"
                           " answered_at INTEGER NOT NULL,"
                           " category TEXT NOT NULL,"
                           " question_code TEXT NOT NULL,"
                           " answer TEXT,"        // V or F; none: left unanswered in an exam
                           " mark TEXT NOT NULL," // V right, R wrong, B unanswered
                           " exam_id INTEGER REFERENCES exams(id)," // none for a practice answer
                           " slot INTEGER)"),
            QStringLiteral("CREATE INDEX answers_by_statement ON answers(category, question_code, mark)"),
            QStringLiteral("CREATE INDEX exams_by_category ON exams(category)"),
        },
    };
    return steps;
}

// Whether a file's version can be one this program wrote, with the tables that
// version has: a version below zero, or none (0) on a file that holds tables, comes of
// damage or of another program, and the migrations would run over it out of range or
// into tables already there. A newer version is trusted to know its own tables.
bool versionFitsTables(int version, const QStringList &tables)
{
    if (version < 0)
        return false;
    if (version == 0)
        return tables.isEmpty();
    if (version <= SqliteResultsStore::kSchemaVersion)
        return tables.contains(QLatin1String("exams")) && tables.contains(QLatin1String("answers"));
    return true;
}

int primaryCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xFF : -1;
}

// Runs a statement and keeps the first column of its rows: 0 when it ran, else
// SQLite's code (-1 without one).
int firstColumn(QSqlDatabase &db, const QString &sql, QVariantList *values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        return primaryCode(q.lastError());
    while (q.next())
        values->append(q.value(0));
    return q.lastError().isValid() ? primaryCode(q.lastError()) : 0;
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString reasonText(int code)
{
    switch (code) {
    case kPerm:
    case kReadOnly:
        return QStringLiteral("permesso negato");
    case kFull:
        return QStringLiteral("il disco è pieno");
    case kIoErr:
        return QStringLiteral("errore di lettura o scrittura sul disco");
    default:
        return QStringLiteral("il file o la sua cartella non sono accessibili");
    }
}

} // namespace

// One named Qt Sql connection and the statements the store prepares once.
class SqliteResultsStore::Connection
{
public:
    Connection(const QString &path, bool readOnly)
    {
        static std::atomic<int> serial{0};
        m_name = QStringLiteral("storico-%1").arg(serial++);
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db->setDatabaseName(path);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
        if (readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        m_db->setConnectOptions(options);
    }

    ~Connection()
    {
        insertExam.reset();
        insertAnswer.reset();
        if (m_db)
            m_db->close();
        m_db.reset();
        QSqlDatabase::removeDatabase(m_name);
    }

    QSqlDatabase &db() { return *m_db; }

    std::optional<QSqlQuery> insertExam;
    std::optional<QSqlQuery> insertAnswer;

private:
    QString m_name;
    std::optional<QSqlDatabase> m_db;
};

QString SqliteResultsStore::userDatabasePath()
{
    const QString folder = userDataFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QString::fromLatin1(kResultsHistoryFile));
}

SqliteResultsStore::SqliteResultsStore(const QString &path) : m_path(path) {}

SqliteResultsStore::~SqliteResultsStore() = default;

bool SqliteResultsStore::fail(Problem problem, const QString &detail)
{
    m_problem = problem;
    const QString file = nativePath(m_path);
    switch (problem) {
    case Problem::None:
        m_problemMessage.clear();
        break;
    case Problem::CannotOpen:
        m_problemMessage = QStringLiteral("Impossibile aprire lo storico dei risultati \"%1\": %2.").arg(file, detail);
        break;
    case Problem::Missing:
        m_problemMessage = QStringLiteral("Lo storico dei risultati \"%1\" non esiste.").arg(file);
        break;
    case Problem::Damaged:
        if (!m_movedAside.isEmpty())
            m_problemMessage = QStringLiteral("Lo storico dei risultati \"%1\" è danneggiato: è stato spostato in \"%2\".")
                                   .arg(file, nativePath(m_movedAside));
        else if (m_mode == Mode::ReadWrite)
            m_problemMessage =
                QStringLiteral("Lo storico dei risultati \"%1\" è danneggiato e non è stato possibile spostarlo.").arg(file);
        else
            m_problemMessage = QStringLiteral("Lo storico dei risultati \"%1\" è danneggiato.").arg(file);
        break;
    case Problem::Locked:
        m_problemMessage = QStringLiteral("Lo storico dei risultati \"%1\" è bloccato da un altro programma.").arg(file);
        break;
    case Problem::Newer:
        m_problemMessage =
            QStringLiteral("Lo storico dei risultati \"%1\" è stato scritto da una versione più recente di TAVRI.").arg(file);
        break;
    case Problem::NotWritable:
        m_problemMessage = QStringLiteral("Lo storico dei risultati \"%1\" non si può scrivere: %2.").arg(file, reasonText(kReadOnly));
        break;
    }
    return false;
}

// Sorts an SQLite failure into the store's problems. A damaged file is closed and,
// when the store may write, moved aside at once, so the next start begins a new one.
bool SqliteResultsStore::failFromError(int sqliteCode, const QString &detail)
{
    switch (sqliteCode) {
    case kBusy:
    case kLocked:
        return fail(Problem::Locked);
    case kCorrupt:
    case kNotADb:
        close();
        if (m_mode == Mode::ReadWrite)
            moveAside();
        return fail(Problem::Damaged);
    default:
        return fail(Problem::CannotOpen, detail.isEmpty() ? reasonText(sqliteCode) : detail);
    }
}

bool SqliteResultsStore::open(Mode mode)
{
    close();
    m_problem = Problem::None;
    m_problemMessage.clear();
    m_movedAside.clear();
    m_mode = mode;
    if (m_path.isEmpty())
        return fail(Problem::CannotOpen, QStringLiteral("la cartella personale dell'utente non è nota"));
    const QFileInfo info(m_path);
    const bool readOnly = mode == Mode::ReadOnly;

    if (readOnly && !info.exists())
        return fail(Problem::Missing);
    if (info.exists() && !info.isFile())
        return fail(Problem::CannotOpen, QStringLiteral("non è un file"));
    if (!readOnly && !QDir().mkpath(info.absolutePath()))
        return fail(Problem::CannotOpen,
                    QStringLiteral("impossibile creare la cartella \"%1\"").arg(nativePath(info.absolutePath())));

    m_db = std::make_unique<Connection>(m_path, readOnly);
    if (!m_db->db().open()) {
        const int code = primaryCode(m_db->db().lastError());
        m_db.reset();
        return failFromError(code, QString());
    }

    // The first statement is where SQLite finds a file that is not a database. Each
    // query is gone before a failure closes the connection.
    QVariantList version;
    QVariantList tables;
    if (const int code = firstColumn(m_db->db(), QStringLiteral("PRAGMA user_version"), &version))
        return failFromError(code, QString());
    if (const int code = firstColumn(m_db->db(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), &tables))
        return failFromError(code, QString());
    const int fileVersion = version.value(0).toInt();
    QStringList tableNames;
    for (const QVariant &name : std::as_const(tables))
        tableNames << name.toString();
    if (!versionFitsTables(fileVersion, tableNames))
        return failFromError(kCorrupt, QString());

    // Never write what a newer program laid out: read it as it is.
    if (fileVersion > kSchemaVersion && !readOnly)
        return open(Mode::ReadOnly);
    m_writable = !readOnly;

    // A file the user may not write is read as it is, and that is said now rather
    // than at the first exam, which would be lost. One that cannot even be laid out
    // has nothing to read.
    bool refused = false;
    if (m_writable) {
        const int code = writeRefusal(fileVersion);
        refused = code == kReadOnly || code == kPerm;
        if (refused && fileVersion < kSchemaVersion)
            return fail(Problem::CannotOpen, reasonText(code));
        // A lock held by another program passes; a record will meet it if it stays.
        if (!refused && code != 0 && code != kBusy && code != kLocked)
            return failFromError(code, QString());
        m_writable = !refused;
    }

    QVariantList check;
    if (const int code = firstColumn(m_db->db(), QStringLiteral("PRAGMA quick_check"), &check))
        return failFromError(code, QString());
    if (check.value(0).toString() != QLatin1String("ok"))
        return failFromError(kCorrupt, QString());

    if (m_writable) {
        QSqlQuery pragma(m_db->db());
        // WAL: a kill between two records leaves every finished one intact, and
        // readers (tavri-history) never block the program. NORMAL synchronisation
        // survives any crash of the program; only a power cut may lose the last
        // records, never the file.
        if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
            return failFromError(primaryCode(pragma.lastError()), QString());
        if (!pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
            return failFromError(primaryCode(pragma.lastError()), QString());
        if (fileVersion < kSchemaVersion && !migrate(fileVersion))
            return false;

        m_db->insertExam.emplace(m_db->db());
        m_db->insertExam->prepare(QStringLiteral(
            "INSERT INTO exams (taken_at, category, paper, seconds_used, errors, passed) VALUES (?, ?, ?, ?, ?, ?)"));
        m_db->insertAnswer.emplace(m_db->db());
        m_db->insertAnswer->prepare(QStringLiteral("INSERT INTO answers (answered_at, category, question_code, answer, mark,"
                                                   " exam_id, slot) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    } else if (fileVersion > kSchemaVersion) {
        fail(Problem::Newer);
    } else if (refused) {
        fail(Problem::NotWritable);
    }
    return true;
}

// Whether the file can take a write, tried on its version number inside a transaction
// that is rolled back: 0 when it can, else SQLite's code. Opening a file the user may
// only read succeeds, and so does a transaction; only a change is refused.
int SqliteResultsStore::writeRefusal(int fileVersion)
{
    QSqlQuery q(m_db->db());
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return primaryCode(q.lastError());
    const bool written = q.exec(QStringLiteral("PRAGMA user_version = %1").arg(fileVersion));
    const int code = written ? 0 : primaryCode(q.lastError());
    q.exec(QStringLiteral("ROLLBACK"));
    return code;
}

bool SqliteResultsStore::migrate(int fromVersion)
{
    const QVector<QStringList> &steps = migrations();
    for (int v = fromVersion; v < steps.size(); ++v) {
        const bool done = write([&] {
            QSqlQuery q(m_db->db());
            for (const QString &statement : steps.at(v)) {
                if (!q.exec(statement))
                    return q.lastError();
            }
            q.exec(QStringLiteral("PRAGMA user_version = %1").arg(v + 1));
            return q.lastError();
        });
        if (!done)
            return false;
    }
    return true;
}

void SqliteResultsStore::close()
{
    m_db.reset();
    m_writable = false;
}

// The file and its journal files go aside under the same new name: a journal left
// behind would be replayed into the next new file.
void SqliteResultsStore::moveAside()
{
    const QString stem = m_path + QStringLiteral(".guasto-") + QDate::currentDate().toString(Qt::ISODate);
    QString target = stem;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo::exists(target + QStringLiteral("-wal")); ++n)
        target = stem + QStringLiteral("-%1").arg(n);
    if (!QFile::rename(m_path, target))
        return;
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(m_path + suffix))
            QFile::rename(m_path + suffix, target + suffix);
    }
    m_movedAside = target;
}

// Runs work in one transaction; work returns its error, an invalid one when it
// succeeded. On any failure the transaction is rolled back and the problem recorded.
// BEGIN and COMMIT run as queries: QSqlDatabase's transaction() and commit() report a
// failure without SQLite's code, and a full disk at the commit would read as a folder
// that cannot be reached.
bool SqliteResultsStore::write(const std::function<QSqlError()> &work)
{
    if (!isWritable())
        return false;
    int failure = 0;
    {
        QSqlQuery control(m_db->db());
        QSqlError error;
        if (!control.exec(QStringLiteral("BEGIN"))) {
            error = control.lastError();
        } else {
            error = work();
            if (!error.isValid() && !control.exec(QStringLiteral("COMMIT")))
                error = control.lastError();
            // After some failures SQLite has rolled back already; then this one fails, harmlessly.
            if (error.isValid())
                control.exec(QStringLiteral("ROLLBACK"));
        }
        if (!error.isValid())
            return true;
        failure = primaryCode(error);
    }
    // The query is gone before a damaged file's connection is closed.
    return failFromError(failure, QString());
}

bool SqliteResultsStore::recordExam(const CorrectedExam &exam)
{
    return write([&] {
        QSqlQuery &e = *m_db->insertExam;
        const qint64 when = exam.when.toSecsSinceEpoch();
        e.bindValue(0, when);
        e.bindValue(1, exam.category);
        e.bindValue(2, paperCode(exam.kind));
        e.bindValue(3, exam.secondsUsed);
        e.bindValue(4, exam.errors);
        e.bindValue(5, exam.passed ? 1 : 0);
        if (!e.exec())
            return e.lastError();
        const QVariant examId = e.lastInsertId();
        e.finish();
        QSqlQuery &a = *m_db->insertAnswer;
        for (int slot = 0; slot < exam.statements.size(); ++slot) {
            const RecordedStatement &s = exam.statements.at(slot);
            a.bindValue(0, when);
            a.bindValue(1, exam.category);
            a.bindValue(2, s.questionCode);
            a.bindValue(3, s.answer == QLatin1Char(' ') ? QVariant() : QVariant(QString(s.answer)));
            a.bindValue(4, QString(s.mark));
            a.bindValue(5, examId);
            a.bindValue(6, slot);
            if (!a.exec())
                return a.lastError();
        }
        a.finish();
        return QSqlError();
    });
}

bool SqliteResultsStore::recordPracticeAnswer(const PracticeAnswer &answer)
{
    return write([&] {
        QSqlQuery &a = *m_db->insertAnswer;
        a.bindValue(0, answer.when.toSecsSinceEpoch());
        a.bindValue(1, answer.category);
        a.bindValue(2, answer.questionCode);
        a.bindValue(3, QString(answer.answer));
        a.bindValue(4, answer.right ? QStringLiteral("V") : QStringLiteral("R"));
        a.bindValue(5, QVariant());
        a.bindValue(6, QVariant());
        if (!a.exec())
            return a.lastError();
        a.finish();
        return QSqlError();
    });
}

// The file is data from outside: an exam is listed only when every value is one the
// program can have written (a known category with one of its papers, whole numbers,
// errors within a paper, seconds within the exam's time, a date of this era), so no
// screen ever draws or counts with an absurd one. The other rows are left out.
QVector<ExamEntry> SqliteResultsStore::exams(const QString &category, int limit) const
{
    QVector<ExamEntry> list;
    if (!isOpen())
        return list;
    QSqlQuery q(m_db->db());
    q.setForwardOnly(true);
    QString sql = QStringLiteral(
        "SELECT taken_at, paper, seconds_used, errors, passed FROM exams"
        " WHERE typeof(taken_at) = 'integer' AND taken_at BETWEEN 0 AND ?"
        " AND typeof(errors) = 'integer' AND errors BETWEEN 0 AND ?"
        " AND typeof(seconds_used) = 'integer' AND seconds_used >= 0"
        " AND passed IN (0, 1) AND typeof(passed) = 'integer'"
        " AND ((category = 'AB' AND paper IN ('AB', 'REV') AND seconds_used <= ?)"
        "  OR (category = 'AM' AND paper = 'AM' AND seconds_used <= ?))");
    if (!category.isEmpty())
        sql += QStringLiteral(" AND category = ?");
    sql += QStringLiteral(" ORDER BY id DESC");
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    q.prepare(sql);
    q.addBindValue(kLatestSecond);
    q.addBindValue(kPaperSlots);
    q.addBindValue(Category::ab().examSeconds);
    q.addBindValue(Category::am().examSeconds);
    if (!category.isEmpty())
        q.addBindValue(category);
    if (!q.exec())
        return list;
    while (q.next()) {
        ExamEntry entry;
        entry.when = QDateTime::fromSecsSinceEpoch(q.value(0).toLongLong());
        entry.kind = *paperFromCode(q.value(1).toString());
        entry.secondsUsed = q.value(2).toInt();
        entry.errors = q.value(3).toInt();
        entry.passed = q.value(4).toInt() != 0;
        list.append(entry);
    }
    std::reverse(list.begin(), list.end());
    return list;
}

QVector<ChapterAnswers> SqliteResultsStore::chapterAnswers(const QString &category) const
{
    QVector<ChapterAnswers> list;
    if (!isOpen())
        return list;
    QSqlQuery q(m_db->db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT substr(question_code, 1, 2), count(*), sum(mark <> 'V') FROM answers"
                             " WHERE category = ? AND mark IN ('V', 'R', 'B') GROUP BY 1 ORDER BY 1"));
    q.addBindValue(category);
    if (!q.exec())
        return list;
    while (q.next()) {
        bool ok = false;
        const int code = q.value(0).toString().toInt(&ok);
        if (ok)
            list.append({code, q.value(1).toInt(), q.value(2).toInt()});
    }
    return list;
}

QVector<Mistake> SqliteResultsStore::mistakes(const QString &category) const
{
    QVector<Mistake> list;
    if (!isOpen())
        return list;
    QSqlQuery q(m_db->db());
    q.setForwardOnly(true);
    // SQLite takes the bare column "mark" from the row that holds max(id): the
    // statement's latest answer.
    // Answers of an unknown category or with an unknown mark are left out.
    QString sql = QStringLiteral("SELECT category, question_code, mark, max(id) FROM answers"
                                 " WHERE category IN ('AB', 'AM') AND mark IN ('V', 'R', 'B')");
    if (!category.isEmpty())
        sql += QStringLiteral(" AND category = ?");
    sql += QStringLiteral(" GROUP BY category, question_code ORDER BY category, question_code");
    q.prepare(sql);
    if (!category.isEmpty())
        q.addBindValue(category);
    if (!q.exec())
        return list;
    while (q.next()) {
        if (q.value(2).toString() != QLatin1String("V"))
            list.append({q.value(0).toString(), q.value(1).toString()});
    }
    return list;
}

QString SqliteResultsStore::integrityCheck() const
{
    if (!isOpen())
        return QString();
    QSqlQuery q(m_db->db());
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
        return q.lastError().text();
    QStringList lines;
    while (q.next())
        lines << q.value(0).toString();
    return lines.join(QLatin1Char('\n'));
}

#include "results/SqliteConnection.h"

#include "platform/ProgramFolder.h"
#include "results/DamagedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <unistd.h>

using namespace sqlitestore;

QString SqliteResultsStore::userDatabasePath()
{
    const QString folder = userDataFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QString::fromLatin1(kResultsHistoryFile));
}

SqliteResultsStore::SqliteResultsStore(const QString &path) : m_path(path) {}

SqliteResultsStore::~SqliteResultsStore() = default;

namespace {

bool folderWritable(const QString &folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

} // namespace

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
        m_problemMessage = QStringLiteral("Lo storico dei risultati \"%1\" non si può scrivere: %2.")
                               .arg(file, detail.isEmpty() ? reasonText(kReadOnly) : detail);
        break;
    case Problem::NotRecorded:
        m_problemMessage = QStringLiteral("Scrittura nello storico dei risultati \"%1\" non riuscita: %2.").arg(file, detail);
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
        return fail(m_writing ? Problem::NotRecorded : Problem::CannotOpen, detail.isEmpty() ? reasonText(sqliteCode) : detail);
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

    // SQLite keeps a file's journal and shared memory beside it: in a folder the user
    // may not write, an existing history is read as it is, as a file the user may not
    // write is.
    const bool folderReadOnly = info.exists() && !folderWritable(info.absolutePath());
    if (folderReadOnly && !readOnly) {
        const bool opened = open(Mode::ReadOnly);
        m_mode = Mode::ReadWrite;
        if (opened && m_problem == Problem::None)
            fail(Problem::NotWritable, QStringLiteral("la sua cartella \"%1\" è di sola lettura").arg(nativePath(info.absolutePath())));
        return opened;
    }
    const bool immutable = folderReadOnly && !QFileInfo::exists(m_path + QStringLiteral("-shm"));
    m_db = std::make_unique<Connection>(m_path, readOnly, immutable);
    if (!m_db->db().open()) {
        const int code = primaryCode(m_db->db().lastError());
        m_db.reset();
        return failFromError(code, QString());
    }

    // The first statement is where SQLite finds a file that is not a database. Each
    // query is gone before a failure closes the connection.
    QVariantList version;
    QHash<QString, QStringList> columns;
    if (const int code = firstColumn(m_db->db(), QStringLiteral("PRAGMA user_version"), &version))
        return failFromError(code, QString());
    if (const int code = tableColumns(m_db->db(), &columns))
        return failFromError(code, QString());
    const int fileVersion = version.value(0).toInt();
    if (!versionFitsTables(fileVersion, columns))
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

void SqliteResultsStore::close()
{
    m_db.reset();
    m_writable = false;
}

void SqliteResultsStore::moveAside()
{
    m_movedAside = moveDamagedAside(m_path);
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

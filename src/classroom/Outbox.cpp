#include "classroom/OutboxFile.h"

#include "core/SystemError.h"
#include "platform/ProgramFolder.h"
#include "results/DamagedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

using namespace outboxfile;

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

namespace {

// The outbox holds session tokens and PIN verifiers: its folder is the user's alone
// (700) and the file, with SQLite's journal files beside it, readable by the user
// alone (600). SQLite gives the journal files the mode of the database file, which is
// made here before SQLite first opens it.
bool keepPrivate(const QFileInfo &info)
{
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!QFile::setPermissions(info.absolutePath(), owner | QFileDevice::ExeOwner))
        return false;
    QFile file(info.absoluteFilePath());
    if (!file.exists() && !file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString path = info.absoluteFilePath() + suffix;
        if (QFileInfo::exists(path) && !QFile::setPermissions(path, owner))
            return false;
    }
    return true;
}

} // namespace

bool Outbox::open()
{
    m_db.reset();
    m_problem.clear();
    m_movedAside.clear();
    if (m_path.isEmpty())
        return fail(QStringLiteral("conservare"), QStringLiteral("la cartella personale dell'utente non è nota"));
    const QFileInfo info(m_path);
    if (info.exists() && !info.isFile())
        return fail(QStringLiteral("conservare"), QStringLiteral("non è un file"));
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("conservare"), QStringLiteral("la cartella non si può creare"));
    if (!keepPrivate(info))
        return fail(QStringLiteral("conservare"), QStringLiteral("i permessi del file non si possono restringere al solo utente"));

    // A damaged file (a kill and a disk that overwrote its pages) would refuse every
    // new result: it goes aside, and the results start again in a new file.
    Opening opening = openFile();
    if (opening == Opening::Damaged) {
        m_movedAside = moveDamagedAside(m_path);
        if (m_movedAside.isEmpty())
            return fail(QStringLiteral("conservare"), QStringLiteral("il file è danneggiato e non si può spostare"));
        if (!keepPrivate(info))
            return fail(QStringLiteral("conservare"), QStringLiteral("i permessi del file non si possono restringere al solo utente"));
        opening = openFile();
        if (opening == Opening::Damaged)
            return fail(QStringLiteral("conservare"), QStringLiteral("il file è danneggiato"));
    }
    if (opening == Opening::Failed)
        return false;
    const qint64 cutoff = QDateTime::currentDateTimeUtc().addDays(-kKeepDeliveredDays).toMSecsSinceEpoch();
    write([&] {
        QSqlQuery prune(m_db->db());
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

QString Outbox::damageNotice() const
{
    if (m_movedAside.isEmpty())
        return QString();
    return QStringLiteral("Il file dei risultati da inviare al server della scuola \"%1\" era danneggiato: è stato spostato in"
                          " \"%2\" e ne è stato iniziato uno nuovo. I risultati che vi attendevano l'invio non sono"
                          " arrivati al server: avvisa l'istruttore.")
        .arg(QDir::toNativeSeparators(m_path), QDir::toNativeSeparators(m_movedAside));
}

// Opens the file and lays out a new one. Damaged: SQLite finds it no database, or not
// one whose pages hold together, or its tables are not those of an outbox; the
// connection is closed then.
Outbox::Opening Outbox::openFile()
{
    auto connection = std::make_unique<Connection>(m_path);
    QSqlDatabase db = connection->db();
    const auto failed = [&](const QSqlError &error) {
        if (isDamage(error))
            return Opening::Damaged;
        fail(QStringLiteral("conservare"), SystemError::explain(error.text()));
        return Opening::Failed;
    };
    if (!db.open())
        return failed(db.lastError());
    int version = 0;
    QStringList tables;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
            return failed(q.lastError());
        version = q.value(0).toInt();
        if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next())
            return failed(q.lastError());
        if (q.value(0).toString() != QLatin1String("ok"))
            return Opening::Damaged;
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
            return failed(q.lastError());
        while (q.next())
            tables << q.value(0).toString();
    }
    if (version > kSchemaVersion) {
        fail(QStringLiteral("conservare"), QStringLiteral("il file non è di questa versione di TAVRI"));
        return Opening::Failed;
    }
    if (version < 0 || (version == 0 && !tables.isEmpty()) || (version > 0 && !hasOutboxTables(tables)))
        return Opening::Damaged;
    // WAL: the program and the delivery thread never block each other's reads, and a
    // kill between two records leaves every committed one in place.
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
            return failed(q.lastError());
    }
    m_db = std::move(connection);
    if (version < kSchemaVersion) {
        const bool made = write([&] {
            QSqlQuery q(db);
            QStringList statements = version == 0 ? schema() : QStringList();
            for (int v = std::max(version, 1); v < kSchemaVersion; ++v)
                statements += upgrades().at(v - 1);
            for (const QString &statement : std::as_const(statements)) {
                if (!q.exec(statement))
                    return false;
            }
            return q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
        });
        if (!made) {
            m_db.reset();
            return Opening::Failed;
        }
    }
    return Opening::Opened;
}

// Runs work in one transaction; false (rolled back, with the problem) when work or the
// commit fails.
bool Outbox::write(const std::function<bool()> &work)
{
    if (!m_db)
        return false;
    QSqlDatabase db = m_db->db();
    if (!db.transaction())
        return fail(QStringLiteral("registrare"), SystemError::explain(db.lastError().text()));
    if (work() && db.commit())
        return true;
    const QString reason = db.lastError().isValid() ? SystemError::explain(db.lastError().text()) : QStringLiteral("scrittura non riuscita");
    db.rollback();
    return fail(QStringLiteral("registrare"), reason);
}

#include "classroom/OutboxFile.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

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

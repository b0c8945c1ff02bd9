#pragma once

// What the parts of the SQLite results store share: SQLite's result codes, the
// connection with its prepared statements, and the small helpers around Qt Sql.

#include "results/SqliteResultsStore.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <atomic>
#include <optional>

class QSqlError;

namespace sqlitestore {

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

// The statements that bring a file of each version up to the current one.
const QVector<QStringList> &migrations();
// Whether a file's version can be one this program wrote, with the tables (and their
// columns) that version has; columns: each table's column names.
bool versionFitsTables(int version, const QHash<QString, QStringList> &columns);
// Each table of the file with its column names: 0 when read, else SQLite's code.
int tableColumns(QSqlDatabase &db, QHash<QString, QStringList> *columns);

// SQLite's primary result code of a failed statement; -1 without one.
int primaryCode(const QSqlError &error);
// Runs a statement and keeps the first column of its rows: 0 when it ran, else
// SQLite's code (-1 without one).
int firstColumn(QSqlDatabase &db, const QString &sql, QVariantList *values);
QString nativePath(const QString &path);
// The Italian words for why a file could not be used.
QString reasonText(int code);

} // namespace sqlitestore

// One named Qt Sql connection and the statements the store prepares once.
class SqliteResultsStore::Connection
{
public:
    // immutable: the file is read as it is, without the shared-memory file beside it
    // that a folder nobody may write cannot hold.
    Connection(const QString &path, bool readOnly, bool immutable = false)
    {
        static std::atomic<int> serial{0};
        m_name = QStringLiteral("storico-%1").arg(serial++);
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(sqlitestore::kBusyTimeoutMs);
        if (immutable) {
            QUrl uri = QUrl::fromLocalFile(path);
            uri.setQuery(QStringLiteral("immutable=1"));
            m_db->setDatabaseName(uri.toString(QUrl::FullyEncoded));
            options += QStringLiteral(";QSQLITE_OPEN_URI");
        } else {
            m_db->setDatabaseName(path);
        }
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

#pragma once

// What the parts of the outbox share: its file's layout, the checks of its values, and
// the connection each Outbox holds.

#include "classroom/Outbox.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <QVector>
#include <atomic>

namespace outboxfile {

inline const char *const kOutboxFile = "aula.sqlite";

// The delivery thread marks records delivered in short transactions; a record waits
// for that rather than fail.
constexpr int kBusyTimeoutMs = 5000;

// The PIN's verifier: PBKDF2 with SHA-256, at a cost that a classroom PC checks in
// about a quarter of a second. Verifiers of an earlier, cheaper cost are not trusted:
// the candidate signs in once with the server and the verifier is made again.
constexpr int kPinIterations = 150000;
constexpr int kPinKeyBytes = 32;
constexpr int kPinSaltBytes = 16;

// The file's tables and indexes, as a new file is laid out; then what brings a file of
// version v to v + 1 (upgrades()[v - 1]).
const QStringList &schema();
const QVector<QStringList> &upgrades();

extern const char *const kRecordColumns;

// The tables every outbox of this program's version holds.
bool hasOutboxTables(const QStringList &tables);
// SQLite's "database disk image is malformed" or "file is not a database".
bool isDamage(const QSqlError &error);

bool validCategory(const QString &c);
bool validCode(const QString &code);
QByteArray pinKey(const QString &pin, const QByteArray &salt, int iterations);

} // namespace outboxfile

class Outbox::Connection
{
public:
    explicit Connection(const QString &path)
    {
        static std::atomic<int> serial{0};
        m_name = QStringLiteral("aula-%1").arg(serial++);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(outboxfile::kBusyTimeoutMs));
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

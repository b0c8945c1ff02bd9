#include "classroom/OutboxFile.h"

#include "core/Pbkdf2.h"

namespace outboxfile {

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

const QVector<QStringList> &upgrades()
{
    static const QVector<QStringList> steps = {
        {
            // The session token of the sign-in that recorded the result; none after a
            // sign-in without the server, until the candidate signs in with it again.
            QStringLiteral("ALTER TABLE records ADD COLUMN proof TEXT"),
            // Wrong PINs tried here while the server was out of reach.
            QStringLiteral("ALTER TABLE candidates ADD COLUMN failed_attempts INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("ALTER TABLE candidates ADD COLUMN locked_until INTEGER"),
        },
    };
    return steps;
}

const char *const kRecordColumns =
    "id, uuid, candidate_id, recorded_at, category, paper, seconds_used, errors, passed, question_code, answer, right, proof";

bool hasOutboxTables(const QStringList &tables)
{
    for (const char *table : {"records", "exam_statements", "candidates"}) {
        if (!tables.contains(QLatin1String(table)))
            return false;
    }
    return true;
}

bool isDamage(const QSqlError &error)
{
    constexpr int kCorrupt = 11;
    constexpr int kNotADb = 26;
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xFF;
    return ok && (code == kCorrupt || code == kNotADb);
}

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

} // namespace outboxfile

#include "results/SqliteConnection.h"

#include <QSqlError>

using namespace sqlitestore;

// The schema, one list of statements per version: migrations[v] brings a file of
// version v to version v + 1. Only ever append.
const QVector<QStringList> &sqlitestore::migrations()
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

// Whether a file's version can be one this program wrote, with the tables and columns
// that version has: a version below zero, or none (0) on a file that holds tables,
// comes of damage or of another program, and the migrations would run over it out of
// range or into tables already there; tables of the current version without its columns
// would take no record. A newer version is trusted to know its own tables.
bool sqlitestore::versionFitsTables(int version, const QHash<QString, QStringList> &columns)
{
    if (version < 0)
        return false;
    if (version == 0)
        return columns.isEmpty();
    if (version > SqliteResultsStore::kSchemaVersion)
        return true;
    static const QHash<QString, QStringList> current = {
        {QStringLiteral("exams"),
         {QStringLiteral("id"), QStringLiteral("taken_at"), QStringLiteral("category"), QStringLiteral("paper"),
          QStringLiteral("seconds_used"), QStringLiteral("errors"), QStringLiteral("passed")}},
        {QStringLiteral("answers"),
         {QStringLiteral("id"), QStringLiteral("answered_at"), QStringLiteral("category"), QStringLiteral("question_code"),
          QStringLiteral("answer"), QStringLiteral("mark"), QStringLiteral("exam_id"), QStringLiteral("slot")}},
    };
    for (auto table = current.begin(); table != current.end(); ++table) {
        if (!columns.contains(table.key()))
            return false;
        // An older version's tables are what its migrations left; only this one's are known.
        if (version < SqliteResultsStore::kSchemaVersion)
            continue;
        const QStringList &found = columns[table.key()];
        for (const QString &column : table.value()) {
            if (!found.contains(column))
                return false;
        }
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

/*
 * Small helpers the SQLite results store shares. Each query helper runs one statement on the given
 * connection and reports SQLite's primary result code, with 0 meaning success. reasonText turns
 * such a code into the Italian reason shown to the user.
 */
#include "results/SqliteConnection.h"

#include <QDir>
#include <QSqlError>

namespace sqlitestore {

int primaryCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // Extended result codes keep the primary code in the low byte, so masking with 0xFF maps, for
    // example, 266 to 10 (kIoErr).
    return ok ? code & 0xFF : -1;
}

int firstColumn(QSqlDatabase &db, const QString &sql, QVariantList *values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        return primaryCode(q.lastError());
    while (q.next())
        values->append(q.value(0));
    // An error while stepping through rows still counts as a failure, even though some values may
    // already have been appended.
    return q.lastError().isValid() ? primaryCode(q.lastError()) : 0;
}

int tableColumns(QSqlDatabase &db, QHash<QString, QStringList> *columns)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT m.name, c.name FROM sqlite_master AS m, pragma_table_info(m.name) AS c"
                               " WHERE m.type = 'table'")))
        return primaryCode(q.lastError());
    while (q.next())
        (*columns)[q.value(0).toString()].append(q.value(1).toString());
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
    // Any other code, including -1, is reported as a file or folder that cannot be reached.
    default:
        return QStringLiteral("il file o la sua cartella non sono accessibili");
    }
}

} // namespace sqlitestore

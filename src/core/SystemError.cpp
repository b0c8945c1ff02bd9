/*
 * Turns an error text from the file system or the database server into a Cause and an Italian
 * phrase for messages. causeOf() tries the server table first, and only for server errors, then
 * the file table. explain() gives the cause's phrase, or for an unknown cause the generic phrase
 * followed by the system's own text.
 */
#include "core/SystemError.h"

#include <QLatin1String>

namespace SystemError {

namespace {

// A substring to look for and the cause it stands for.
struct Pattern
{
    const char *text;
    Cause cause;
};

// Matched anywhere in the text, case-insensitively, first match wins. The file
// system's texts are those of strerror() in the C locale (Qt's error strings use it);
// libpq's are those of its connection failures.
const Pattern kServerPatterns[] = {
    {"definition of service", Cause::ServiceMissing},
    {"service file", Cause::ServiceMissing},
    {"Connection refused", Cause::ServerRefused},
    {"No such file or directory", Cause::ServerUnreachable}, // the server's socket is not there
    {"could not translate host name", Cause::ServerUnreachable},
    {"Name or service not known", Cause::ServerUnreachable},
    {"timeout expired", Cause::ServerUnreachable},
    {"timed out", Cause::ServerUnreachable},
    {"No route to host", Cause::ServerUnreachable},
    {"Network is unreachable", Cause::ServerUnreachable},
    {"server closed the connection", Cause::ServerUnreachable},
    {"password authentication failed", Cause::AccessRefused},
    {"no password supplied", Cause::AccessRefused},
    {"pg_hba.conf", Cause::AccessRefused},
    {"does not exist", Cause::AccessRefused}, // the role or the database
    {"Permission denied", Cause::Permission},
};

// Checked for every source, so a server error that names no server pattern can still be read as a
// disk or permission cause.
const Pattern kFilePatterns[] = {
    {"No space left on device", Cause::DiskFull},
    {"Disk quota exceeded", Cause::DiskFull},
    {"database or disk is full", Cause::DiskFull},
    {"Read-only file system", Cause::ReadOnly},
    {"attempt to write a readonly database", Cause::ReadOnly},
    {"No such file or directory", Cause::Missing},
    {"Not a directory", Cause::Missing},
    {"Permission denied", Cause::Permission},
    {"Operation not permitted", Cause::Permission},
    {"Access denied", Cause::Permission},
};

// The table's size comes in as a template parameter, so each table is walked without a separate
// count.
template <size_t N>
Cause match(const Pattern (&patterns)[N], const QString &text)
{
    for (const Pattern &p : patterns) {
        // A text holding several patterns takes the cause of the earliest one in the table:
        // "database or disk is full ... Permission denied" is DiskFull.
        if (text.contains(QLatin1String(p.text), Qt::CaseInsensitive))
            return p.cause;
    }
    return Cause::Unknown;
}

} // namespace

Cause causeOf(const QString &systemText, Source source)
{
    if (source == Source::Server) {
        const Cause cause = match(kServerPatterns, systemText);
        // Order decides meaning: "No such file or directory" is ServerUnreachable from the server
        // but Missing from the file system.
        if (cause != Cause::Unknown)
            return cause;
    }
    return match(kFilePatterns, systemText);
}

QString causeText(Cause cause)
{
    switch (cause) {
    case Cause::DiskFull:
        return QStringLiteral("il disco è pieno");
    case Cause::ReadOnly:
        return QStringLiteral("il disco è di sola lettura");
    case Cause::Missing:
        return QStringLiteral("il file o la cartella non esiste");
    case Cause::Permission:
        return QStringLiteral("permesso negato");
    case Cause::ServiceMissing:
        return QStringLiteral("il servizio non è definito nel file dei servizi di PostgreSQL (pg_service.conf)");
    case Cause::ServerRefused:
        return QStringLiteral("il server rifiuta il collegamento (nessun server in ascolto a quell'indirizzo)");
    case Cause::ServerUnreachable:
        return QStringLiteral("il server non si raggiunge");
    case Cause::AccessRefused:
        return QStringLiteral("il server non accetta l'utente, la password o il database indicati");
    case Cause::Unknown:
        break;
    }
    // Unknown, or any value the switch does not name, ends in the generic phrase.
    return QStringLiteral("errore del sistema");
}

QString notARegularFile()
{
    return QStringLiteral("non è un file normale; si scrive solo su un file normale o con un nome nuovo");
}

QString explain(const QString &systemText, Source source)
{
    const Cause cause = causeOf(systemText, source);
    if (cause != Cause::Unknown)
        return causeText(cause);
    // simplified() folds line breaks and runs of spaces, so "bad\n  thing" is added as "errore del
    // sistema: bad thing"; an empty or blank text gives the phrase alone.
    const QString detail = systemText.simplified();
    return detail.isEmpty() ? causeText(cause) : causeText(cause) + QStringLiteral(": ") + detail;
}

} // namespace SystemError

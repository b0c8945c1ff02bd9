#pragma once

#include <QString>

// The operating system, Qt's file classes and libpq explain a failure in English
// ("No space left on device", "Connection refused"). A message of this program says
// the cause in Italian instead; only a cause it does not know keeps the system's own
// words, as a detail after a colon.
namespace SystemError {

enum class Cause {
    Unknown,
    DiskFull,
    ReadOnly,
    Missing,           // a file or folder that is not there
    Permission,
    ServiceMissing,    // a service that libpq's connection service file does not define
    ServerRefused,     // nothing listens where the server should be
    ServerUnreachable, // no answer, no route, a host name that does not resolve
    AccessRefused,     // the server refuses the user or the password
};

// Where the text comes from: a file's "No such file or directory" is a missing file,
// libpq's is a server whose socket is not there.
enum class Source { File, Server };

Cause causeOf(const QString &systemText, Source source = Source::File);

// The cause in Italian, lower case, without a final full stop ("il disco è pieno").
// An unknown cause gives "errore del sistema: " and the system's text on one line.
QString explain(const QString &systemText, Source source = Source::File);
QString causeText(Cause cause);

// Why an output that is there but is not a regular file (a FIFO, a device, a folder, a
// link to nothing) is not written.
QString notARegularFile();

} // namespace SystemError

#pragma once

#include <QString>
#include <QStringList>

// The program's text files: Windows-1252, lines ended by CR LF.
namespace TextFile {

// Reads a whole file as text. Fails with an Italian message naming the file when it is
// missing, not a regular file (a FIFO, a device, a folder: never waited on), unreadable
// or larger than maxBytes (checked before anything is read).
bool read(const QString &path, qint64 maxBytes, QString *text, QString *error);

// The lines of a text split at CR LF; a final CR LF ends the last line rather than
// starting an empty one.
QStringList lines(const QString &text);

// Writes each line followed by CR LF, atomically: on failure the file keeps its earlier
// content and *error holds an Italian message naming the file. A character that
// Windows-1252 cannot hold fails the write, naming the 1-based line.
bool write(const QString &path, const QStringList &lines, QString *error);

} // namespace TextFile

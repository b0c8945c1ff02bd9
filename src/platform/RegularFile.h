#pragma once

class QFile;
class QString;

// Opening for reading a file that a user, a school or another program may have put in
// place. Only a regular file is opened, after following links: a FIFO would hold the
// open until some writer came, a device can be read without end or change state on
// opening, and a folder reads nothing. The kind is checked before the open and again
// on what was opened, so a file swapped in between is caught too.
namespace RegularFile {

enum class Opened {
    Yes,
    Missing, // no such file, or a link whose target has gone
    Refused, // not a regular file, or one that may not be read
};

// Opens file, whose name is set, read-only.
Opened open(QFile &file);

// Whether a file may be written at path: a new name, or a regular file after following
// links. A FIFO or a device in its place would be replaced by the new file (or, as
// root, a device of the system), a link to nothing would be written through.
bool isNewOrRegular(const QString &path);

} // namespace RegularFile

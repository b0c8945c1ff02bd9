#pragma once

#include <QString>
#include <QVector>

class QIODevice;

// The index of the figure archive "TAVRI.IMG", shared by its reader and its writer:
// one 8-byte entry per figure number n at byte 8 * n, the record offset and the record
// length, both signed 32-bit little-endian; offset 0 means the archive has no figure n.
// Each record is the picture data followed by a storage flag and a key byte.
namespace FigureArchive {

constexpr qint64 kEntrySize = 8;

// Figure numbers are 16-bit wherever the program holds them; 0 means "no figure".
constexpr int kMaxFigureNumber = 32767;

struct IndexEntry
{
    int figure = 0;
    qint32 offset = 0;
    qint32 length = 0;
    int flag = -1; // the record's storage flag byte, -1 when the record lies outside the file
};

// The entry of figure n from its eight bytes.
IndexEntry parseEntry(int figure, const char *bytes);

// True when the entry names a record that lies wholly inside a file of fileSize bytes
// and is long enough for its flag and key: only then may the record be read.
bool recordInside(const IndexEntry &entry, qint64 fileSize);

// The present figures of an archive, in number order, as "tavri-img list" shows them.
// The index is taken to end where the first record begins. Fails with an Italian
// message naming the file (name) when it cannot be read or is not an archive.
bool readIndex(QIODevice &archive, const QString &name, QVector<IndexEntry> *entries, QString *error);
bool readIndex(const QString &path, QVector<IndexEntry> *entries, QString *error);

} // namespace FigureArchive

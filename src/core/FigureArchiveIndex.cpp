/*
 * Reads the figure archive's index for tools that list it. readIndex walks the 8-byte entries from
 * the start of the file, turning each into an IndexEntry with parseEntry, and stops where the
 * lowest record offset seen so far begins. It then reads the storage flag of each present figure,
 * touching a record only when recordInside accepts it. The path overload only opens the file as a
 * regular file and hands it to the device overload, which makes every check and fills *entries
 * only on success.
 */
#include "core/FigureArchiveIndex.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace FigureArchive {

IndexEntry parseEntry(int figure, const char *bytes)
{
    IndexEntry e;
    e.figure = figure;
    // The offset is in bytes 0 to 3 and the length in bytes 4 to 7; qFromLittleEndian reads them
    // the same way on any host, and bytes must point at eight readable bytes.
    e.offset = qFromLittleEndian<qint32>(bytes);
    e.length = qFromLittleEndian<qint32>(bytes + 4);
    return e;
}

bool recordInside(const IndexEntry &entry, qint64 fileSize)
{
    // The sum is taken in 64 bits, so an offset and a length near the qint32 maximum cannot
    // overflow: offset 10 with length 6 fits a file of 16 bytes but not one of 15.
    return entry.offset > 0 && entry.length >= 2 && qint64(entry.offset) + entry.length <= fileSize;
}

bool readIndex(QIODevice &archive, const QString &name, QVector<IndexEntry> *entries, QString *error)
{
    const qint64 fileSize = archive.size();
    QVector<IndexEntry> found;
    qint64 indexEnd = fileSize;
    // indexEnd shrinks to the lowest offset met so far, so the walk stops at the first record:
    // with the lowest present record at byte 40, entries 0 to 4 are read and n = 5 is not.
    for (qint64 n = 0; (n + 1) * kEntrySize <= indexEnd && n <= kMaxFigureNumber; ++n) {
        char bytes[kEntrySize];
        if (!archive.seek(n * kEntrySize) || archive.read(bytes, kEntrySize) != kEntrySize) {
            *error = QStringLiteral("Errore di lettura nell'archivio \"%1\".").arg(name);
            return false;
        }
        const IndexEntry e = parseEntry(int(n), bytes);
        if (e.offset == 0)
            continue;
        // Only the offset is checked here; an entry whose length runs past the file is still
        // listed, with its flag left at -1 below.
        if (e.offset < 0 || e.offset >= fileSize) {
            *error = QStringLiteral("L'archivio \"%1\" non è valido: la voce della figura %2 "
                                    "indica la posizione %3, fuori dal file.")
                         .arg(name)
                         .arg(n)
                         .arg(e.offset);
            return false;
        }
        // An offset before the end of its own entry would make bytes of the index part of a
        // record.
        if (e.offset < (n + 1) * kEntrySize) {
            *error = QStringLiteral("L'archivio \"%1\" non è valido: la voce della figura %2 "
                                    "punta all'interno dell'indice.")
                         .arg(name)
                         .arg(n);
            return false;
        }
        indexEnd = qMin(indexEnd, qint64(e.offset));
        found.append(e);
    }
    if (found.isEmpty()) {
        *error = QStringLiteral("L'archivio \"%1\" non contiene figure.").arg(name);
        return false;
    }
    for (IndexEntry &e : found) {
        char flag = 0;
        // The flag is the second-to-last byte of the record; it is read only when recordInside
        // holds, so the seek stays inside the file.
        if (recordInside(e, fileSize) && archive.seek(qint64(e.offset) + e.length - 2) && archive.getChar(&flag))
            e.flag = quint8(flag);
    }
    *entries = found;
    return true;
}

bool readIndex(const QString &path, QVector<IndexEntry> *entries, QString *error)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (RegularFile::open(file) != RegularFile::Opened::Yes) {
        *error = QStringLiteral("Impossibile leggere l'archivio \"%1\".").arg(name);
        return false;
    }
    return readIndex(file, name, entries, error);
}

} // namespace FigureArchive

/*
 * Builds the figure archive from a folder of numbered pictures and writes it. readFolder checks
 * every file and reads it into a map keyed by figure number. encode lays out an index sized to the
 * highest number, followed by one encodeRecord output per figure using the key from keyFor. write
 * stores the result through QSaveFile, and buildFromFolder chains readFolder and write, stopping
 * at the first failure with *error set.
 */
#include "core/FigureArchiveWriter.h"

#include "core/SystemError.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QtEndian>

#include <limits>

namespace FigureArchive {

namespace {

// "12" from "012.png"; an empty string when the name does not start with a number
// followed by the end or a dot.
QString numberPart(const QString &fileName)
{
    // Everything before the first dot is the stem: "012.png" gives "012", while "12a.png" fails
    // the digit test and ".png" has an empty stem, so both give an empty string.
    const QString stem = fileName.section(QLatin1Char('.'), 0, 0);
    for (const QChar c : stem) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    }
    return stem;
}

} // namespace

// Figure 1 gives 1 + 128 % 255 = 129 and figure 2 gives 1 + 225 = 226; the remainder is 0 to 254,
// so the key is 1 to 255.
quint8 keyFor(int figure)
{
    // Spread over 1..255 so that neighbouring figures get unrelated keys.
    return quint8(1 + (quint32(figure) * 97u + 31u) % 255u);
}

QByteArray encodeRecord(const QByteArray &picture, Storage storage, quint8 key)
{
    QByteArray record = picture;
    // XOR with the same byte is its own inverse, so a reader undoes it with the key stored at the
    // record's end.
    if (storage == Storage::Scrambled) {
        const char k = char(key);
        for (char &c : record)
            c ^= k;
    }
    record.append(char(quint8(storage)));
    // A plain record stores key 0, so every record ends in exactly these two bytes and is picture
    // size + 2 long.
    record.append(char(storage == Storage::Scrambled ? key : 0));
    return record;
}

bool encode(const QMap<int, QByteArray> &figures, Storage storage, QByteArray *archive, QString *error)
{
    if (figures.isEmpty()) {
        *error = QStringLiteral("Non c'è nessuna figura da mettere nell'archivio.");
        return false;
    }
    const int first = figures.firstKey();
    const int last = figures.lastKey();
    if (first < 1 || last > kMaxFigureNumber) {
        *error = QStringLiteral("Il numero di figura %1 non è valido: i numeri vanno da 1 a %2.")
                     .arg(first < 1 ? first : last)
                     .arg(kMaxFigureNumber);
        return false;
    }

    // The index covers numbers 0 to last; entry 0 and every number without a figure stay all zero,
    // that is offset 0, which means no figure.
    const qint64 indexSize = (qint64(last) + 1) * kEntrySize;
    qint64 total = indexSize;
    for (const QByteArray &picture : figures)
        total += picture.size() + 2;
    // Every offset and length is written as a qint32, so checking the whole size first guarantees
    // that the casts below never wrap.
    if (total > std::numeric_limits<qint32>::max()) {
        *error = QStringLiteral("Le figure sono troppo grandi per un archivio: %1 byte, il massimo è %2.")
                     .arg(total)
                     .arg(std::numeric_limits<qint32>::max());
        return false;
    }

    QByteArray index(indexSize, '\0');
    QByteArray records;
    records.reserve(total - indexSize);
    for (auto it = figures.cbegin(); it != figures.cend(); ++it) {
        const QByteArray record = encodeRecord(it.value(), storage, keyFor(it.key()));
        char *entry = index.data() + qint64(it.key()) * kEntrySize;
        // QMap runs in key order, so records follow number order: with {1: 10 bytes, 3: 5 bytes},
        // indexSize is 32, figure 1 is at 32 with length 12, figure 3 is at 44 with length 7, and
        // the archive has 51 bytes.
        qToLittleEndian(qint32(indexSize + records.size()), entry);
        qToLittleEndian(qint32(record.size()), entry + 4);
        records += record;
    }
    *archive = index + records;
    return true;
}

bool write(const QString &path, const QMap<int, QByteArray> &figures, Storage storage, QString *error)
{
    QByteArray bytes;
    if (!encode(figures, storage, &bytes, error))
        return false;
    // Checked before QSaveFile, so a path that exists as something other than a regular file is
    // refused rather than replaced.
    if (!RegularFile::isNewOrRegular(path)) {
        *error = QStringLiteral("Impossibile scrivere l'archivio \"%1\": %2.").arg(path, SystemError::notARegularFile());
        return false;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and only commit puts it in place, so a failed write
    // leaves any earlier archive as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("Impossibile scrivere l'archivio \"%1\": %2.").arg(path, SystemError::explain(file.errorString()));
        return false;
    }
    return true;
}

bool readFolder(const QString &folder, QMap<int, QByteArray> *figures, QString *error)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        *error = QStringLiteral("La cartella \"%1\" non esiste.").arg(folder);
        return false;
    }
    QMap<int, QString> fileOf;
    QMap<int, QByteArray> read;
    // Hidden files are included, so every file in the folder must be a numbered picture; in name
    // order, the message for two files with one number names the earlier file first.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        const QString number = numberPart(name);
        if (number.isEmpty()) {
            *error = QStringLiteral("Il nome del file \"%1\" non è un numero di figura.").arg(name);
            return false;
        }
        bool ok = false;
        // A stem longer than nine digits is not converted and counts as out of range, so
        // toLongLong cannot overflow; "0007" gives 7.
        const qlonglong value = number.size() <= 9 ? number.toLongLong(&ok) : 0;
        if (!ok || value < 1 || value > kMaxFigureNumber) {
            *error = QStringLiteral("Il file \"%1\" ha un numero di figura fuori dai limiti: "
                                    "i numeri vanno da 1 a %2.")
                         .arg(name)
                         .arg(kMaxFigureNumber);
            return false;
        }
        const int figure = int(value);
        if (fileOf.contains(figure)) {
            *error = QStringLiteral("I file \"%1\" e \"%2\" hanno lo stesso numero di figura %3.")
                         .arg(fileOf.value(figure), name)
                         .arg(figure);
            return false;
        }
        QFile file(dir.filePath(name));
        if (RegularFile::open(file) != RegularFile::Opened::Yes) {
            *error = QStringLiteral("Impossibile leggere il file \"%1\".").arg(name);
            return false;
        }
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            *error = QStringLiteral("Errore di lettura nel file \"%1\".").arg(name);
            return false;
        }
        // The picture is decoded only to prove it readable; the bytes kept are the file's own.
        if (QImage::fromData(bytes).isNull()) {
            *error = QStringLiteral("Il file \"%1\" non è un'immagine leggibile.").arg(name);
            return false;
        }
        fileOf.insert(figure, name);
        read.insert(figure, bytes);
    }
    if (read.isEmpty()) {
        *error = QStringLiteral("La cartella \"%1\" non contiene figure.").arg(folder);
        return false;
    }
    *figures = read;
    return true;
}

bool buildFromFolder(const QString &folder, const QString &path, Storage storage, QString *error)
{
    QMap<int, QByteArray> figures;
    // && skips write when readFolder fails, so nothing is written.
    return readFolder(folder, &figures, error) && write(path, figures, storage, error);
}

} // namespace FigureArchive

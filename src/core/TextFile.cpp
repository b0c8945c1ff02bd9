/*
 * Reads and writes the program's Windows-1252 text files. read opens through RegularFile, checks
 * the size, then reads and decodes; lines splits the decoded text. write encodes every line in
 * memory before opening anything, then saves through QSaveFile so that a failure leaves the old
 * file in place.
 */
#include "core/TextFile.h"

#include "core/SystemError.h"

#include "platform/Cp1252.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace TextFile {

bool read(const QString &path, qint64 maxBytes, QString *text, QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    switch (RegularFile::open(file)) {
    case RegularFile::Opened::Yes:
        break;
    case RegularFile::Opened::Missing:
        *error = QStringLiteral("Il file \"%1\" non è stato trovato.").arg(shown);
        return false;
    case RegularFile::Opened::Refused:
        *error = QStringLiteral("Il file \"%1\" non si può leggere.").arg(shown);
        return false;
    }
    if (file.size() > maxBytes) {
        *error = QStringLiteral("Il file \"%1\" è troppo grande: %2 byte, il massimo è %3.")
                     .arg(shown)
                     .arg(file.size())
                     .arg(maxBytes);
        return false;
    }
    // Asking for one byte more than the limit catches a file that grew after the size check: with
    // maxBytes 100, a file that is now 150 bytes returns 101 bytes here and the read fails.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > maxBytes) {
        *error = QStringLiteral("Errore di lettura nel file \"%1\".").arg(shown);
        return false;
    }
    *text = Cp1252::decode(bytes);
    return true;
}

QStringList lines(const QString &text)
{
    // "a\r\nb\r\n" splits into "a", "b" and "", and the trailing empty element is dropped. An
    // empty text gives one empty line. A lone CR or LF stays inside its line.
    QStringList result = text.split(QLatin1String("\r\n"));
    if (text.endsWith(QLatin1String("\r\n")))
        result.removeLast();
    return result;
}

bool write(const QString &path, const QStringList &lines, QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    QByteArray bytes;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray encoded;
        qsizetype bad = 0;
        // A failing line stops everything before the file is opened, so the disk is never touched.
        // bad is the index within that line of the first character Windows-1252 cannot hold.
        if (!Cp1252::encode(lines[n], &encoded, &bad)) {
            *error = QStringLiteral("Impossibile scrivere il file \"%1\": il carattere \"%2\" della riga %3 non si "
                                    "può scrivere in Windows-1252.")
                         .arg(shown, lines[n].mid(bad, 1))
                         .arg(n + 1);
            return false;
        }
        bytes += encoded;
        bytes += "\r\n";
    }
    QSaveFile file(path);
    // A short write fails the test before commit, and QSaveFile then discards its temporary file.
    // Only commit replaces the target.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("Impossibile scrivere il file \"%1\": %2.").arg(shown, SystemError::explain(file.errorString()));
        return false;
    }
    return true;
}

} // namespace TextFile

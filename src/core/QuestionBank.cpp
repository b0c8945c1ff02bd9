/*
 * Holds the question bank as one Windows-1252 byte buffer with a list of record starts, and reads
 * and writes the bank file. Text from the file goes through load, then scramble to undo the XOR,
 * then bankFromText, which splits on CR LF without copying; records become QString only when asked
 * for. encode and write take the opposite path: records are checked, encoded, joined with CR LF
 * and scrambled, then saved through QSaveFile. m_starts always has one entry more than there are
 * records, the last one two bytes past the last record's end, so recordBytes treats every record
 * the same way.
 */
#include "core/QuestionBank.h"

#include "core/SystemError.h"

#include "platform/Cp1252.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

namespace {

// Where the first CR LF at or after from begins, or end when there is none before end.
qsizetype findCrLf(const char *data, qsizetype from, qsizetype end)
{
    while (from < end) {
        // memchr finds each CR quickly; a CR not followed by LF stays inside the record, and the
        // search resumes after it.
        const void *cr = std::memchr(data + from, '\r', size_t(end - from));
        if (!cr)
            return end;
        const qsizetype at = static_cast<const char *>(cr) - data;
        // at + 1 < end keeps a CR that is the last byte from being paired with a byte beyond end.
        if (at + 1 < end && data[at + 1] == '\n')
            return at;
        from = at + 1;
    }
    return end;
}

} // namespace

QuestionBank::QuestionBank(const QStringList &records)
{
    m_starts.reserve(records.size() + 1);
    for (const QString &record : records) {
        m_starts.append(m_text.size());
        QString text = record;
        QByteArray bytes;
        qsizetype bad = 0;
        // Each character that Windows-1252 cannot hold becomes "?", one at a time, until the whole
        // record encodes; the record is kept rather than refused.
        while (!Cp1252::encode(text, &bytes, &bad))
            text[bad] = u'?';
        // Every record, the last included, ends with CR LF, so the closing start equals
        // m_text.size().
        m_text.append(bytes).append("\r\n");
    }
    m_starts.append(m_text.size());
}

QByteArrayView QuestionBank::recordBytes(int index) const
{
    const qsizetype start = m_starts.at(index);
    // A record runs from its start to two bytes before the next start, leaving out its CR LF: with
    // starts 0, 4 and 8, record 0 is bytes 0 to 2 and record 1 is bytes 4 to 6.
    return QByteArrayView(m_text).sliced(start, m_starts.at(index + 1) - 2 - start);
}

QString QuestionBank::record(int index) const
{
    const QByteArrayView bytes = recordBytes(index);
    // Windows-1252 maps each byte to one UTF-16 unit, so the string has exactly the byte count.
    QString text(bytes.size(), Qt::Uninitialized);
    Cp1252::decodeInto(bytes.data(), bytes.size(), text.data());
    return text;
}

QStringList QuestionBank::records() const
{
    QStringList list;
    list.reserve(lastIndex() + 1);
    for (int i = 0; i <= lastIndex(); ++i)
        list.append(record(i));
    return list;
}

QuestionBank bankFromText(QByteArray plainBytes)
{
    const char *data = plainBytes.constData();
    qsizetype end = plainBytes.size();
    // A final CR LF closes the last record rather than starting an empty one; a text without it
    // keeps every line.
    if (end >= 2 && data[end - 2] == '\r' && data[end - 1] == '\n')
        end -= 2;
    QuestionBank bank;
    qsizetype start = 0;
    for (;;) {
        bank.m_starts.append(start);
        const qsizetype stop = findCrLf(data, start, end);
        // For "ab\r\ncd\r\n" (8 bytes), end is 6, the loop records starts 0 and 4, and 8 is
        // appended below.
        if (stop >= end)
            break;
        start = stop + 2;
    }
    // The buffer has no CR LF after its last record, so the closing start is placed two bytes past
    // end as if it had one; those bytes are never read. An empty text gives starts 0 and 2, one
    // empty record.
    bank.m_starts.append(end + 2);
    plainBytes.truncate(end);
    // The buffer is moved in rather than copied, so the file's bytes become the bank's storage.
    bank.m_text = std::move(plainBytes);
    return bank;
}

namespace BankFile {

void scramble(QByteArray &bytes)
{
    // The key repeats every 256 bytes: whole blocks are XORed with one 256-byte key by a
    // loop of fixed length, which the compiler turns into vector instructions.
    static constexpr struct Key
    {
        unsigned char byte[256] = {};
        constexpr Key()
        {
            // byte[k] is k, so byte i of the data is XORed with i mod 256 (byte 300 with 44);
            // doing it twice restores the original, which is why load and encode share this
            // function.
            for (int k = 0; k < 256; ++k)
                byte[k] = static_cast<unsigned char>(k);
        }
    } key;
    auto *data = reinterpret_cast<unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    // Whole 256-byte blocks come first, then the tail, where i & 0xFF gives the same key byte as i
    // mod 256.
    for (; i + 256 <= size; i += 256) {
        for (int k = 0; k < 256; ++k)
            data[i + k] ^= key.byte[k];
    }
    for (; i < size; ++i)
        data[i] ^= key.byte[i & 0xFF];
}

bool load(const QString &path, QuestionBank *bank, QString *error)
{
    const QString name = QFileInfo(path).fileName();
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    switch (RegularFile::open(file)) {
    case RegularFile::Opened::Yes:
        break;
    case RegularFile::Opened::Missing:
        *error = QStringLiteral("Il file delle domande \"%1\" non è stato trovato.\n%2").arg(name, shown);
        return false;
    case RegularFile::Opened::Refused:
        *error = QStringLiteral("Il file delle domande \"%1\" non si può leggere.\n%2").arg(name, shown);
        return false;
    }
    // The size is checked before reading, so an oversized file is never loaded.
    if (file.size() > kMaxBankBytes) {
        *error = QStringLiteral("Il file delle domande \"%1\" è troppo grande per essere un archivio di domande: "
                                "%2 MB, il massimo è %3 MB.\n%4")
                     .arg(name)
                     .arg(file.size() / (1024 * 1024))
                     .arg(kMaxBankBytes / (1024 * 1024))
                     .arg(shown);
        return false;
    }
    // readAll() sets aside the size of the file; read(kMaxBankBytes + 1) would set aside
    // that whole maximum first.
    QByteArray bytes = file.readAll();
    // The size actually read is checked again, since a file that grew after the first check would
    // give more than it reported.
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxBankBytes) {
        *error = QStringLiteral("Errore di lettura nel file delle domande \"%1\".\n%2").arg(name, shown);
        return false;
    }
    if (bytes.isEmpty()) {
        *error = QStringLiteral("Il file delle domande \"%1\" è vuoto.\n%2").arg(name, shown);
        return false;
    }
    scramble(bytes);
    QuestionBank records = bankFromText(std::move(bytes));
    // The line limit can only be checked after splitting, since it depends on the number of CR LF
    // pairs.
    if (records.lastIndex() + 1 > kMaxBankLines) {
        *error = QStringLiteral("Il file delle domande \"%1\" ha %2 righe: il massimo è %3.\n%4")
                     .arg(name)
                     .arg(records.lastIndex() + 1)
                     .arg(kMaxBankLines)
                     .arg(shown);
        return false;
    }
    *bank = std::move(records);
    return true;
}

bool encode(const QStringList &records, QByteArray *scrambled, QString *error)
{
    if (records.size() > kMaxBankLines) {
        *error = QStringLiteral("Le righe sono %1: un file delle domande ne può avere al massimo %2.")
                     .arg(records.size())
                     .arg(kMaxBankLines);
        return false;
    }
    QByteArray bytes;
    for (qsizetype line = 0; line < records.size(); ++line) {
        const QString &record = records[line];
        // Only CR LF is refused, since that is what bankFromText splits on; a lone CR or LF stays
        // inside the record.
        if (record.contains(QLatin1String("\r\n"))) {
            *error = QStringLiteral("Riga %1: contiene un a capo (CR LF), che la dividerebbe in due righe.")
                         .arg(line + 1);
            return false;
        }
        QByteArray encoded;
        qsizetype bad = 0;
        // Unlike the constructor, which turns such characters into "?", this refuses the record
        // and names the first character that cannot be encoded with its code, for example U+03A9.
        if (!Cp1252::encode(record, &encoded, &bad)) {
            *error = QStringLiteral("Riga %1: il carattere \"%2\" (U+%3) non si può scrivere in Windows-1252.")
                         .arg(line + 1)
                         .arg(record.at(bad))
                         .arg(record.at(bad).unicode(), 4, 16, QLatin1Char('0'));
            return false;
        }
        bytes += encoded;
        // Every record, the last included, gets a CR LF; bankFromText drops the final one when
        // reading.
        bytes += "\r\n";
    }
    scramble(bytes);
    *scrambled = bytes;
    return true;
}

bool write(const QString &path, const QStringList &records, QString *error)
{
    QByteArray bytes;
    if (!encode(records, &bytes, error))
        return false;
    // Checked before QSaveFile, so a path that exists as something other than a regular file is
    // refused rather than replaced.
    if (!RegularFile::isNewOrRegular(path)) {
        *error = QStringLiteral("Impossibile scrivere il file \"%1\": %2.").arg(QDir::toNativeSeparators(path), SystemError::notARegularFile());
        return false;
    }
    QSaveFile file(path);
    // The old file is replaced only when commit succeeds.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("Impossibile scrivere il file \"%1\": %2.")
                     .arg(QDir::toNativeSeparators(path), SystemError::explain(file.errorString()));
        return false;
    }
    return true;
}

} // namespace BankFile

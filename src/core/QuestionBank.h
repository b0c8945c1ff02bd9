#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// One category's statements, one record per line of the bank file; index 0 is the
// file's first line and never a statement. Read-only once loaded.
//
// The records are kept as the file holds them, in Windows-1252 one after the other,
// with where each begins, and decoded when one is asked for: a bank of thousands of
// lines is two blocks of memory, half the size of its text in a QString, made and freed
// at once.
class QuestionBank
{
public:
    QuestionBank() = default;
    // Records as a bank file holds them; a character Windows-1252 has no byte for reads
    // back as "?".
    explicit QuestionBank(const QStringList &records);

    // The record at index, which the bank must contain (index 0 included).
    QString record(int index) const;
    // The record as the file holds it, in Windows-1252, valid as long as the bank is:
    // what a scan that only compares bytes reads without decoding.
    QByteArrayView recordBytes(int index) const;
    // The record at index, or an empty record when the bank has no statement there.
    QString recordOrEmpty(int index) const { return contains(index) ? record(index) : QString(); }
    int lastIndex() const { return m_starts.isEmpty() ? -1 : int(m_starts.size()) - 2; }
    bool contains(int index) const { return index >= 1 && index <= lastIndex(); }
    QStringList records() const;

private:
    friend QuestionBank bankFromText(QByteArray plainBytes);

    // The records in Windows-1252, each followed by CR LF but the last.
    QByteArray m_text;
    // Where each record begins in m_text, and after the last one where a next one would
    // begin after a CR LF.
    QList<qsizetype> m_starts;
};

// Bank indices are 16-bit wherever they are held, so a bank has at most this many lines.
constexpr int kMaxBankLines = 32767;
// No bank comes near this size (32767 records of three-language text stay far below);
// a larger file is refused before it is read.
constexpr qint64 kMaxBankBytes = 64 * 1024 * 1024;

// Descrambled bytes to records: Windows-1252, one final CR LF dropped, split at CR LF.
QuestionBank bankFromText(QByteArray plainBytes);

namespace BankFile {

// The scrambling is its own inverse: byte i is XORed with i mod 256.
void scramble(QByteArray &bytes);

// Reads and descrambles a bank file. On failure returns false with an Italian
// message naming the file in *error.
bool load(const QString &path, QuestionBank *bank, QString *error);

// Records joined by CR LF with a final CR LF, Windows-1252, scrambled. Fails with an
// Italian message naming the 1-based line when a record could not be read back as it
// is: a character the code page cannot hold, or a CR LF inside the record.
bool encode(const QStringList &records, QByteArray *scrambled, QString *error);

// Writes a bank file atomically; nothing is written on failure.
bool write(const QString &path, const QStringList &records, QString *error);

} // namespace BankFile

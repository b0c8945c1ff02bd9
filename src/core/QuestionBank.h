#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One category's statements, one record per line of the bank file; index 0 is the
// file's first line and never a statement. Read-only once loaded.
class QuestionBank
{
public:
    QuestionBank() = default;
    explicit QuestionBank(QStringList records) : m_records(std::move(records)) {}

    const QString &record(int index) const { return m_records.at(index); }
    // The record at index, or an empty record when the bank has no statement there.
    QString recordOrEmpty(int index) const { return contains(index) ? m_records.at(index) : QString(); }
    int lastIndex() const { return int(m_records.size()) - 1; }
    bool contains(int index) const { return index >= 1 && index < m_records.size(); }
    const QStringList &records() const { return m_records; }

private:
    QStringList m_records;
};

// Bank indices are 16-bit wherever they are held, so a bank has at most this many lines.
constexpr int kMaxBankLines = 32767;
// No bank comes near this size (32767 records of three-language text stay far below);
// a larger file is refused before it is read.
constexpr qint64 kMaxBankBytes = 64 * 1024 * 1024;

namespace BankFile {

// The scrambling is its own inverse: byte i is XORed with i mod 256.
void scramble(QByteArray &bytes);

// Descrambled bytes to records: Windows-1252, one final CR LF dropped, split at CR LF.
QStringList recordsFromText(const QByteArray &plainBytes);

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

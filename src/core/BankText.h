#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The readable form of a bank that "tavri-bank" prints and reads back: UTF-8, one
// record a line, record 0 included. Both directions are lossless: a record that a line
// cannot hold is refused rather than changed.
namespace BankText {

// The records as UTF-8 lines, each ended by LF. Fails with an Italian message naming
// the 1-based line of a record that holds a CR or an LF.
bool toUtf8Lines(const QStringList &records, QByteArray *text, QString *error);

// Records from UTF-8 lines ended by LF or CR LF (the last line may lack its end); one
// byte order mark at the very start, as some editors write, is not part of the text.
// Fails with an Italian message naming the 1-based line when the text is not UTF-8 or a
// line holds a CR that does not end it.
bool fromUtf8Lines(const QByteArray &text, QStringList *records, QString *error);

} // namespace BankText

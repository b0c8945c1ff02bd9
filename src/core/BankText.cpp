#include "core/BankText.h"

#include <QStringDecoder>

namespace BankText {

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

} // namespace

bool toUtf8Lines(const QStringList &records, QByteArray *text, QString *error)
{
    QByteArray out;
    // A reader drops one byte order mark at the start of the text, as editors write
    // one; a first record that itself begins with one keeps it behind an extra mark.
    if (!records.isEmpty() && records.first().startsWith(QChar(0xFEFF)))
        out += kByteOrderMark;
    for (qsizetype line = 0; line < records.size(); ++line) {
        const QString &record = records[line];
        if (record.contains(QLatin1Char('\r')) || record.contains(QLatin1Char('\n'))) {
            *error = QStringLiteral("la riga %1 contiene un carattere di a capo (CR o LF) che nel testo la "
                                    "dividerebbe: il file non si può convertire senza cambiarlo.")
                         .arg(line + 1);
            return false;
        }
        out += record.toUtf8();
        out += '\n';
    }
    *text = out;
    return true;
}

bool fromUtf8Lines(const QByteArray &text, QStringList *records, QString *error)
{
    QList<QByteArray> lines = (text.startsWith(kByteOrderMark) ? text.mid(3) : text).split('\n');
    // The text ends with a line end after its last record.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QStringList result;
    result.reserve(lines.size());
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray &line = lines[n];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.contains('\r')) {
            *error = QStringLiteral("la riga %1 contiene un carattere CR isolato.").arg(n + 1);
            return false;
        }
        // Inside the text a byte order mark is a character like any other: by default
        // the decoder would drop one at the start of every line, changing the record.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString record = utf8.decode(line);
        if (utf8.hasError()) {
            *error = QStringLiteral("la riga %1 non è un testo UTF-8 valido.").arg(n + 1);
            return false;
        }
        result.append(std::move(record));
    }
    *records = result;
    return true;
}

} // namespace BankText

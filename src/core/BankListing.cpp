/*
 * Turns a question bank into an HTML table, one row per record from index 1 up, and writes it out
 * as a text file; every piece of bank text passes through escaped() before it goes into the
 * markup.
 */
#include "core/BankListing.h"

#include "core/QuestionBank.h"
#include "core/QuestionRecord.h"
#include "core/TextFile.h"

namespace BankListing {

namespace {

// Writes <, > and & as entities and every UTF-16 unit above 0x7E as a decimal reference, so the
// page itself is plain ASCII: "Città" becomes "Citt&#224;".
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c.unicode() > 0x7E)
            out += QStringLiteral("&#%1;").arg(c.unicode());
        else
            out += c;
    }
    return out;
}

} // namespace

QStringList lines(const QuestionBank &bank, int languageIndex)
{
    QStringList page;
    // Room for three opening lines, the closing line and three lines per record; qMax keeps the
    // reserve from going negative.
    page.reserve(5 + 3 * qMax(0, bank.lastIndex()));
    page << QStringLiteral("<html><body><div align=center>")
         << QStringLiteral("<table border=0 bordercolor=#000000 style=\"border-collapse: collapse\">")
         << QStringLiteral("<font size=2>");
    for (int index = 1; index <= bank.lastIndex(); ++index) {
        const QString &record = bank.record(index);
        const QuestionRecord fields(record);
        // A record with no correct answer gives a null QChar, which is shown as an empty cell.
        const QChar answer = fields.correctAnswer();
        page << QStringLiteral("<tr>")
             << QStringLiteral("\t<td width=100 valign=top>%1</td>\t<td width=20 valign=top>%2</td>\t<td>%3</td>")
                    .arg(escaped(record.left(12)), escaped(answer.isNull() ? QString() : QString(answer)),
                         escaped(fields.text(languageIndex)))
             << QStringLiteral("</tr>");
    }
    page << QStringLiteral("</table></div></body></html>");
    return page;
}

bool write(const QString &path, const QuestionBank &bank, int languageIndex, QString *error)
{
    return TextFile::write(path, lines(bank, languageIndex), error);
}

} // namespace BankListing

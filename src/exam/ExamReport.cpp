/*
 * Builds the printed report of a corrected review and writes it to a folder as an HTML page plus
 * one GIF file per statement with a figure. write() makes the folder, empties it, and writes the
 * figure bytes of each slot that figureSlots() finds. It then passes the slots it wrote to
 * pageLines(), which lays out the statement table and the figure table from the review's session
 * and marks. The page links the figures by the same IMGnn.GIF names that figureFileName() gives
 * the files, so the two must stay in step.
 */
#include "exam/ExamReport.h"

#include "core/FigureArchive.h"
#include "core/SystemError.h"
#include "core/QuestionRecord.h"
#include "core/TempFolder.h"
#include "core/TextFile.h"
#include "exam/ExamDraw.h"
#include "exam/ExamSession.h"
#include "exam/ReviewState.h"

#include <QDir>
#include <QFile>

namespace {

const QString kTable = QStringLiteral(R"(<table border="1" bordercolor="#000000" style="border-collapse: collapse">)");
const QString kCell = QStringLiteral("\t<td><p align=center><font size=1>");

// Statement texts and codes are shown as written: the characters HTML reads as markup
// are written as entities.
QString escaped(const QString &text)
{
    // Only the three characters that start markup or an entity are replaced, so "a<b & c" becomes
    // "a&lt;b &amp; c". Every other character passes unchanged.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

} // namespace

ExamReport::ExamReport(const ReviewState &review, int languageIndex, const QDateTime &printedAt)
    : m_review(review), m_languageIndex(languageIndex), m_printedAt(printedAt)
{
}

QString ExamReport::figureFileName(int slot)
{
    // Width 2 is a minimum with zero padding, so slot 0 gives "IMG00.GIF". The number is the
    // zero-based slot, not the printed statement number.
    return QStringLiteral("IMG%1.GIF").arg(slot, 2, 10, QLatin1Char('0'));
}

QVector<int> ExamReport::figureSlots() const
{
    QVector<int> withFigure;
    for (int k = 0; k < kPaperSlots; ++k) {
        if (QuestionRecord(m_review.session().record(k)).figureNumber() != 0)
            withFigure << k;
    }
    return withFigure;
}

QStringList ExamReport::pageLines(const QVector<int> &slotsWithFigureFile) const
{
    const ExamSession &session = m_review.session();
    QStringList page{QStringLiteral("<html>"), QStringLiteral("<head>"), QStringLiteral("</head>"),
                     QStringLiteral(R"(<body><div align="center">)"), QStringLiteral("<font size=1>"), kTable};
    for (int k = 0; k < kPaperSlots; ++k) {
        const QuestionRecord record(session.record(k));
        // Only a "V" mark counts as right; any other mark puts "E" in the last column. In the
        // answer column, anything but "V" prints "F".
        const bool right = m_review.mark(k) == QLatin1Char('V');
        page << QStringLiteral("<tr>")
             << QStringLiteral("\t<td><p align=center><font size=1><b>%1</b></td>").arg(k + 1)
             << QStringLiteral("\t<td width=40><p align=center><font size=1>%1</td>").arg(escaped(record.questionCode()))
             << QStringLiteral("\t<td><font size=1>%1</td>").arg(escaped(record.text(m_languageIndex)))
             << QStringLiteral("\t<td><p align=center><font size=1><b>%1</b></td>")
                    .arg(session.answer(k) == QLatin1Char('V') ? QLatin1Char('V') : QLatin1Char('F'))
             << kCell + (right ? QStringLiteral("&nbsp;") : QStringLiteral("E")) + QStringLiteral("</td>")
             << QStringLiteral("</tr>");
    }
    page << QStringLiteral("</table>") << QStringLiteral("<br>") << kTable;

    // cells counts the figures in the open row. A row is opened before its first figure and closed
    // after the ninth.
    int cells = 0;
    for (int k = 0; k < kPaperSlots; ++k) {
        if (!slotsWithFigureFile.contains(k))
            continue;
        if (cells == 0)
            page << QStringLiteral("<tr>");
        // The caption is the printed number k + 1, but the source is the zero-based slot: slot 6
        // shows "7" beside IMG06.GIF, the name figureFileName(6) gives its file.
        page << QStringLiteral("<td width=80 align=center><font size=1>%1<img border=0 width=80 src=IMG%2.GIF></td>")
                    .arg(k + 1)
                    .arg(k, 2, 10, QLatin1Char('0'));
        if (++cells == kFiguresPerRow) {
            page << QStringLiteral("</tr>");
            cells = 0;
        }
    }
    // A last, partly filled row is padded to nine cells: 11 figures give a full row, then 2
    // figures and 7 empty cells. With no figures, the second table has no rows.
    if (cells != 0) {
        for (; cells < kFiguresPerRow; ++cells)
            page << QStringLiteral("<td width=80 align=center></td>");
        page << QStringLiteral("</tr>");
    }

    page << QStringLiteral("</table>") << QStringLiteral("</div>")
         << QStringLiteral("Printed by TAVRI - Mardel snc - %1").arg(m_printedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")))
         << QStringLiteral("</body></html>");
    return page;
}

QString ExamReport::write(const QString &folder, QString *error) const
{
    const QDir dir(folder);
    // mkpath(".") creates the folder and any missing parents, and succeeds when it exists already.
    if (!dir.mkpath(QStringLiteral("."))) {
        *error = QStringLiteral("Impossibile creare la cartella \"%1\".").arg(QDir::toNativeSeparators(folder));
        return QString();
    }
    emptyTempFolder(folder);

    QVector<int> written;
    for (const int k : figureSlots()) {
        const QString path = dir.filePath(figureFileName(k));
        QFile file(path);
        const QByteArray bytes = LoadFigureBytes(QuestionRecord(m_review.session().record(k)).figureNumber(), false);
        // A failed open, a short write or a failed flush stops the report with the path and the
        // system's reason. Files written before stay in the folder, and no page is written.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
            *error = QStringLiteral("Impossibile scrivere il file \"%1\": %2.")
                         .arg(QDir::toNativeSeparators(path), SystemError::explain(file.errorString()));
            return QString();
        }
        written << k;
    }

    const QString page = dir.filePath(QStringLiteral("STAMPA.HTM"));
    // Only slots whose figure file was written get a cell. A failure of TextFile::write leaves its
    // message in *error.
    if (!TextFile::write(page, pageLines(written), error))
        return QString();
    return page;
}

/*
 * Checks the printable exam page that ExamReport writes into a TMP folder. Each test builds a
 * corrected exam on the test bank with its figures stored in a scrambled archive in the program
 * folder. The written page is decoded and compared line by line against a layout built here.
 * Report keeps folder, category, session and review together, since the review wraps the session
 * and the report reads the review. Other tests check which figure files land beside the page, that
 * a second print empties the folder first, and that a blocked folder yields an empty path plus an
 * error message.
 */
#include "ExamBank.h"

#include "core/FigureArchive.h"
#include "core/FigureArchiveWriter.h"
#include "exam/ExamReport.h"
#include "exam/ReviewState.h"
#include "platform/Cp1252.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QtTest>

namespace {

// Fixed time used both for the correction and for the print, so the footer line of every page is
// predictable.
const QDateTime kPrinted(QDate(2026, 3, 2), QTime(9, 30, 0));
// Opening tag shared by the statement table and the figure table; it is compared verbatim, so any
// change in its attributes breaks every layout check.
const QString kTable = QStringLiteral("<table border=\"1\" bordercolor=\"#000000\" style=\"border-collapse: collapse\">");

// Only plain files, sorted by name, so expected lists must follow name order.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A corrected exam on the test bank in a program folder that holds the figure archive.
struct Report
{
    TestFolder folder;
    // Declared before session and review, which are built from it in the initialiser list in
    // declaration order.
    Category category;
    ExamSession session;
    ReviewState review;

    // figures maps a statement number to a figure number, and texts replaces statement texts;
    // answers become the session's answers before the review corrects it.
    Report(const QMap<int, int> &figures, const QMap<int, QString> &texts, const QString &answers)
        : category(examCategory(figures, texts)), session(category, PaperKind::AM, paperInOrder()), review(session)
    {
        QMap<int, QByteArray> archive;
        // Each figure gets its own 8x6 PNG whose hue comes from its number, e.g. figure 101 gives
        // 101*7 % 360 = 347, so archived figures differ in content.
        for (const int figure : figures)
            archive.insert(figure, pngPicture(8, 6, QColor::fromHsv(figure * 7 % 360, 200, 200)));
        QString error;
        // An exam without figures leaves the program folder with no archive file at all.
        if (!archive.isEmpty())
            QVERIFY2(FigureArchive::write(folder.file(QStringLiteral("TAVRI.IMG")), archive,
                                          FigureArchive::Storage::Scrambled, &error),
                     qPrintable(error));
        session.replace(paperInOrder(), answers);
        // The correction moves errors to the front of the paper before any report reads it.
        review.correct(kPrinted);
    }

    QString write()
    {
        QString error;
        // Writes into the program folder's TMP; the result is the page's path, or empty on
        // failure, in which case the error is logged so a failing comparison shows why.
        const QString page = ExamReport(review, 0, kPrinted).write(folder.file(QStringLiteral("TMP")), &error);
        if (page.isEmpty())
            qWarning("%s", qPrintable(error));
        return page;
    }
    QString tmp(const QString &name) const { return folder.file(QStringLiteral("TMP/") + name); }
};

// One statement row as seven lines: number, code, text, answer shown, and "E" for an error or a
// non-breaking space otherwise.
QStringList statementRow(int number, const QString &code, const QString &text, QChar answer, bool error)
{
    return {QStringLiteral("<tr>"),
            QStringLiteral("\t<td><p align=center><font size=1><b>%1</b></td>").arg(number),
            QStringLiteral("\t<td width=40><p align=center><font size=1>%1</td>").arg(code),
            QStringLiteral("\t<td><font size=1>%1</td>").arg(text),
            QStringLiteral("\t<td><p align=center><font size=1><b>%1</b></td>").arg(answer),
            QStringLiteral("\t<td><p align=center><font size=1>%1</td>").arg(error ? QStringLiteral("E") : QStringLiteral("&nbsp;")),
            QStringLiteral("</tr>")};
}

// The cell shows the statement's position (slot + 1) and points at the GIF named by the two-digit
// slot, e.g. slot 7 gives label 8 and IMG07.GIF.
QString figureCell(int number, int slot)
{
    return QStringLiteral("<td width=80 align=center><font size=1>%1<img border=0 width=80 src=IMG%2.GIF></td>")
        .arg(number)
        .arg(slot, 2, 10, QLatin1Char('0'));
}

// The opposite answer letter, used to expect a wrong answer.
QChar flipped(QChar answer)
{
    return answer == QLatin1Char('V') ? QLatin1Char('F') : QLatin1Char('V');
}

} // namespace

// QTest runs each private slot; a _data slot feeds rows to the slot of the same name.
class TestExamReport : public QObject
{
    Q_OBJECT

private slots:
    void pageMatchesTheLayoutLineByLine();
    void examWithoutFiguresHasAnEmptyFigureTable();
    void printingAgainStartsFromAnEmptyFolder();
    void unwritableFolderIsReported_data();
    void unwritableFolderIsReported();
};

// Statement 3 answered wrong and statement 6 left blank, ten statements with figures:
// the errors come first, numbered 1 and 2; the blank one shows its right answer and
// "E"; the figure table has a full row of nine and a row of one padded to nine.
void TestExamReport::pageMatchesTheLayoutLineByLine()
{
    // Statement 3 gets figure 101, statement 6 figure 102, and so on to statement 29 with figure
    // 110.
    const QList<int> withFigure{3, 6, 8, 11, 14, 17, 20, 23, 26, 29};
    QMap<int, int> figures;
    for (int i = 0; i < withFigure.size(); ++i)
        figures.insert(withFigure.at(i), 101 + i);
    // Markup characters and accented letters in statement 1 test both HTML escaping and the
    // single-byte encoding of the page.
    const QString tricky = QStringLiteral("Con <stop> & curva > 90° è così");
    // Slots are zero-based: slot 2 is statement 3 and slot 5 is statement 6.
    Report r(figures, {{1, tricky}}, answersFor({2}, {5}));
    // A file that is not a picture, placed in the override folder under figure 101's name;
    // IMG00.GIF is still expected to hold the archive's bytes.
    QFile::copy(QFINDTESTDATA("tst_examreport.cpp"), r.folder.file(QStringLiteral("IMG/101.png")));
    const QString page = r.write();
    // write returns the path of the page itself.
    QCOMPARE(page, r.tmp(QStringLiteral("STAMPA.HTM")));

    // The paper in its corrected order: 3, 6, then the others in their order.
    QList<int> order{3, 6};
    for (int n = 1; n <= 30; ++n) {
        if (n != 3 && n != 6)
            order << n;
    }
    QStringList expected{QStringLiteral("<html>"), QStringLiteral("<head>"), QStringLiteral("</head>"),
                         QStringLiteral("<body><div align=\"center\">"), QStringLiteral("<font size=1>"), kTable};
    // Row 1 shows the wrong answer given, row 2 (left blank) shows the right answer, and row 3 is
    // statement 1 with its text escaped.
    expected << statementRow(1, QStringLiteral("01003 01"), QStringLiteral("Affermazione 3"), flipped(kExamRights.at(2)), true)
             << statementRow(2, QStringLiteral("01006 01"), QStringLiteral("Affermazione 6"), kExamRights.at(5), true)
             << statementRow(3, QStringLiteral("01001 01"), QStringLiteral("Con &lt;stop&gt; &amp; curva &gt; 90° è così"),
                             kExamRights.at(0), false);
    // The remaining 27 rows take order[3..29], keep their right answers and carry no mark.
    for (int k = 3; k < 30; ++k) {
        const int n = order.at(k);
        expected << statementRow(k + 1, QStringLiteral("01%1 01").arg(n, 3, 10, QLatin1Char('0')),
                                 QStringLiteral("Affermazione %1").arg(n), kExamRights.at(n - 1), false);
    }
    expected << QStringLiteral("</table>") << QStringLiteral("<br>") << kTable << QStringLiteral("<tr>");
    // Positions in the corrected order of statements with figures: statement 8 sits at index 7
    // because 3 and 6 moved ahead of it, statement 11 at 10, and so on; these nine fill the first
    // row.
    const int figureSlots[] = {0, 1, 7, 10, 13, 16, 19, 22, 25};
    for (int slot : figureSlots)
        expected << figureCell(slot + 1, slot);
    // The tenth figure, statement 29 at index 28, opens a second row padded with eight empty
    // cells.
    expected << QStringLiteral("</tr>") << QStringLiteral("<tr>") << figureCell(29, 28);
    for (int i = 0; i < 8; ++i)
        expected << QStringLiteral("<td width=80 align=center></td>");
    expected << QStringLiteral("</tr>") << QStringLiteral("</table>") << QStringLiteral("</div>")
             << QStringLiteral("Printed by TAVRI - Mardel snc - 02/03/2026 09:30") << QStringLiteral("</body></html>");

    const QByteArray bytes = fileContent(page);
    // The page ends with CR LF after the closing tags.
    QVERIFY(bytes.endsWith("</body></html>\r\n"));
    // The accented text must be stored one byte per character, not as multi-byte UTF-8.
    QVERIFY(bytes.contains("90\xb0 \xe8 cos\xec"));
    // No blank lines, and every LF belongs to a CR LF pair.
    QVERIFY(!bytes.contains("\n\n") && bytes.count('\n') == bytes.count("\r\n"));
    const QStringList lines = Cp1252::decode(bytes).split(QStringLiteral("\r\n"));
    // Splitting after the final CR LF leaves one trailing empty string, hence the +1.
    QCOMPARE(lines.size(), expected.size() + 1);
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(lines.at(i) == expected.at(i), qPrintable(QStringLiteral("line %1: %2").arg(i + 1).arg(lines.at(i))));

    // One figure file per statement with a figure, holding the archive's bytes even
    // where the override folder has a replacement.
    QStringList names;
    // Nine files for the first row's slots, then slot 28 and the page, in the name order filesIn
    // gives.
    for (int slot : figureSlots)
        names << ExamReport::figureFileName(slot);
    names << QStringLiteral("IMG28.GIF") << QStringLiteral("STAMPA.HTM");
    QCOMPARE(filesIn(r.folder.file(QStringLiteral("TMP"))), names);
    const QString archive = r.folder.file(QStringLiteral("TAVRI.IMG"));
    // Slot 0 is statement 3 with figure 101 and slot 28 is statement 29 with figure 110; both come
    // from the archive, not from the override file.
    QCOMPARE(fileContent(r.tmp(QStringLiteral("IMG00.GIF"))), LoadFigureBytesFromArchive(archive, 101));
    QCOMPARE(fileContent(r.tmp(QStringLiteral("IMG28.GIF"))), LoadFigureBytesFromArchive(archive, 110));
    // A middle slot's file must decode as a picture.
    QVERIFY(!PictureFromBytes(fileContent(r.tmp(QStringLiteral("IMG07.GIF")))).isNull());
}

void TestExamReport::examWithoutFiguresHasAnEmptyFigureTable()
{
    Report r({}, {}, answersFor({}));
    const QStringList lines = Cp1252::decode(fileContent(r.write())).split(QStringLiteral("\r\n"));
    // The figure table follows the first <br> on the page.
    const int br = int(lines.indexOf(QStringLiteral("<br>")));
    // With no figures the figure table closes at once with no rows; the footer is checked only by
    // its start.
    QCOMPARE(lines.mid(br, 5), (QStringList{QStringLiteral("<br>"), kTable, QStringLiteral("</table>"),
                                            QStringLiteral("</div>"), lines.at(br + 4)}));
    QVERIFY(lines.at(br + 4).startsWith(QStringLiteral("Printed by TAVRI - Mardel snc")));
    // Without errors the paper keeps its order and every mark is blank.
    QCOMPARE(lines.at(6 + 2), QStringLiteral("\t<td width=40><p align=center><font size=1>01001 01</td>"));
    // One blank mark cell per statement, 30 in all.
    QCOMPARE(lines.count(QStringLiteral("\t<td><p align=center><font size=1>&nbsp;</td>")), 30);
    // No figure files are written.
    QCOMPARE(filesIn(r.folder.file(QStringLiteral("TMP"))), QStringList{QStringLiteral("STAMPA.HTM")});
}

void TestExamReport::printingAgainStartsFromAnEmptyFolder()
{
    // Statement 5 has figure 40 and there are no errors, so it stays at slot 4 and gives
    // IMG04.GIF.
    Report first({{5, 40}}, {}, answersFor({}));
    QVERIFY(!first.write().isEmpty());
    first.folder.writeBytes(QStringLiteral("TMP/resto.txt"), "left over");
    QCOMPARE(filesIn(first.folder.file(QStringLiteral("TMP"))),
             (QStringList{QStringLiteral("IMG04.GIF"), QStringLiteral("STAMPA.HTM"), QStringLiteral("resto.txt")}));

    // The same program folder, another exam: its figure is in slot 0 after the correction.
    Category second = examCategory({{9, 40}});
    ExamSession session(second, PaperKind::AM, paperInOrder());
    session.replace(paperInOrder(), answersFor({8}));
    ReviewState review(session);
    review.correct(kPrinted);
    QString error;
    QVERIFY(!ExamReport(review, 0, kPrinted).write(first.folder.file(QStringLiteral("TMP")), &error).isEmpty());
    // IMG04.GIF and the left-over file are gone, so the folder is emptied before the new page and
    // figures are written.
    QCOMPARE(filesIn(first.folder.file(QStringLiteral("TMP"))),
             (QStringList{QStringLiteral("IMG00.GIF"), QStringLiteral("STAMPA.HTM")}));
    QVERIFY(fileContent(first.tmp(QStringLiteral("STAMPA.HTM"))).contains("<td><font size=1>Affermazione 9</td>\r\n"));
}

void TestExamReport::unwritableFolderIsReported_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("named");
    // A file named TMP stands where the folder should be.
    QTest::newRow("TMP is a file") << QStringLiteral("TMP") << QStringLiteral("TMP");
    // A file inside TMP/STAMPA.HTM turns the page's name into a folder.
    QTest::newRow("the page's name is a folder") << QStringLiteral("TMP/STAMPA.HTM/x") << QStringLiteral("STAMPA.HTM");
}

void TestExamReport::unwritableFolderIsReported()
{
    QFETCH(QString, blocker);
    QFETCH(QString, named);
    Report r({}, {}, answersFor({}));
    r.folder.writeBytes(blocker, "in the way");
    QString error;
    // On failure write returns an empty string instead of a path.
    QCOMPARE(ExamReport(r.review, 0, kPrinted).write(r.folder.file(QStringLiteral("TMP")), &error), QString());
    // The message begins with "Impossibile" and names the entry in the way.
    QVERIFY2(error.startsWith(QStringLiteral("Impossibile")) && error.contains(named), qPrintable(error));
}

QTEST_MAIN(TestExamReport)
#include "tst_examreport.moc"

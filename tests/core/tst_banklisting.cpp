/*
 * Tests BankListing, which lays a QuestionBank out as an HTML page with one table row per
 * statement: the code and figure numbers, the answer letter, and the text in the chosen language.
 * lines() returns the page as strings. There are three opening lines, then <tr>, the row and </tr>
 * for each record, then one closing line, so record i sits at index 4 + 3 * i. Texts fall back to
 * Italian where a language is missing and are escaped into entities. write() puts the same lines
 * in a file with CRLF endings and names the file when it fails.
 */
#include "core/BankListing.h"
#include "core/QuestionBank.h"

#include "TestFolder.h"

#include <QtTest>

class TestBankListing : public QObject
{
    Q_OBJECT

private slots:
    void pageLines();
    void textsInTheChosenLanguage_data();
    void textsInTheChosenLanguage();
    void textsAreEscaped_data();
    void textsAreEscaped();
    void writtenAsWindowsText();
    void missingFolderIsNamed();
};

namespace {

// An unreadable file gives an empty array, so a missing file compares as empty rather than failing
// here.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The table row of a statement, as the page lists it.
QString rowOf(const QString &codeAndFigure, const QString &answer, const QString &text)
{
    // QString::arg with several arguments fills the placeholders in one pass, so a "%1" inside a
    // text stays literal, as the markup row relies on.
    return QStringLiteral("\t<td width=100 valign=top>%1</td>\t<td width=20 valign=top>%2</td>\t<td>%3</td>")
        .arg(codeAndFigure, answer, text);
}

// This record is listed as "11001 01 027": the second and third numbers are zero-padded to two and
// three digits.
const QString kTrilingual = makeRecord(QStringLiteral("11001"), 1, 27, QLatin1Char('V'),
                                       QStringLiteral("Il semaforo\tLe feu\tDie Ampel"));
const QString kItalianOnly = makeRecord(QStringLiteral("11001"), 2, 0, QLatin1Char('F'), QStringLiteral("La strada"));
const QString kWithFrench = makeRecord(QStringLiteral("11002"), 1, 3, QLatin1Char('V'), QStringLiteral("Il casco\tLe casque"));

} // namespace

void TestBankListing::pageLines()
{
    const QuestionBank bank({QStringLiteral("riga 0, mai elencata"), kTrilingual, kItalianOnly});
    const QStringList expected{
        QStringLiteral("<html><body><div align=center>"),
        QStringLiteral("<table border=0 bordercolor=#000000 style=\"border-collapse: collapse\">"),
        QStringLiteral("<font size=2>"),
        QStringLiteral("<tr>"),
        rowOf(QStringLiteral("11001 01 027"), QStringLiteral("V"), QStringLiteral("Il semaforo")),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr>"),
        rowOf(QStringLiteral("11001 02 000"), QStringLiteral("F"), QStringLiteral("La strada")),
        QStringLiteral("</tr>"),
        QStringLiteral("</table></div></body></html>"),
    };
    QCOMPARE(BankListing::lines(bank, 0), expected);
}

void TestBankListing::textsInTheChosenLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");
    // Language 0 is the first text of a record, 1 the second and 2 the third. The Italian-only
    // record, and the record without German, fall back to Italian where the language is missing.
    QTest::newRow("Italian") << 0 << QStringList{"Il semaforo", "La strada", "Il casco"};
    QTest::newRow("French, Italian where missing") << 1 << QStringList{"Le feu", "La strada", "Le casque"};
    QTest::newRow("German, Italian where missing") << 2 << QStringList{"Die Ampel", "La strada", "Il casco"};
}

void TestBankListing::textsInTheChosenLanguage()
{
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    const QStringList page = BankListing::lines(QuestionBank({QString(), kTrilingual, kItalianOnly, kWithFrench}), language);
    // 3 opening lines, 3 lines for each of 3 records, and 1 closing line make 13.
    QCOMPARE(page.size(), 3 + 3 * 3 + 1);
    for (int i = 0; i < texts.size(); ++i) {
        const QString &line = page.at(4 + 3 * i);
        QVERIFY2(line.endsWith(QStringLiteral("<td>") + texts[i] + QStringLiteral("</td>")), qPrintable(line));
    }
}

void TestBankListing::textsAreEscaped_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("row");
    QTest::newRow("markup") << makeRecord(QStringLiteral("11001"), 1, 0, QLatin1Char('V'),
                                          QStringLiteral("Se <b> è & non > 50%1"))
                            << rowOf(QStringLiteral("11001 01 000"), QStringLiteral("V"),
                                     QStringLiteral("Se &lt;b&gt; &#232; &amp; non &gt; 50%1"));
    QTest::newRow("letters and signs of the code page")
        << makeRecord(QStringLiteral("11001"), 1, 0, QLatin1Char('F'), QStringLiteral("Perché «così» costa 5 €"))
        << rowOf(QStringLiteral("11001 01 000"), QStringLiteral("F"),
                 QStringLiteral("Perch&#233; &#171;cos&#236;&#187; costa 5 &#8364;"));
    // A record too short to split keeps all of its text, escaped, in the first cell and leaves the
    // other two cells empty.
    QTest::newRow("short record") << QStringLiteral("11<1") << rowOf(QStringLiteral("11&lt;1"), QString(), QString());
}

void TestBankListing::textsAreEscaped()
{
    QFETCH(QString, record);
    QFETCH(QString, row);
    QCOMPARE(BankListing::lines(QuestionBank({QString(), record}), 0).at(4), row);
}

void TestBankListing::writtenAsWindowsText()
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("STAMPA.HTM"));
    QString error;
    QVERIFY2(BankListing::write(path, QuestionBank({QString(), kItalianOnly}), 0, &error), qPrintable(error));
    // Every line ends with CRLF, the last one included.
    QCOMPARE(contents(path), QByteArray("<html><body><div align=center>\r\n"
                                        "<table border=0 bordercolor=#000000 style=\"border-collapse: collapse\">\r\n"
                                        "<font size=2>\r\n"
                                        "<tr>\r\n"
                                        "\t<td width=100 valign=top>11001 02 000</td>\t<td width=20 valign=top>F</td>"
                                        "\t<td>La strada</td>\r\n"
                                        "</tr>\r\n"
                                        "</table></div></body></html>\r\n"));
}

void TestBankListing::missingFolderIsNamed()
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("elenco/STAMPA.HTM"));
    QString error;
    // The elenco folder is not created: the write fails, the error names the file, and nothing is
    // left behind.
    QVERIFY(!BankListing::write(path, QuestionBank({QString(), kItalianOnly}), 0, &error));
    QVERIFY2(error.contains(QStringLiteral("STAMPA.HTM")), qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestBankListing)
#include "tst_banklisting.moc"

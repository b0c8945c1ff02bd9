// The real printer on a page with a picture beside it. Without CUPS printers (the test
// machines have none) the offer to save a PDF is what the candidate gets. And the printer
// the program has: the stand-in that loads the print module on the first print.
#include "TestFolder.h"
#include "TestServices.h"

#include "platform/desktop/ModulePrinter.h"
#include "platform/desktop/QtPrinter.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPrinterInfo>
#include <QtTest>

// Each test function runs on a fresh folder from init, holding a page and its picture. Tests that
// need a machine without printers skip themselves when any printer is installed.
class TestQtPrinter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pdfHoldsThePictureBesideThePage();
    void noPrinterOffersAPdf_data();
    void noPrinterOffersAPdf();
    void printsThroughTheModule();
    void withoutTheModulePrintingFails_data();
    void withoutTheModulePrintingFails();

private:
    // Replaced by init before every test function and every data row, so files written by one run
    // never reach the next; reassigning the unique_ptr destroys the previous TestFolder.
    std::unique_ptr<TestFolder> m_folder;
    // Full path of the page every printing test prints.
    QString m_page;
};

// QtTest calls init before each test function and before each data row, so every row starts from
// the same two files.
void TestQtPrinter::init()
{
    m_folder = std::make_unique<TestFolder>();
    // Windows-1252 text, a picture named relative to the page with PNG bytes in a ".GIF".
    m_folder->writeBytes(QStringLiteral("TMP/STAMPA.HTM"),
                         "<html>\r\n<body><p>Perch\xe9 cos\xec</p>\r\n<img border=0 width=80 src=IMG03.GIF>\r\n</body></html>\r\n");
    // The 37×23 size is what the PDF check looks for later as /Width 37 and /Height 23, so the
    // picture must have been found next to the page.
    m_folder->writeBytes(QStringLiteral("TMP/IMG03.GIF"), pngPicture(37, 23));
    m_page = m_folder->file(QStringLiteral("TMP/STAMPA.HTM"));
}

// The picture is found in the page's folder: the PDF embeds an image of its size.
void TestQtPrinter::pdfHoldsThePictureBesideThePage()
{
    const QString pdf = m_folder->file(QStringLiteral("esame.pdf"));
    QString error;
    QVERIFY2(QtPrinter::printToPdf(m_page, pdf, &error), qPrintable(error));
    const QByteArray bytes = fileContent(pdf);
    QVERIFY(bytes.startsWith("%PDF-"));
    // A PDF records an embedded image's pixel size in its image dictionary, so finding both
    // numbers shows the picture from the page's folder went into the file.
    QVERIFY2(bytes.contains("/Width 37") && bytes.contains("/Height 23"), "the picture is missing from the PDF");

    // A page that does not exist makes printToPdf return false, and the error text must name the
    // missing file.
    QVERIFY(!QtPrinter::printToPdf(m_folder->file(QStringLiteral("nessuna.htm")), pdf, &error));
    QVERIFY(error.contains(QStringLiteral("nessuna.htm")));
}

// accept is the answer to the first question. typed is the name given to the save dialog; an empty
// name is what a cancelled save dialog returns here.
void TestQtPrinter::noPrinterOffersAPdf_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("outcome");
    // "esame" is typed without an extension; the row expects esame.pdf to exist afterwards, so the
    // printer adds ".pdf".
    QTest::newRow("saved, .pdf added") << true << QStringLiteral("esame") << int(Printer::Outcome::SavedAsPdf);
    QTest::newRow("declined") << false << QString() << int(Printer::Outcome::Cancelled);
    // Accepting the question and then cancelling the save dialog ends as Cancelled, just like
    // declining it.
    QTest::newRow("file dialog cancelled") << true << QString() << int(Printer::Outcome::Cancelled);
}

void TestQtPrinter::noPrinterOffersAPdf()
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is installed on this machine");
    QFETCH(bool, accept);
    QFETCH(QString, typed);
    QFETCH(int, outcome);
    ScriptedDialogs dialogs;
    // The scripted answers are used in order. The Yes/No question comes first.
    dialogs.buttons << (accept ? Dialogs::Yes : Dialogs::No);
    if (accept)
        dialogs.fileNames << (typed.isEmpty() ? QString() : m_folder->file(typed));
    if (!typed.isEmpty())
        dialogs.buttons << Dialogs::Ok;
    QtPrinter printer(dialogs);
    QCOMPARE(int(printer.print(m_page, false, nullptr)), outcome);
    QCOMPARE(dialogs.messages.at(0).icon, Dialogs::Icon::Question);
    QVERIFY(dialogs.messages.at(0).text.startsWith(QStringLiteral("Su questo computer non è installata nessuna stampante.")));
    // esame.pdf exists exactly when a name was typed, so neither cancelled row leaves a file
    // behind.
    QCOMPARE(QFileInfo::exists(m_folder->file(QStringLiteral("esame.pdf"))), !typed.isEmpty());
    if (!typed.isEmpty()) {
        QCOMPARE(dialogs.messages.last().icon, Dialogs::Icon::Information);
        QVERIFY(dialogs.messages.last().text.contains(m_folder->file(QStringLiteral("esame.pdf"))));
    }
}

// The ModulePrinter loads the module from the path given at build time on its first print. With no
// printer installed it goes through the same question-and-save path as QtPrinter.
void TestQtPrinter::printsThroughTheModule()
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is installed on this machine");
    ScriptedDialogs dialogs;
    // Yes accepts the question, and Ok closes the saved-file message.
    dialogs.buttons << Dialogs::Yes << Dialogs::Ok;
    dialogs.fileNames << m_folder->file(QStringLiteral("esame.pdf"));
    ModulePrinter printer(QStringLiteral(TAVRI_PRINT_MODULE_PATH), dialogs);
    QCOMPARE(printer.print(m_page, false, nullptr), Printer::Outcome::SavedAsPdf);
    QVERIFY(fileContent(m_folder->file(QStringLiteral("esame.pdf"))).startsWith("%PDF-"));
}

void TestQtPrinter::withoutTheModulePrintingFails_data()
{
    QTest::addColumn<QByteArray>("content");
    // "missing" leaves the file absent; "not a library" writes bytes that cannot load as a shared
    // library.
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a library") << QByteArray("ELF? no");
}

// The candidate is told, naming the module's file; stderr has one line, however often
// a print is asked for.
void TestQtPrinter::withoutTheModulePrintingFails()
{
    QFETCH(QByteArray, content);
    const QString path = m_folder->file(QStringLiteral("libtavri_print.so"));
    if (!content.isEmpty())
        m_folder->writeBytes(QStringLiteral("libtavri_print.so"), content);
    ScriptedDialogs dialogs;
    // Two Ok answers are scripted, one for the error message of each of the two print calls.
    dialogs.buttons << Dialogs::Ok << Dialogs::Ok;
    ModulePrinter printer(path, dialogs);

    // Exactly one warning is expected. It names the path, escaped so that characters in the path
    // match literally, and gives any reason inside the parentheses.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^TAVRI: modulo di stampa \"%1\" non caricato "
                                                                         "\\(.+\\); il programma non può stampare\\.$")
                                                              .arg(QRegularExpression::escape(path))));
    QCOMPARE(printer.print(m_page, false, nullptr), Printer::Outcome::Failed);
    // From here on, any further warning about the module fails the test, so the second print must
    // not log again.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("modulo di stampa")));
    QCOMPARE(printer.print(m_page, true, nullptr), Printer::Outcome::Failed);
    // Each failed print still shows its own error message, even though the warning appears only
    // once.
    QCOMPARE(dialogs.messages.size(), 2);
    QCOMPARE(dialogs.messages.at(0).icon, Dialogs::Icon::Error);
    QVERIFY2(dialogs.messages.at(0).text.startsWith(QStringLiteral("Impossibile stampare"))
                 && dialogs.messages.at(0).text.contains(path),
             qPrintable(dialogs.messages.at(0).text));
}

QTEST_MAIN(TestQtPrinter)
#include "tst_qtprinter.moc"

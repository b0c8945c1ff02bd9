// The real printer on a page with a picture beside it. Without CUPS printers (the test
// machines have none) the offer to save a PDF is what the candidate gets.
#include "TestFolder.h"
#include "TestServices.h"

#include "platform/desktop/QtPrinter.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPrinterInfo>
#include <QtTest>

class TestQtPrinter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pdfHoldsThePictureBesideThePage();
    void noPrinterOffersAPdf_data();
    void noPrinterOffersAPdf();

private:
    std::unique_ptr<TestFolder> m_folder;
    QString m_page;
};

void TestQtPrinter::init()
{
    m_folder = std::make_unique<TestFolder>();
    // Windows-1252 text, a picture named relative to the page with PNG bytes in a ".GIF".
    m_folder->writeBytes(QStringLiteral("TMP/STAMPA.HTM"),
                         "<html>\r\n<body><p>Perch\xe9 cos\xec</p>\r\n<img border=0 width=80 src=IMG03.GIF>\r\n</body></html>\r\n");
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
    QVERIFY2(bytes.contains("/Width 37") && bytes.contains("/Height 23"), "the picture is missing from the PDF");

    QVERIFY(!QtPrinter::printToPdf(m_folder->file(QStringLiteral("nessuna.htm")), pdf, &error));
    QVERIFY(error.contains(QStringLiteral("nessuna.htm")));
}

void TestQtPrinter::noPrinterOffersAPdf_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("outcome");
    QTest::newRow("saved, .pdf added") << true << QStringLiteral("esame") << int(Printer::Outcome::SavedAsPdf);
    QTest::newRow("declined") << false << QString() << int(Printer::Outcome::Cancelled);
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
    dialogs.buttons << (accept ? Dialogs::Yes : Dialogs::No);
    if (accept)
        dialogs.fileNames << (typed.isEmpty() ? QString() : m_folder->file(typed));
    if (!typed.isEmpty())
        dialogs.buttons << Dialogs::Ok;
    QtPrinter printer(dialogs);
    QCOMPARE(int(printer.print(m_page, false, nullptr)), outcome);
    QCOMPARE(dialogs.messages.at(0).icon, Dialogs::Icon::Question);
    QVERIFY(dialogs.messages.at(0).text.startsWith(QStringLiteral("Su questo computer non è installata nessuna stampante.")));
    QCOMPARE(QFileInfo::exists(m_folder->file(QStringLiteral("esame.pdf"))), !typed.isEmpty());
    if (!typed.isEmpty()) {
        QCOMPARE(dialogs.messages.last().icon, Dialogs::Icon::Information);
        QVERIFY(dialogs.messages.last().text.contains(m_folder->file(QStringLiteral("esame.pdf"))));
    }
}

QTEST_MAIN(TestQtPrinter)
#include "tst_qtprinter.moc"

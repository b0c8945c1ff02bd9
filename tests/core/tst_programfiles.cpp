#include "core/TempFolder.h"
#include "core/TextFile.h"

#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TestProgramFiles : public QObject
{
    Q_OBJECT

private slots:
    void tempFolderLosesItsFilesOnly();
    void tempFolderThatIsALinkIsLeftAlone();
    void textFileLines_data();
    void textFileLines();
    void textFileRefusals();
    void failedWriteKeepsTheEarlierFile();
};

void TestProgramFiles::tempFolderLosesItsFilesOnly()
{
    TestFolder folder;
    folder.writeBytes(QStringLiteral("TMP/STAMPA.HTM"), "page");
    folder.writeBytes(QStringLiteral("TMP/.hidden"), "x");
    folder.writeBytes(QStringLiteral("TMP/sub/kept.txt"), "kept");
    folder.writeBytes(QStringLiteral("elsewhere/precious.txt"), "precious");
    QVERIFY(QFile::link(folder.file(QStringLiteral("elsewhere/precious.txt")), folder.file(QStringLiteral("TMP/link.txt"))));

    emptyTempFolder(folder.file(QStringLiteral("TMP")));

    QVERIFY(!QFile::exists(folder.file(QStringLiteral("TMP/STAMPA.HTM"))));
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("TMP/.hidden"))));
    QVERIFY(QFile::exists(folder.file(QStringLiteral("TMP/sub/kept.txt"))));
    QVERIFY(QFile::exists(folder.file(QStringLiteral("elsewhere/precious.txt"))));
    // A missing folder is no error.
    emptyTempFolder(folder.file(QStringLiteral("NOTHERE")));
}

void TestProgramFiles::tempFolderThatIsALinkIsLeftAlone()
{
    TestFolder folder;
    folder.writeBytes(QStringLiteral("documents/letter.txt"), "keep me");
    QVERIFY(QFile::link(folder.file(QStringLiteral("documents")), folder.file(QStringLiteral("TMP"))));
    emptyTempFolder(folder.file(QStringLiteral("TMP")));
    QVERIFY(QFile::exists(folder.file(QStringLiteral("documents/letter.txt"))));
}

void TestProgramFiles::textFileLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("final CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("no final CR LF") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("empty line kept") << "a\r\n\r\nb\r\n" << QStringList{"a", "", "b"};
    QTest::newRow("lone LF inside a line") << "a\nb\r\n" << QStringList{"a\nb"};
}

void TestProgramFiles::textFileLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(TextFile::lines(text), lines);
}

void TestProgramFiles::textFileRefusals()
{
    TestFolder folder;
    QString text;
    QString error;
    QVERIFY(!TextFile::read(folder.file(QStringLiteral("none.txt")), 100, &text, &error));
    QVERIFY2(error.contains(QStringLiteral("none.txt")), qPrintable(error));
    folder.writeBytes(QStringLiteral("big.txt"), QByteArray(101, 'x'));
    QVERIFY(!TextFile::read(folder.file(QStringLiteral("big.txt")), 100, &text, &error));
    QVERIFY2(error.contains(QStringLiteral("big.txt")) && error.contains(QStringLiteral("troppo grande")), qPrintable(error));
    folder.writeBytes(QStringLiteral("ok.txt"), "caff\xe8\r\n");
    QVERIFY(TextFile::read(folder.file(QStringLiteral("ok.txt")), 100, &text, &error));
    QCOMPARE(text, QStringLiteral("caffè\r\n"));
}

void TestProgramFiles::failedWriteKeepsTheEarlierFile()
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("sheet.txt"));
    QString error;
    QVERIFY(TextFile::write(path, {QStringLiteral("uno"), QStringLiteral("due")}, &error));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("uno\r\ndue\r\n"));
    QVERIFY(!TextFile::write(path, {QStringLiteral("tre"), QStringLiteral("freccia →")}, &error));
    QVERIFY2(error.contains(QStringLiteral("riga 2")), qPrintable(error));
    written.seek(0);
    QCOMPARE(written.readAll(), QByteArray("uno\r\ndue\r\n"));
}

QTEST_GUILESS_MAIN(TestProgramFiles)
#include "tst_programfiles.moc"

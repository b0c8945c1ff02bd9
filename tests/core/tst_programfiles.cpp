/*
 * Tests the program's file helpers: emptyTempFolder, TextFile's line splitting, reading and
 * writing, and the refusal by each reader of a name that is not a regular file. The tests use
 * POSIX mkfifo and symbolic links, so they need a system that provides them.
 */
#include "core/FigureArchive.h"
#include "core/FigureArchiveIndex.h"
#include "core/QuestionBank.h"
#include "core/TempFolder.h"
#include "core/TextFile.h"

#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <sys/stat.h>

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
    void readersTakeOnlyRegularFiles_data();
    void readersTakeOnlyRegularFiles();
};

void TestProgramFiles::tempFolderLosesItsFilesOnly()
{
    TestFolder folder;
    // The temp folder holds a plain file, a hidden file, a subfolder and a link to a file outside
    // it.
    folder.writeBytes(QStringLiteral("TMP/STAMPA.HTM"), "page");
    folder.writeBytes(QStringLiteral("TMP/.hidden"), "x");
    folder.writeBytes(QStringLiteral("TMP/sub/kept.txt"), "kept");
    folder.writeBytes(QStringLiteral("elsewhere/precious.txt"), "precious");
    QVERIFY(QFile::link(folder.file(QStringLiteral("elsewhere/precious.txt")), folder.file(QStringLiteral("TMP/link.txt"))));

    emptyTempFolder(folder.file(QStringLiteral("TMP")));

    QVERIFY(!QFile::exists(folder.file(QStringLiteral("TMP/STAMPA.HTM"))));
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("TMP/.hidden"))));
    // Only files directly inside are removed; the subfolder keeps its file and the link's target
    // survives.
    QVERIFY(QFile::exists(folder.file(QStringLiteral("TMP/sub/kept.txt"))));
    QVERIFY(QFile::exists(folder.file(QStringLiteral("elsewhere/precious.txt"))));
    // A missing folder is no error.
    emptyTempFolder(folder.file(QStringLiteral("NOTHERE")));
}

void TestProgramFiles::tempFolderThatIsALinkIsLeftAlone()
{
    TestFolder folder;
    folder.writeBytes(QStringLiteral("documents/letter.txt"), "keep me");
    // TMP is a link to another folder, and the files in that folder must survive.
    QVERIFY(QFile::link(folder.file(QStringLiteral("documents")), folder.file(QStringLiteral("TMP"))));
    emptyTempFolder(folder.file(QStringLiteral("TMP")));
    QVERIFY(QFile::exists(folder.file(QStringLiteral("documents/letter.txt"))));
}

void TestProgramFiles::textFileLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // Lines split only on CR LF; a final CR LF adds no empty line, and a lone LF stays inside its
    // line.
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
    // A missing file is refused, and the error names it.
    QVERIFY(!TextFile::read(folder.file(QStringLiteral("none.txt")), 100, &text, &error));
    QVERIFY2(error.contains(QStringLiteral("none.txt")), qPrintable(error));
    folder.writeBytes(QStringLiteral("big.txt"), QByteArray(101, 'x'));
    // The limit is 100 bytes, so a 101-byte file is refused with a message naming it.
    QVERIFY(!TextFile::read(folder.file(QStringLiteral("big.txt")), 100, &text, &error));
    QVERIFY2(error.contains(QStringLiteral("big.txt")) && error.contains(QStringLiteral("troppo grande")), qPrintable(error));
    // Byte 0xE8 must come back as è, so the file is read as a single-byte encoding, not as UTF-8.
    folder.writeBytes(QStringLiteral("ok.txt"), "caff\xe8\r\n");
    QVERIFY(TextFile::read(folder.file(QStringLiteral("ok.txt")), 100, &text, &error));
    QCOMPARE(text, QStringLiteral("caffè\r\n"));
}

void TestProgramFiles::failedWriteKeepsTheEarlierFile()
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("sheet.txt"));
    QString error;
    // Lines are written with CR LF after each, the last included.
    QVERIFY(TextFile::write(path, {QStringLiteral("uno"), QStringLiteral("due")}, &error));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("uno\r\ndue\r\n"));
    // The arrow cannot be written in the file's encoding, so the write is refused with the line
    // number and the earlier contents must stay.
    QVERIFY(!TextFile::write(path, {QStringLiteral("tre"), QStringLiteral("freccia →")}, &error));
    QVERIFY2(error.contains(QStringLiteral("riga 2")), qPrintable(error));
    // Reads again through the handle opened before the failed write.
    written.seek(0);
    QCOMPARE(written.readAll(), QByteArray("uno\r\ndue\r\n"));
}

// Something other than a regular file under a name the program reads: a FIFO would
// hold the reader until a writer came, a device reads on or empty, a folder reads
// nothing. Each reader answers at once with its usual message naming the file.
void TestProgramFiles::readersTakeOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("kind");
    for (const char *reader : {"text", "bank", "archive index", "figure"}) {
        for (const char *kind : {"FIFO", "folder", "link to a FIFO", "link to a device"})
            QTest::addRow("%s, %s", reader, kind) << QString::fromLatin1(reader) << QString::fromLatin1(kind);
    }
}

void TestProgramFiles::readersTakeOnlyRegularFiles()
{
    QFETCH(QString, reader);
    QFETCH(QString, kind);
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("x.tve"));
    // The FIFO is the path itself for "FIFO" or a separate file the link can point to; the folder
    // case also creates one it never uses.
    const QString fifo = kind == QLatin1String("FIFO") ? path : folder.file(QStringLiteral("fifo"));
    // mkfifo returns 0 on success.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else if (kind == QLatin1String("link to a FIFO"))
        QVERIFY(QFile::link(fifo, path));
    else if (kind == QLatin1String("link to a device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));

    // Messages show the path with native separators.
    const QString shown = QDir::toNativeSeparators(path);
    QString error;
    if (reader == QLatin1String("text")) {
        QString text;
        QVERIFY(!TextFile::read(path, 1000, &text, &error));
        QCOMPARE(error, QStringLiteral("Il file \"%1\" non si può leggere.").arg(shown));
    } else if (reader == QLatin1String("bank")) {
        QuestionBank bank;
        QVERIFY(!BankFile::load(path, &bank, &error));
        // The bank message quotes only the file name and gives the full path on the next line.
        QCOMPARE(error, QStringLiteral("Il file delle domande \"x.tve\" non si può leggere.\n%1").arg(shown));
    } else if (reader == QLatin1String("archive index")) {
        QVector<FigureArchive::IndexEntry> entries;
        QVERIFY(!FigureArchive::readIndex(path, &entries, &error));
        QCOMPARE(error, QStringLiteral("Impossibile leggere l'archivio \"x.tve\"."));
    } else {
        // The figure loader has no error text; it returns emptyPicture().
        QCOMPARE(LoadFigureBytesFromArchive(path, 1), emptyPicture());
    }
}

QTEST_GUILESS_MAIN(TestProgramFiles)
#include "tst_programfiles.moc"

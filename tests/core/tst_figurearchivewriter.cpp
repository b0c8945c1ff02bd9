/*
 * Tests the figure archive's writer and readers against ArchiveReader, a byte-level reader that
 * shares no code with the program. writerRoundTrip writes three figures in each storage mode and
 * checks the index layout, the record trailers and the decoded pictures through ArchiveReader,
 * LoadFigureBytesFromArchive and FigureArchive::readIndex. handMadeRecords gives records built
 * byte by byte to both readers. buildFromFolder and badFolderWritesNothing cover building an
 * archive from numbered picture files, and refusing a bad folder without touching the output. The
 * last two tests refuse out-of-range figure numbers and files that are not archives, and each test
 * works inside its own TestFolder.
 */
#include "TestFolder.h"

#include "core/FigureArchiveWriter.h"
#include "core/FigureArchive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

namespace {

// A reader of the archive layout written from the format's description, sharing
// nothing with the program's code: entry n at byte 8n holds offset and length
// (signed 32-bit little-endian); a record ends with the storage flag and the key.
struct ArchiveReader
{
    // The whole archive file; every position the accessors read must lie inside this array, so
    // they suit only well-formed archives.
    QByteArray bytes;

    qint32 int32At(qint64 at) const
    {
        const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData() + at);
        // Builds the value lowest byte first: bytes 10 02 00 00 give 0x0210 = 528; the final cast
        // keeps the top bit as the sign.
        return qint32(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
    }
    // Figure n's entry takes bytes 8n to 8n+7, so figure 1's offset is at byte 8 and its length at
    // byte 12, which is where handMadeRecords writes them.
    qint32 offset(int figure) const { return int32At(qint64(figure) * 8); }
    qint32 length(int figure) const { return int32At(qint64(figure) * 8 + 4); }
    // The length counts the picture plus two trailer bytes, so the flag is the record's
    // second-to-last byte and the key its last.
    int flag(int figure) const { return quint8(bytes.at(offset(figure) + length(figure) - 2)); }
    int key(int figure) const { return quint8(bytes.at(offset(figure) + length(figure) - 1)); }
    // The picture bytes, or an empty array for a missing figure or a bad flag.
    QByteArray picture(int figure) const
    {
        // Offset 0 can mark an absent figure because byte 0 is always inside the index, never the
        // start of a record.
        if (offset(figure) == 0)
            return QByteArray();
        // Drops the two trailer bytes, leaving only the stored picture.
        QByteArray data = bytes.mid(offset(figure), length(figure) - 2);
        // Flag 0 means every byte was XORed with the key, so XORing again restores it; a key of 0
        // leaves the bytes unchanged, and a flag other than 0 or 255 gives an empty array.
        if (flag(figure) == 0) {
            for (char &c : data)
                c = char(c ^ key(figure));
            return data;
        }
        return flag(figure) == 255 ? data : QByteArray();
    }
};

// Returns real encoded picture bytes from a filled image; if the format cannot be saved the array
// stays empty.
QByteArray pictureBytes(const QColor &colour, const char *format, QSize size = QSize(5, 3))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// An unopenable file yields an empty array, so a later comparison fails instead of the test
// stopping.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFigureArchive : public QObject
{
    Q_OBJECT

private slots:
    void writerRoundTrip_data();
    void writerRoundTrip();
    void handMadeRecords_data();
    void handMadeRecords();
    void buildFromFolder();
    void badFolderWritesNothing_data();
    void badFolderWritesNothing();
    void badNumbersAreRefused();
    void notAnArchiveIsRefused_data();
    void notAnArchiveIsRefused();
};

void TestFigureArchive::writerRoundTrip_data()
{
    QTest::addColumn<int>("storage");
    // Each row carries the enum's integer, which the test later expects to find as the flag byte
    // itself.
    QTest::newRow("scrambled") << int(FigureArchive::Storage::Scrambled);
    QTest::newRow("plain") << int(FigureArchive::Storage::Plain);
}

void TestFigureArchive::writerRoundTrip()
{
    QFETCH(int, storage);
    const auto mode = FigureArchive::Storage(storage);
    // Figures 1, 12 and 603 leave gaps; the highest number sets the index size.
    const QMap<int, QByteArray> figures{{1, pictureBytes(Qt::red, "PNG")},
                                        {12, pictureBytes(Qt::green, "BMP", QSize(40, 30))},
                                        {603, pictureBytes(Qt::blue, "JPG")}};
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("TAVRI.IMG"));
    QString error;
    QVERIFY2(FigureArchive::write(path, figures, mode, &error), qPrintable(error));

    ArchiveReader reader{readFile(path)};
    // The index covers figures 0 to 603 and the first record follows it at once.
    QCOMPARE(reader.offset(0), 0);
    // 604 entries of 8 bytes make a 4832-byte index, so figure 1's record starts at byte 4832.
    QCOMPARE(reader.offset(1), 604 * 8);
    for (int missing : {2, 11, 13, 602})
        QCOMPARE(reader.offset(missing), 0);
    // Running end of the records: QMap yields figures in ascending order, and each record must
    // follow the last with no gap.
    qint64 end = 604 * 8;
    for (auto it = figures.cbegin(); it != figures.cend(); ++it) {
        const int n = it.key();
        QCOMPARE(reader.offset(n), end);
        QCOMPARE(reader.length(n), it.value().size() + 2);
        QCOMPARE(reader.flag(n), storage);
        if (mode == FigureArchive::Storage::Scrambled) {
            // A scrambled record must have a nonzero key and stored bytes that differ from the
            // picture.
            QVERIFY(reader.key(n) != 0);
            QVERIFY(reader.bytes.mid(reader.offset(n), it.value().size()) != it.value());
        }
        QCOMPARE(reader.picture(n), it.value());
        // The program's own loader must agree with the independent reader.
        QCOMPARE(LoadFigureBytesFromArchive(path, n), it.value());
        end += reader.length(n);
    }
    // Nothing may follow the last record.
    QCOMPARE(qint64(reader.bytes.size()), end);

    QVector<FigureArchive::IndexEntry> entries;
    QVERIFY2(FigureArchive::readIndex(path, &entries, &error), qPrintable(error));
    // readIndex lists only figures that are present, three here, in the same ascending order as
    // the map's keys.
    QCOMPARE(entries.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const int n = figures.keys().at(i);
        QCOMPARE(entries[i].figure, n);
        QCOMPARE(entries[i].offset, reader.offset(n));
        QCOMPARE(entries[i].length, reader.length(n));
        QCOMPARE(entries[i].flag, storage);
    }
}

void TestFigureArchive::handMadeRecords_data()
{
    // Records laid out by hand after a two-entry index: what the archive keeps, what
    // any reader must make of it.
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("expected");
    // Picture bytes shared by every row; the rows differ only in the trailer or in how the record
    // was made.
    const QByteArray data("\x01\x02\xFE", 3);
    QTest::newRow("flag 0, key 0") << (data + QByteArray("\x00\x00", 2)) << data;
    // Each byte is the plain byte XOR 0x5A: 0x01^0x5A = 0x5B, 0x02^0x5A = 0x58, 0xFE^0x5A = 0xA4.
    QTest::newRow("flag 0, key 0x5A") << (QByteArray("\x5B\x58\xA4", 3) + QByteArray("\x00\x5A", 2)) << data;
    QTest::newRow("flag 255, key ignored") << (data + QByteArray("\xFF\x5A", 2)) << data;
    // Flag 7 is neither 0 nor 255, so no picture comes back.
    QTest::newRow("bad flag") << (data + QByteArray("\x07\x00", 2)) << QByteArray();
    // Records from the program's encoder must decode the same way, with key 0 and with a key that
    // has its top bit set.
    QTest::newRow("writer, key 0") << FigureArchive::encodeRecord(data, FigureArchive::Storage::Scrambled, 0) << data;
    QTest::newRow("writer, key 0x80") << FigureArchive::encodeRecord(data, FigureArchive::Storage::Scrambled, 0x80)
                                      << data;
}

void TestFigureArchive::handMadeRecords()
{
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, expected);
    // A 16-byte index holds two entries: entry 0 stays zero, and entry 1 points at byte 16, just
    // after the index, with the record's full length.
    QByteArray archive(16, '\0');
    qToLittleEndian(qint32(16), archive.data() + 8);
    qToLittleEndian(qint32(record.size()), archive.data() + 12);
    archive += record;
    TestFolder folder;
    folder.writeBytes(QStringLiteral("A.IMG"), archive);
    const QString path = folder.file(QStringLiteral("A.IMG"));

    QCOMPARE(ArchiveReader{archive}.picture(1), expected);
    const QByteArray loaded = LoadFigureBytesFromArchive(path, 1);
    // Where the independent reader gives an empty array, the loader returns emptyPicture()
    // instead.
    QCOMPARE(loaded, expected.isEmpty() ? emptyPicture() : expected);
    // Figure 0 (offset 0) and figures past the index have no picture.
    QVERIFY(isEmptyPicture(LoadFigureBytesFromArchive(path, 0)));
    // The index ends at byte 16, where the record begins, so figure 2 has no entry.
    QVERIFY(isEmptyPicture(LoadFigureBytesFromArchive(path, 2)));
}

void TestFigureArchive::buildFromFolder()
{
    TestFolder folder;
    // Fixed GIF bytes not made by pictureBytes; the archive must return them unchanged.
    const QByteArray gif = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs=");
    // File names give the figure numbers: leading zeros are dropped (012 is 12, 0603 is 603), the
    // extension's case does not matter and the subfolder is skipped.
    folder.writeBytes(QStringLiteral("in/012.png"), pictureBytes(Qt::red, "PNG"));
    folder.writeBytes(QStringLiteral("in/0603.gif"), gif);
    folder.writeBytes(QStringLiteral("in/7.JPG"), pictureBytes(Qt::yellow, "JPG"));
    QDir().mkpath(folder.file(QStringLiteral("in/sub")));
    const QString out = folder.file(QStringLiteral("TAVRI.IMG"));
    QString error;
    QVERIFY2(FigureArchive::buildFromFolder(folder.file(QStringLiteral("in")), out, FigureArchive::Storage::Scrambled,
                                            &error),
             qPrintable(error));
    QCOMPARE(LoadFigureBytesFromArchive(out, 12), readFile(folder.file(QStringLiteral("in/012.png"))));
    QCOMPARE(LoadFigureBytesFromArchive(out, 603), gif);
    QCOMPARE(LoadFigureBytesFromArchive(out, 7), readFile(folder.file(QStringLiteral("in/7.JPG"))));
    // No file is numbered 8, so that figure is empty.
    QVERIFY(isEmptyPicture(LoadFigureBytesFromArchive(out, 8)));

    // The same pictures give the same archive, byte for byte.
    const QString again = folder.file(QStringLiteral("AGAIN.IMG"));
    QVERIFY(FigureArchive::buildFromFolder(folder.file(QStringLiteral("in")), again, FigureArchive::Storage::Scrambled,
                                           &error));
    // Scrambled builds must be repeatable, so the key chosen cannot change from one run to the
    // next.
    QCOMPARE(readFile(again), readFile(out));
}

void TestFigureArchive::badFolderWritesNothing_data()
{
    QTest::addColumn<QStringList>("files");
    // The name the error message must quote.
    QTest::addColumn<QString>("named");
    QTest::newRow("not a number") << QStringList{"012.png", "segnale.png"} << "segnale.png";
    QTest::newRow("number then letters") << QStringList{"12a.png"} << "12a.png";
    // 32767 is the highest number allowed; 32768 is refused and a 20-digit number overflows any
    // integer type.
    QTest::newRow("over 32767") << QStringList{"32768.png"} << "32768.png";
    QTest::newRow("far over") << QStringList{"99999999999999999999.png"} << "99999999999999999999.png";
    QTest::newRow("zero") << QStringList{"000.png"} << "000.png";
    // "name:bytes" sets a file's content; text after the colon becomes the file, so "014.png:" is
    // an empty file.
    QTest::newRow("unreadable") << QStringList{"012.png", "013.gif:garbage"} << "013.gif";
    QTest::newRow("empty file") << QStringList{"014.png:"} << "014.png";
    // 012 and 12 are the same figure, and the error names the second file.
    QTest::newRow("duplicate") << QStringList{"012.png", "12.bmp"} << "12.bmp";
    // With no files, the error names the folder itself.
    QTest::newRow("empty folder") << QStringList{} << "in";
}

void TestFigureArchive::badFolderWritesNothing()
{
    QFETCH(QStringList, files);
    QFETCH(QString, named);
    TestFolder folder;
    QDir().mkpath(folder.file(QStringLiteral("in")));
    for (const QString &entry : files) {
        // The part before the first colon is the file name; without a colon the file gets a real
        // PNG.
        const QString name = entry.section(QLatin1Char(':'), 0, 0);
        const QByteArray bytes = entry.contains(QLatin1Char(':')) ? entry.section(QLatin1Char(':'), 1).toLatin1()
                                                                 : pictureBytes(Qt::red, "PNG");
        folder.writeBytes(QStringLiteral("in/") + name, bytes);
    }
    const QString existing = folder.file(QStringLiteral("OLD.IMG"));
    const QString absent = folder.file(QStringLiteral("NEW.IMG"));
    folder.writeBytes(QStringLiteral("OLD.IMG"), "previous archive");

    // Both outputs are tried: one that already exists and one that does not.
    for (const QString &out : {existing, absent}) {
        QString error;
        QVERIFY(!FigureArchive::buildFromFolder(folder.file(QStringLiteral("in")), out,
                                                FigureArchive::Storage::Plain, &error));
        // The name may stand in quotes on its own or end a quoted path.
        QVERIFY2(error.contains(QLatin1Char('"') + named + QLatin1Char('"')) || error.contains(named + QLatin1Char('"')),
                 qPrintable(error));
    }
    QCOMPARE(readFile(existing), QByteArray("previous archive"));
    QVERIFY(!QFile::exists(absent));
    // No new or temporary file may be left next to the old archive.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"OLD.IMG"});
}

void TestFigureArchive::badNumbersAreRefused()
{
    TestFolder folder;
    const QString out = folder.file(QStringLiteral("X.IMG"));
    QString error;
    // Figure 0, figure 32768 and an empty map are refused, and none of them creates the file.
    QVERIFY(!FigureArchive::write(out, {{0, "x"}}, FigureArchive::Storage::Plain, &error));
    QVERIFY(!FigureArchive::write(out, {{32768, "x"}}, FigureArchive::Storage::Plain, &error));
    QVERIFY(!FigureArchive::write(out, {}, FigureArchive::Storage::Plain, &error));
    QVERIFY(!QFile::exists(out));
    QVERIFY(FigureArchive::write(out, {{32767, "x"}}, FigureArchive::Storage::Plain, &error));
    QCOMPARE(LoadFigureBytesFromArchive(out, 32767), QByteArray("x"));
}

void TestFigureArchive::notAnArchiveIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Entry 1 points at byte 4, inside the 16-byte index itself.
    QByteArray pointsInside(16, '\0');
    qToLittleEndian(qint32(4), pointsInside.data() + 8);
    qToLittleEndian(qint32(4), pointsInside.data() + 12);
    QTest::newRow("a picture") << pictureBytes(Qt::red, "PNG");
    QTest::newRow("empty") << QByteArray();
    // All offsets are zero, so there is no figure at all.
    QTest::newRow("no figure") << QByteArray(64, '\0');
    QTest::newRow("entry inside the index") << pointsInside;
}

void TestFigureArchive::notAnArchiveIsRefused()
{
    QFETCH(QByteArray, bytes);
    TestFolder folder;
    folder.writeBytes(QStringLiteral("STRANO.IMG"), bytes);
    QVector<FigureArchive::IndexEntry> entries;
    QString error;
    QVERIFY(!FigureArchive::readIndex(folder.file(QStringLiteral("STRANO.IMG")), &entries, &error));
    // Each refusal names the file in quotes.
    QVERIFY2(error.contains(QLatin1String("\"STRANO.IMG\"")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestFigureArchive)
#include "tst_figurearchivewriter.moc"

/*
 * Tests the figure loader against archives laid out by hand. The archive begins with an index of
 * 8-byte entries, where entry n holds the little-endian offset and length of figure n's record.
 * Each record is the stored data followed by a flag byte and a key byte. LoadFigureBytes reads
 * figures from the test folder's TAVRI.IMG; with its second argument true, a file in the IMG
 * folder named after the figure takes precedence, and index entries that do not fit the file give
 * the empty picture. Further tests cover figuresCutOff on shortened archives, turning bytes into
 * images, and PictureFrame tags and fitting.
 */
#include "core/FigureArchive.h"

#include "TestFolder.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <QtTest>

namespace {

// Lays out an archive the way the file format describes it, independently of the
// reader: an index of (offset, length) pairs, then the records.
class ArchiveBuilder
{
public:
    // Every entry starts zeroed, so a figure never added has offset 0 and length 0.
    explicit ArchiveBuilder(int indexEntries) : m_bytes(indexEntries * 8, '\0') {}

    // Appends a record (data, flag, key) and points the entry of figure n at it;
    // with flag 0 the data is stored scrambled with the key.
    void add(int figure, const QByteArray &data, quint8 flag, quint8 key)
    {
        // With flag 0 each byte is XORed with the key, so key 0 stores the data unchanged.
        QByteArray stored = data;
        if (flag == 0)
            for (char &c : stored)
                c = char(quint8(c) ^ key);
        // Records follow the index in the order they are added, each at the current end of the
        // bytes.
        const qint32 offset = qint32(m_bytes.size());
        m_bytes += stored;
        m_bytes += char(flag);
        m_bytes += char(key);
        // The length counts the data plus its two trailer bytes, so an empty record has length 2.
        setEntry(figure, offset, qint32(stored.size() + 2));
    }
    void setEntry(int figure, qint32 offset, qint32 length)
    {
        // Entry n sits at byte 8 * n, with the offset in its first four bytes and the length in
        // the last four.
        qToLittleEndian(offset, m_bytes.data() + 8 * figure);
        qToLittleEndian(length, m_bytes.data() + 8 * figure + 4);
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// A 1 x 1 GIF, the format the archive's figures are in.
const QByteArray tinyGif = QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c"
                                               "00000000010001000002024401003b");

} // namespace

class TestFigures : public QObject
{
    Q_OBJECT

private slots:
    void figure12ComesFromTheEntryAtByte96();
    void storedRecords_data();
    void storedRecords();
    void untrustedEntries_data();
    void untrustedEntries();
    void overrideFolder_data();
    void overrideFolder();
    void overrideOnlyWhenAllowed();
    void missingArchiveGivesTheEmptyPicture();
    void picturesFromBytes_data();
    void picturesFromBytes();
    void pictureFrameTag();
    void fitting_data();
    void fitting();
    void oversizedOverrideIsPassedOver();
    void archiveCutShort_data();
    void archiveCutShort();
};

void TestFigures::figure12ComesFromTheEntryAtByte96()
{
    TestFolder folder;
    // With 20 entries the index takes 160 bytes. "eleven" is stored at 160 and "twelve" at 160 + 6
    // + 2 = 168, the offset that entry 12 holds at byte 96.
    ArchiveBuilder archive(20);
    archive.add(11, "eleven", 255, 0);
    archive.add(12, "twelve", 255, 0);
    archive.add(13, "thirteen", 255, 0);
    const QByteArray bytes = archive.bytes();
    // The entry at byte 96 is the one that points at figure 12's record.
    const qint32 offset = qFromLittleEndian<qint32>(bytes.constData() + 96);
    QCOMPARE(bytes.mid(offset, 6), QByteArray("twelve"));

    folder.writeBytes(QStringLiteral("TAVRI.IMG"), bytes);
    // With no IMG folder, allowing an override changes nothing, so figure 13 also comes from the
    // archive.
    QCOMPARE(LoadFigureBytes(12, false), QByteArray("twelve"));
    QCOMPARE(LoadFigureBytes(13, true), QByteArray("thirteen"));
}

void TestFigures::storedRecords_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("key");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("expected");

    // The zero and 0xff bytes among the data check that scrambling is undone byte for byte.
    const QByteArray data = QByteArray::fromHex("00ff10a55a7f80") + "picture";
    QTest::newRow("scrambled") << 0 << 0xA7 << data << data;
    QTest::newRow("scrambled with key 0") << 0 << 0 << data << data;
    QTest::newRow("plain, key ignored") << 255 << 0x3C << data << data;
    // Only flags 0 and 255 are read; others, such as 7 and 1, give the empty picture.
    QTest::newRow("unknown flag") << 7 << 0 << data << emptyPicture();
    QTest::newRow("flag 1") << 1 << 0x3C << data << emptyPicture();
    // An empty record reads as an empty array, not as the empty picture.
    QTest::newRow("length 2: no data") << 255 << 0 << QByteArray() << QByteArray();
    QTest::newRow("a large record") << 0 << 0x55 << QByteArray(300000, 'x') << QByteArray(300000, 'x');
}

void TestFigures::storedRecords()
{
    QFETCH(int, flag);
    QFETCH(int, key);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, expected);

    TestFolder folder;
    ArchiveBuilder archive(4);
    // Figure 1's record comes first, so figure 2's record does not start right after the index.
    archive.add(1, "other", 255, 0);
    archive.add(2, data, quint8(flag), quint8(key));
    folder.writeBytes(QStringLiteral("TAVRI.IMG"), archive.bytes());
    // The key really scrambles what is stored.
    if (flag == 0 && key != 0 && !data.isEmpty())
        QVERIFY(!archive.bytes().contains(data));

    // Reading the named archive directly and reading through the test folder must agree.
    QCOMPARE(LoadFigureBytesFromArchive(folder.file(QStringLiteral("TAVRI.IMG")), 2), expected);
    QCOMPARE(LoadFigureBytes(2, true), expected);
}

void TestFigures::untrustedEntries_data()
{
    QTest::addColumn<int>("figure");
    QTest::addColumn<qint32>("offset");
    QTest::addColumn<qint32>("length");

    // The archive holds a good record for figure 1 at byte 32, 9 bytes long (file size 41).
    QTest::newRow("figure 0") << 0 << 32 << 9;
    // Each row rewrites one index entry and must give the empty picture, while the file stays 41
    // bytes long.
    QTest::newRow("offset 0") << 2 << 0 << 9;
    QTest::newRow("negative offset") << 2 << -8 << 9;
    QTest::newRow("negative length") << 2 << 32 << -9;
    QTest::newRow("length 0") << 2 << 32 << 0;
    QTest::newRow("length 1") << 2 << 32 << 1;
    // 32 + 10 = 42 runs one byte past the 41-byte file.
    QTest::newRow("record past the end") << 2 << 32 << 10;
    QTest::newRow("offset past the end") << 2 << 400 << 9;
    QTest::newRow("huge length") << 2 << 32 << std::numeric_limits<qint32>::max();
    QTest::newRow("huge offset") << 2 << std::numeric_limits<qint32>::max() << 9;
    // Each value alone is within range, but their sum does not fit in 32 signed bits.
    QTest::newRow("offset and length overflow 32 bits") << 2 << 0x7FFFFFF0 << 0x7FFFFFF0;
    // Entry 6 would start at byte 48, past the end of the file.
    QTest::newRow("entry beyond the file") << 6 << 32 << 9;
    // Entry 5 spans bytes 40 to 47, but the file's last byte is byte 40.
    QTest::newRow("entry cut by the end of the file") << 5 << 32 << 9;
    QTest::newRow("negative figure") << -3 << 32 << 9;
}

void TestFigures::untrustedEntries()
{
    QFETCH(int, figure);
    QFETCH(qint32, offset);
    QFETCH(qint32, length);

    ArchiveBuilder archive(4);
    archive.add(1, "figure1", 255, 0);
    QByteArray bytes = archive.bytes();
    // 4 entries take 32 bytes, then "figure1" and its two trailer bytes: 32 + 7 + 2 = 41.
    QCOMPARE(bytes.size(), 41);
    // Only entries 0 to 3 lie in the index; rows with other figures leave the bytes alone and rely
    // on where those entries would fall.
    if (figure >= 0 && figure < 4) {
        qToLittleEndian(offset, bytes.data() + 8 * figure);
        qToLittleEndian(length, bytes.data() + 8 * figure + 4);
    }

    TestFolder folder;
    folder.writeBytes(QStringLiteral("TAVRI.IMG"), bytes);
    // Without the override the result equals emptyPicture(); with it, only isEmptyPicture is
    // required.
    QCOMPARE(LoadFigureBytes(figure, false), emptyPicture());
    QVERIFY(isEmptyPicture(LoadFigureBytes(figure, true)));
    // The good record is still read from the same file.
    QCOMPARE(LoadFigureBytes(1, false), QByteArray("figure1"));
}

void TestFigures::overrideFolder_data()
{
    QTest::addColumn<int>("figure");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("replaces");

    // The file name must be the figure number zero-padded to three digits, with any extension or
    // none, in either case. 1234 already has more than three digits and is used as it is.
    QTest::newRow("012.jpg") << 12 << "012.jpg" << true;
    QTest::newRow("upper-case extension") << 12 << "012.JPG" << true;
    QTest::newRow("no extension") << 12 << "012" << true;
    QTest::newRow("two extensions") << 12 << "012.old.png" << true;
    QTest::newRow("seven as 007") << 7 << "007.gif" << true;
    QTest::newRow("four digits") << 1234 << "1234.png" << true;
    // Unpadded, longer or suffixed numbers, and another figure's number, do not match.
    QTest::newRow("not padded") << 12 << "12.jpg" << false;
    QTest::newRow("longer number") << 12 << "0120.jpg" << false;
    QTest::newRow("suffix on the number") << 12 << "012a.jpg" << false;
    QTest::newRow("other figure") << 12 << "013.jpg" << false;
}

void TestFigures::overrideFolder()
{
    QFETCH(int, figure);
    QFETCH(QString, fileName);
    QFETCH(bool, replaces);

    TestFolder folder;
    // 1300 entries give figure 1234 a place in the index.
    ArchiveBuilder archive(1300);
    archive.add(figure, "from the archive", 255, 0);
    folder.writeBytes(QStringLiteral("TAVRI.IMG"), archive.bytes());
    folder.writeBytes(QStringLiteral("IMG/") + fileName, "from the folder");

    // findOverrideFigure returns an empty string when no file in the folder matches.
    QCOMPARE(!findOverrideFigure(folder.file(QStringLiteral("IMG")), figure).isEmpty(), replaces);
    QCOMPARE(LoadFigureBytes(figure, true), replaces ? QByteArray("from the folder") : QByteArray("from the archive"));
}

void TestFigures::overrideOnlyWhenAllowed()
{
    TestFolder folder;
    ArchiveBuilder archive(20);
    // Both records are scrambled with key 0x21, so reading from the archive also exercises
    // unscrambling.
    archive.add(12, "archive twelve", 0, 0x21);
    archive.add(13, "archive thirteen", 0, 0x21);
    folder.writeBytes(QStringLiteral("TAVRI.IMG"), archive.bytes());
    folder.writeBytes(QStringLiteral("IMG/012.jpg"), "override twelve");
    // A folder named like a figure is not a picture file.
    QDir().mkpath(folder.file(QStringLiteral("IMG/013.d")));

    QCOMPARE(LoadFigureBytes(12, true), QByteArray("override twelve"));
    QCOMPARE(LoadFigureBytes(12, false), QByteArray("archive twelve"));
    QCOMPARE(LoadFigureBytes(13, true), QByteArray("archive thirteen"));
    // Nothing is cached: a change of the folder shows at the next load.
    QVERIFY(QFile::remove(folder.file(QStringLiteral("IMG/012.jpg"))));
    QCOMPARE(LoadFigureBytes(12, true), QByteArray("archive twelve"));
}

void TestFigures::oversizedOverrideIsPassedOver()
{
    TestFolder folder;
    ArchiveBuilder archive(20);
    archive.add(12, "archive twelve", 255, 0);
    folder.writeBytes(QStringLiteral("TAVRI.IMG"), archive.bytes());
    folder.writeBytes(QStringLiteral("IMG/012.png"), "override");
    QFile big(folder.file(QStringLiteral("IMG/012.png")));
    // One byte over kMaxOverrideBytes is enough for the override to be ignored in favour of the
    // archive.
    QVERIFY(big.resize(kMaxOverrideBytes + 1));
    QCOMPARE(LoadFigureBytes(12, true), QByteArray("archive twelve"));
}

void TestFigures::archiveCutShort_data()
{
    QTest::addColumn<int>("keptBytes"); // -1: the whole archive; -2: no archive at all
    QTest::addColumn<int>("cutOff");
    // Index of 4 entries (32 bytes), then the records of figures 1, 2 and 3, 16 bytes each.
    QTest::newRow("whole") << -1 << 0;
    // Each record is 14 bytes of data plus 2 trailer bytes. 72 bytes hold the index, figures 1 and
    // 2, and half of figure 3, so one figure is cut off.
    QTest::newRow("last record cut") << 32 + 16 + 16 + 8 << 1;
    // The index alone points at three records, none of which are present.
    QTest::newRow("only the index") << 32 << 3;
    QTest::newRow("only the first record") << 32 + 16 << 2;
    // 16 bytes hold only entries 0 and 1 and no records, so all three figures are cut off.
    QTest::newRow("index cut after figure 1") << 16 << 3;
    QTest::newRow("empty file") << 0 << 3;
    // An empty file cuts off all three figures, but a missing archive counts as none cut off.
    QTest::newRow("no archive") << -2 << 0;
}

void TestFigures::archiveCutShort()
{
    QFETCH(int, keptBytes);
    QFETCH(int, cutOff);
    TestFolder folder;
    ArchiveBuilder archive(4);
    for (int figure = 1; figure <= 3; ++figure)
        archive.add(figure, QByteArray(14, char('a' + figure)), 255, 0);
    // 32 index bytes plus three 16-byte records make 80.
    QCOMPARE(archive.bytes().size(), 32 + 3 * 16);
    if (keptBytes != -2)
        folder.writeBytes(QStringLiteral("TAVRI.IMG"), keptBytes < 0 ? archive.bytes() : archive.bytes().left(keptBytes));
    QCOMPARE(figuresCutOff(folder.file(QStringLiteral("TAVRI.IMG")), {1, 2, 3}), cutOff);
}

void TestFigures::missingArchiveGivesTheEmptyPicture()
{
    TestFolder folder;
    // Without an archive, both modes give the empty picture.
    QCOMPARE(LoadFigureBytes(12, false), emptyPicture());
    QCOMPARE(LoadFigureBytes(12, true), emptyPicture());
    // The override folder still serves without an archive.
    folder.writeBytes(QStringLiteral("IMG/012.png"), "png bytes");
    QCOMPARE(LoadFigureBytes(12, true), QByteArray("png bytes"));
}

void TestFigures::picturesFromBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");

    // Bytes that do not decode as a picture give a null image; this includes the empty picture and
    // a PNG cut after 30 bytes.
    QTest::newRow("png") << pngPicture(40, 25) << QSize(40, 25);
    QTest::newRow("gif") << tinyGif << QSize(1, 1);
    QTest::newRow("empty picture") << emptyPicture() << QSize();
    QTest::newRow("no bytes") << QByteArray() << QSize();
    QTest::newRow("not a picture") << QByteArray("this is text, not a picture") << QSize();
    QTest::newRow("truncated png") << pngPicture(40, 25).left(30) << QSize();
}

void TestFigures::picturesFromBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);

    const QImage image = PictureFromBytes(bytes);
    QCOMPARE(image.isNull(), !size.isValid());
    if (size.isValid())
        QCOMPARE(image.size(), size);
}

void TestFigures::pictureFrameTag()
{
    // The tag is centre x, centre y, width and height: 10 + 301 / 2 = 160.5 and 20 + 100 / 2 = 70.
    QCOMPARE(PictureFrame::ofGeometry(QRect(10, 20, 301, 100)).toTag(), QStringLiteral("160.5 70 301 100"));
    // Halves survive at negative positions too: -5 + 3 / 2 = -3.5, and 0 + 1 / 2 = 0.5.
    QCOMPARE(PictureFrame::ofGeometry(QRect(-5, 0, 3, 1)).toTag(), QStringLiteral("-3.5 0.5 3 1"));

    const std::optional<PictureFrame> frame = PictureFrame::fromTag(QStringLiteral("160.5 70 301 100"));
    QVERIFY(frame);
    QCOMPARE(frame->centreX, 160.5f);
    QCOMPARE(frame->height, 100.0f);
    // A tag needs exactly four numbers; empty, short, non-numeric or long tags give no frame.
    QVERIFY(!PictureFrame::fromTag(QString()));
    QVERIFY(!PictureFrame::fromTag(QStringLiteral("1 2 3")));
    QVERIFY(!PictureFrame::fromTag(QStringLiteral("1 2 3 x")));
    QVERIFY(!PictureFrame::fromTag(QStringLiteral("1 2 3 4 5")));
}

void TestFigures::fitting_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<QRect>("expected");

    // The picture is scaled to fit the frame, keeping its proportions, and centred on it. 400 x
    // 200 into 300 x 300 gives 300 x 150, placed at 200 - 150 = 50 and 250 - 75 = 175.
    QTest::newRow("wide picture reduced") << "200 250 300 300" << QSize(400, 200) << QRect(50, 175, 300, 150);
    // Small pictures are enlarged the same way.
    QTest::newRow("wide picture enlarged") << "200 250 300 300" << QSize(100, 50) << QRect(50, 175, 300, 150);
    QTest::newRow("tall picture") << "200 250 300 300" << QSize(50, 100) << QRect(125, 100, 150, 300);
    // 751 x 1500 scaled to height 300 is 150.2 wide, rounded up to 151, while the left edge 200 -
    // 75.5 = 124.5 comes out as 124.
    QTest::newRow("width 150.2 gives 151") << "200 250 300 300" << QSize(751, 1500) << QRect(124, 100, 151, 300);
    QTest::newRow("same proportions") << "200 250 300 300" << QSize(30, 30) << QRect(50, 100, 300, 300);
    // Half values round to even. The 99.5-high frame fits 100 x 100, and 160.5 - 50 = 110.5 and
    // 70.5 - 50 = 20.5 give 110 and 20.
    QTest::newRow("frame halves to even") << "160.5 70.5 301 99.5" << QSize(10, 10) << QRect(110, 20, 100, 100);
    // Width limits this fit: 300 x 149 scaled to width 200 is 99.33 high, rounded up to 100.
    QTest::newRow("height rounded up") << "100 100 200 100" << QSize(300, 149) << QRect(0, 50, 200, 100);
    // 900 x 200 scaled to width 300 is 66.67 high, giving 67. The top edge 100 - 33.33 = 66.67
    // comes out as 66, and the left edge is 100 - 150 = -50.
    QTest::newRow("height 66.67 gives 67") << "100 100 300 100" << QSize(900, 200) << QRect(-50, 66, 300, 67);
    // A frame of zero width leaves no place for the picture.
    QTest::newRow("frame without area") << "100 100 0 100" << QSize(10, 10) << QRect();
}

void TestFigures::fitting()
{
    QFETCH(QString, frame);
    QFETCH(QSize, natural);
    QFETCH(QRect, expected);

    const std::optional<PictureFrame> f = PictureFrame::fromTag(frame);
    QVERIFY(f);
    const QRect fitted = fitPictureGeometry(*f, natural);
    // A null expectation only asks for an empty result, whatever its position.
    if (expected.isNull())
        QVERIFY(fitted.isEmpty());
    else
        QCOMPARE(fitted, expected);
}

QTEST_GUILESS_MAIN(TestFigures)
#include "tst_figurearchive.moc"

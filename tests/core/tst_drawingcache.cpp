#include "core/DrawingCache.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

const QByteArray kPicture = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='3'/>";

QImage gradient(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qPremultiply(qRgba(x * 40, y * 60, 200, 100 + x)));
    }
    return image;
}

QByteArray header(quint32 width, quint32 height)
{
    QByteArray bytes("TAVRI-D1");
    bytes.resize(16);
    qToLittleEndian<quint32>(width, bytes.data() + 8);
    qToLittleEndian<quint32>(height, bytes.data() + 12);
    return bytes;
}

} // namespace

class TestDrawingCache : public QObject
{
    Q_OBJECT
private slots:
    void keptDrawingFoundOnlyForItsPictureAndSize();
    void damagedFileIsNotShown_data();
    void damagedFileIsNotShown();
    void folderThatCannotBeWrittenKeepsNothing();
};

void TestDrawingCache::keptDrawingFoundOnlyForItsPictureAndSize()
{
    QTemporaryDir dir;
    const DrawingCache cache(dir.filePath(QStringLiteral("disegni")));
    const QImage drawing = gradient(QSize(5, 3));
    QVERIFY(cache.find(kPicture, drawing.size()).isNull());

    QVERIFY(cache.keep(kPicture, drawing));
    QCOMPARE(cache.find(kPicture, drawing.size()), drawing);
    // Another size of the same picture, or the same size of a changed picture, is drawn afresh.
    QVERIFY(cache.find(kPicture, QSize(3, 5)).isNull());
    QVERIFY(cache.find(kPicture + ' ', drawing.size()).isNull());

    // A drawing in another format is kept as the premultiplied one it shows as.
    const QImage plain = drawing.convertToFormat(QImage::Format_ARGB32);
    QVERIFY(cache.keep(kPicture, plain));
    QCOMPARE(cache.find(kPicture, plain.size()), drawing);
}

void TestDrawingCache::damagedFileIsNotShown_data()
{
    QTest::addColumn<QByteArray>("contents");
    const QByteArray pixels(5 * 3 * 4, '\x7f');
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header only") << header(5, 3);
    QTest::newRow("cut short") << header(5, 3) + pixels.left(20);
    QTest::newRow("longer") << header(5, 3) + pixels + "x";
    QTest::newRow("another size inside") << header(3, 5) + pixels;
    QTest::newRow("huge size inside") << header(0x80000000u, 1) + pixels;
    QTest::newRow("not ours") << QByteArray("PNG-FILE") + header(5, 3).mid(8) + pixels;
}

// A file in the cache is the program's, but anything may have happened to it: what is
// not the drawing its name promises is not shown, and keeping the drawing mends it.
void TestDrawingCache::damagedFileIsNotShown()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    const DrawingCache cache(dir.path());
    const QSize size(5, 3);
    QFile file(cache.pathFor(kPicture, size));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();

    QVERIFY(cache.find(kPicture, size).isNull());
    const QImage drawing = gradient(size);
    QVERIFY(cache.keep(kPicture, drawing));
    QCOMPARE(cache.find(kPicture, size), drawing);
}

void TestDrawingCache::folderThatCannotBeWrittenKeepsNothing()
{
    QTemporaryDir dir;
    // A file stands where the folder should be made.
    QFile blocker(dir.filePath(QStringLiteral("disegni")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const DrawingCache cache(blocker.fileName());
    QVERIFY(!cache.keep(kPicture, gradient(QSize(2, 2))));
    QVERIFY(cache.find(kPicture, QSize(2, 2)).isNull());
}

QTEST_GUILESS_MAIN(TestDrawingCache)
#include "tst_drawingcache.moc"

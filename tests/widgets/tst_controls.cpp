/*
 * Exercises the program's widgets with synthetic input and made-up data. It checks click counting
 * on three clickable controls and picture fitting from a figure archive written through
 * TestFolder. It also checks SVG drawing reuse in memory and in the user's cache, and that the
 * menu's SVG sources contain no text. archiveOf builds the archive that fitPictureInBox reads, and
 * send and doubleClick deliver mouse events straight to a widget so each test controls the exact
 * event sequence. Each slot builds its own form, so slots share no widgets;
 * svgDrawingKeptBetweenStarts empties the cache folder first so its first drawing is a fresh one.
 */
#include "core/DrawingCache.h"
#include "core/FigureArchive.h"
#include "widgets/ClickWatcher.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FigureBox.h"

#include "TestFolder.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>

namespace {

// An archive of plain records, figure n's entry at byte 8n.
QByteArray archiveOf(const QMap<int, QByteArray> &figures)
{
    // The table has one 8-byte slot per index up to the highest key, so the map must not be empty;
    // slots with no figure stay zero. For {3: 10 bytes, 4: 13 bytes} the table is 5 × 8 = 40
    // bytes.
    const int entries = figures.lastKey() + 1;
    QByteArray bytes(entries * 8, '\0');
    for (auto it = figures.cbegin(); it != figures.cend(); ++it) {
        // The offset is the archive's size before the data is appended, so in that example figure
        // 3 starts at 40 and figure 4 at 40 + 12 = 52.
        qToLittleEndian(qint32(bytes.size()), bytes.data() + 8 * it.key());
        // The length counts the two bytes appended after the data, so 10 bytes of data record 12.
        qToLittleEndian(qint32(it.value().size() + 2), bytes.data() + 8 * it.key() + 4);
        bytes += it.value();
        bytes += char(255);
        bytes += char(0);
    }
    return bytes;
}

void send(QWidget *w, QEvent::Type type)
{
    // Events land on the widget's centre, given in local coordinates with the matching global
    // position.
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    // The buttons state is the state after the event: the left button is held for a press or
    // double-click and none after a release.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    // sendEvent delivers synchronously to the widget without passing through the window system, so
    // no double-click is synthesised; doubleClick sends that whole sequence itself.
    QApplication::sendEvent(w, &event);
}

// What the window system sends for a double click: press, release, double-click, release.
void doubleClick(QWidget *w)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease})
        send(w, type);
}

} // namespace

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void doubleClickActsOnce_data();
    void doubleClickActsOnce();
    void fitPictureInBox();
    void svgPictureKeptPerSize_data();
    void svgPictureKeptPerSize();
    void svgDrawingKeptBetweenStarts();
    void menuPicturesDrawNoText_data();
    void menuPicturesDrawNoText();
};

// The rows cover a FlatButton, an ImageBox and a label that gets its handler through onClick.
void TestControls::doubleClickActsOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("flat button") << "button";
    QTest::newRow("clickable picture") << "image";
    QTest::newRow("label with a click") << "label";
}

void TestControls::doubleClickActsOnce()
{
    QFETCH(QString, kind);
    QWidget form;
    form.resize(300, 200);
    int clicks = 0;
    QWidget *target = nullptr;
    if (kind == QLatin1String("button")) {
        auto *b = Controls::button(&form, QStringLiteral("B"), QRect(10, 10, 100, 40), QStringLiteral("Avanti"),
                                   Design::font(QStringLiteral("Arial"), 12), Qt::white);
        QObject::connect(b, &FlatButton::clicked, [&] { ++clicks; });
        target = b;
    } else if (kind == QLatin1String("image")) {
        auto *i = Controls::image(&form, QStringLiteral("I"), QRect(10, 10, 100, 40));
        QObject::connect(i, &ImageBox::clicked, [&] { ++clicks; });
        target = i;
    } else {
        auto *l = Controls::label(&form, QStringLiteral("L"), QRect(10, 10, 100, 40), QStringLiteral("Testo"),
                                  Design::font(QStringLiteral("Arial"), 12));
        onClick(l, [&] { ++clicks; });
        target = l;
    }
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    doubleClick(target);
    // The four events of a double click count once: the double-click event must not add a second
    // click to the press and release before it.
    QCOMPARE(clicks, 1);
    // Two separate clicks are two clicks.
    send(target, QEvent::MouseButtonPress);
    send(target, QEvent::MouseButtonRelease);
    QCOMPARE(clicks, 2);
}

void TestControls::fitPictureInBox()
{
    TestFolder folder;
    // Figure 3 is a 400 × 200 PNG and figure 4 is bytes that are no picture; indexes 0 to 2 are
    // empty slots.
    folder.writeBytes(QStringLiteral("TAVRI.IMG"), archiveOf({{3, pngPicture(400, 200)}, {4, "not a picture"}}));

    QWidget form;
    form.resize(800, 600);
    auto *box = new ImageBox(&form);
    box->setObjectName(QStringLiteral("Img"));
    box->setGeometry(50, 100, 300, 300);
    // The recorded frame is the box's centre and size: 50 + 300/2 = 200, 100 + 300/2 = 250, then
    // 300 × 300.
    RememberPictureFrame(box);
    QCOMPARE(Design::tag(box).toString(), QStringLiteral("200 250 300 300"));
    form.show();

    FitPictureInBox(LoadFigureBytes(3, true), box);
    QVERIFY(box->isVisible());
    QVERIFY(box->stretch());
    QCOMPARE(box->picture().size(), QSize(400, 200));
    // 400 × 200 scaled to fit 300 × 300 is 300 × 150, centred on (200, 250): x = 200 − 150 = 50, y
    // = 250 − 75 = 175.
    QCOMPARE(box->geometry(), QRect(50, 175, 300, 150));
    // The frame stays where it was recorded, whatever the box now covers.
    QCOMPARE(Design::tag(box).toString(), QStringLiteral("200 250 300 300"));

    FitPictureInBox(LoadFigureBytes(4, true), box);
    // Bytes that do not decode hide the box and drop its picture.
    QVERIFY(!box->isVisible());
    QVERIFY(!box->hasPicture());

    // Figure 3 is shown again first, so that the hiding done by emptyPicture shows as a change.
    FitPictureInBox(LoadFigureBytes(3, true), box);
    QVERIFY(box->isVisible());
    FitPictureInBox(emptyPicture(), box);
    QVERIFY(!box->isVisible());

    // A picture that has its own override shows through the same call.
    folder.writeBytes(QStringLiteral("IMG/003.png"), pngPicture(50, 100));
    // With the override file present, loading figure 3 gives the 50 × 100 PNG instead of the
    // archive's entry.
    FitPictureInBox(LoadFigureBytes(3, true), box);
    QVERIFY(box->isVisible());
    // The picture fits the recorded 300 × 300 frame, not the 300 × 150 box left by the first fit.
    // A scale of 3 gives 150 × 300, so x = 200 − 75 = 125 and y = 250 − 150 = 100.
    QCOMPARE(box->geometry(), QRect(125, 100, 150, 300));
}

void TestControls::svgPictureKeptPerSize_data()
{
    QTest::addColumn<QSize>("resizedTo");
    QTest::addColumn<QString>("replacedBy");
    // The rows keep the same size, change the size, or swap in another SVG at the same size; each
    // one compares the reused box with a newly made one.
    QTest::newRow("drawn again at its size") << QSize(315, 246) << QString();
    // A box that changed since its last paint must not show what was drawn for it before.
    QTest::newRow("resized") << QSize(200, 120) << QString();
    QTest::newRow("another picture") << QSize(315, 246) << QStringLiteral(":/pictures/menu_road.svg");
}

// A picture drawn for the program is drawn once and kept: what a box shows after a
// change is what a new box shows.
void TestControls::svgPictureKeptPerSize()
{
    QFETCH(QSize, resizedTo);
    QFETCH(QString, replacedBy);
    const QString title = QStringLiteral(":/pictures/menu_title.svg");
    QWidget form;
    form.resize(800, 600);
    ImageBox *kept = Controls::image(&form, QStringLiteral("Kept"), QRect(0, 0, 315, 246), title);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage first = kept->grab().toImage();
    // grab returns device pixels, so the image is the logical size times the device pixel ratio.
    QCOMPARE(first.size(), QSize(315, 246) * kept->devicePixelRatioF());

    kept->resize(resizedTo);
    if (!replacedBy.isEmpty())
        kept->setSvg(replacedBy);
    ImageBox *fresh = Controls::image(&form, QStringLiteral("Fresh"), QRect(400, 0, 315, 246),
                                      replacedBy.isEmpty() ? title : replacedBy);
    fresh->resize(resizedTo);
    // Whatever was drawn before, the changed box must match a box made fresh with the same picture
    // and size.
    QCOMPARE(kept->grab().toImage(), fresh->grab().toImage());
    // first.size() is in device pixels, so this extra check runs only when that equals resizedTo,
    // as in the first row at a ratio of 1.
    if (resizedTo == first.size() && replacedBy.isEmpty())
        QCOMPARE(kept->grab().toImage(), first);
}

// A picture's drawing is kept in the user's cache: the next start shows the kept one
// without drawing the picture, and a damaged file is drawn over.
void TestControls::svgDrawingKeptBetweenStarts()
{
    const QString title = QStringLiteral(":/pictures/menu_title.svg");
    QFile file(title);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The cache is keyed by the SVG's bytes, so they are read from the resource to locate the
    // entry.
    const QByteArray picture = file.readAll();
    const QRect place(0, 0, 315, 246);
    // Emptying the cache folder makes the first picture be drawn rather than loaded.
    QVERIFY(QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively());
    QWidget form;
    form.resize(800, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Each call makes a new box at the same place, so every grab goes through the drawing or the
    // cache lookup from the start.
    const auto shown = [&form, &title, &place] {
        return Controls::image(&form, QStringLiteral("Img"), place, title)->grab().toImage();
    };

    const QImage drawn = shown();
    const QSize pixels = drawn.size();
    const DrawingCache cache;
    // The entry's path comes from the picture's bytes and the drawing's pixel size.
    QFile kept(cache.pathFor(picture, pixels));
    QVERIFY2(kept.exists(), qPrintable(kept.fileName()));
    QCOMPARE(shown(), drawn);

    QImage planted(pixels, QImage::Format_ARGB32_Premultiplied);
    planted.fill(Qt::red);
    QVERIFY(cache.keep(picture, planted));
    // A red image stored under the same key shows in a new box, so the box used the kept image and
    // did not draw the SVG.
    QCOMPARE(shown().pixelColor(pixels.width() / 2, pixels.height() / 2), QColor(Qt::red));

    QVERIFY(kept.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Overwriting the entry with bytes that are not an image damages it.
    kept.write("TAVRI-D1 and then nothing of use");
    kept.close();
    // The damaged entry is drawn over: the box shows the SVG's drawing again, and the cache then
    // holds a readable image.
    QCOMPARE(shown(), drawn);
    QVERIFY(!cache.find(picture, pixels).isNull());
}

void TestControls::menuPicturesDrawNoText_data()
{
    QTest::addColumn<QString>("picture");
    for (const char *name : {"menu_title", "menu_road", "menu_car", "menu_moped", "speaker"})
        QTest::newRow(name) << QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(name));
}

// The menu's pictures are drawn before its first text: text in one of them would make
// the first drawing wait for the desktop's fonts. Their lettering is kept as outlines
// (scripts/outline-text.py makes them from resources/pictures/sources).
void TestControls::menuPicturesDrawNoText()
{
    QFETCH(QString, picture);
    QFile file(picture);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader svg(&file);
    int elements = 0;
    while (!svg.atEnd()) {
        // Only start tags are counted and checked; text, comments and end tags are passed over.
        if (svg.readNext() != QXmlStreamReader::StartElement)
            continue;
        ++elements;
        // Any element named text fails the row and names the picture in the message.
        QVERIFY2(svg.name() != QLatin1String("text"), qPrintable(picture));
    }
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    // A file with at most one element, such as an empty root, cannot pass as free of text.
    QVERIFY(elements > 1);
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"

/*
 * Checks computeScreenScale against known screens. The expected factor is the smaller of
 * width/1024 and height/768, and offsetX centres the scaled 1024-wide area horizontally.
 */
#include "core/Scaling.h"

#include <QtTest>

class TestScaling : public QObject
{
    Q_OBJECT

private slots:
    void factorAndOffset_data();
    void factorAndOffset();
};

void TestScaling::factorAndOffset_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<float>("factor");
    QTest::addColumn<int>("offset");
    QTest::newRow("1024x768") << 1024 << 768 << 1.0f << 0;
    QTest::newRow("1280x1024, taller than 4:3") << 1280 << 1024 << 1.25f << 0;
    // 1080/768 gives 1.40625, and 1024 × 1.40625 = 1440, leaving (1920 − 1440) / 2 = 240 on each
    // side.
    QTest::newRow("1920x1080, wide") << 1920 << 1080 << 1.40625f << 240;
    QTest::newRow("800x600") << 800 << 600 << 0.78125f << 0;
    QTest::newRow("1366x768") << 1366 << 768 << 1.0f << 171;
}

void TestScaling::factorAndOffset()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(float, factor);
    QFETCH(int, offset);
    const ScreenScale s = computeScreenScale(width, height);
    QCOMPARE(s.factor, factor);
    QCOMPARE(s.offsetX, offset);
}

QTEST_GUILESS_MAIN(TestScaling)
#include "tst_scaling.moc"

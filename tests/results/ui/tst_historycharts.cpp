/*
 * Lays out a HistoryScreen over an empty SQLite store and checks its two charts from the inside.
 * ChapterChart must show every chapter title whole, wrapping where needed. ErrorChart must place
 * each value label within the chart and not under its plot area. init builds a fresh store and
 * screen for each test, and cleanup drops them, the screen before the store it was given.
 */
#include "ScreenTest.h"
#include "TestServices.h"

#include "core/AppState.h"
#include "results/SqliteResultsStore.h"
#include "results/WeakChapters.h"
#include "results/ui/ChapterChart.h"
#include "results/ui/ErrorChart.h"
#include "results/ui/HistoryScreen.h"

#include <QTemporaryDir>

// The charts of the history screen as laid out on a 1024 x 768 screen (the design size,
// scale 1): what they write stays whole and inside them.
class TestHistoryCharts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyChapterTitleShowsInFull_data();
    void everyChapterTitleShowsInFull();
    void theNumberOverTheTallestBarShows_data();
    void theNumberOverTheTallestBarShows();

private:
    TestServices m_services;
    AppState m_state;
    QTemporaryDir m_dir;
    std::unique_ptr<SqliteResultsStore> m_store;
    std::unique_ptr<HistoryScreen> m_screen;
};

void TestHistoryCharts::init()
{
    m_state.services = m_services.services();
    m_store = std::make_unique<SqliteResultsStore>(m_dir.filePath(QStringLiteral("storico.sqlite")));
    QVERIFY(m_store->open());
    m_screen = std::make_unique<HistoryScreen>(m_state, *m_store, HistoryScreen::DrillOpener());
}

void TestHistoryCharts::cleanup()
{
    // The screen was built on *m_store, so it is destroyed first.
    m_screen.reset();
    m_store.reset();
}

void TestHistoryCharts::everyChapterTitleShowsInFull_data()
{
    QTest::addColumn<bool>("ab");
    QTest::newRow("AB, 25 chapters") << true;
    QTest::newRow("AM, 10 chapters") << false;
}

// Long titles take two lines (three for AM's longest, which has the room) rather than
// being cut with an ellipsis.
void TestHistoryCharts::everyChapterTitleShowsInFull()
{
    QFETCH(bool, ab);
    const Category &category = ab ? m_state.ab : m_state.am;
    auto *chart = control<ChapterChart>(m_screen.get(), QStringLiteral("CapitoliG"));
    // An empty history still gives one score per chapter, so every title is drawn.
    chart->setScores(chaptersByWeakness(category, {}));

    const QStringList shown = chart->shownTitles();
    QCOMPARE(shown.size(), category.chapterNames.size());
    int broken = 0;
    for (int i = 0; i < shown.size(); ++i) {
        const QString full = QStringLiteral("%1  %2").arg(i + 1).arg(category.chapterNames.at(i));
        // Turning the line breaks back into spaces must give "N  title" exactly, so breaks fall
        // only at spaces and no text is dropped or elided.
        QCOMPARE(QString(shown.at(i)).replace(QLatin1Char('\n'), QLatin1Char(' ')), full);
        broken += shown.at(i).contains(QLatin1Char('\n')) ? 1 : 0;
    }
    // The chart is narrow enough that some titles need their second line.
    QVERIFY(broken > 0);
}

void TestHistoryCharts::theNumberOverTheTallestBarShows_data()
{
    QTest::addColumn<QVector<int>>("errors");
    // In each row the largest count is the tallest bar, whose label has the least room above it.
    QTest::newRow("15 errors, the top of the scale") << QVector<int>{2, 15, 4};
    QTest::newRow("10 errors, the lowest top") << QVector<int>{10, 0};
    QTest::newRow("a whole paper wrong") << QVector<int>{30, 3, 1, 0, 12};
}

void TestHistoryCharts::theNumberOverTheTallestBarShows()
{
    QFETCH(QVector<int>, errors);
    auto *chart = control<ErrorChart>(m_screen.get(), QStringLiteral("ErroriG"));
    QVector<ExamEntry> exams;
    for (int e : errors) {
        ExamEntry exam;
        exam.errors = e;
        exam.passed = e <= 3;
        exams << exam;
    }
    chart->setExams(exams);
    for (int i = 0; i < exams.size(); ++i) {
        const QRectF box = chart->valueBox(i);
        QVERIFY2(QRectF(chart->rect()).contains(box), qPrintable(QStringLiteral("exam %1").arg(i)));
        // The label must fit in the chart's rectangle and never sit below the plot area's bottom
        // edge.
        QVERIFY(box.bottom() <= chart->plotArea().bottom());
    }
}

QTEST_MAIN(TestHistoryCharts)
#include "tst_historycharts.moc"

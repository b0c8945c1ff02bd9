// The class report as the instructor prints it: the page opened in a real browser
// (headless Chromium) shows the table with its readiness colours and one chart per
// candidate who sat exams; names holding markup and quotes read as written, on the
// page and in the PDF; a chart's bars say what the exams did.
#include "classroom/ClassReport.h"
#include "classroom/ClassReportPage.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>
#include <unistd.h>

namespace {

const QColor kHeader(0x1f, 0x38, 0x64);
const QColor kPassed(0, 150, 0);
const QColor kFailed(192, 0, 0);

// The names a school may well type, markup and SQL included.
const QString kTricky = QStringLiteral("D'Amico <b>Dario</b> & \"Dino\"; DROP TABLE x");

QVector<ExamEntry> examsWith(const QVector<int> &errors)
{
    QVector<ExamEntry> exams;
    for (int e : errors)
        exams.append({QDateTime(QDate(2026, 3, 1), QTime(9, 0)), PaperKind::AB, 900, e, e <= 3});
    return exams;
}

CandidateReport candidate(int id, const QString &code, const QString &name, const QVector<int> &errors,
                          const std::optional<ChapterScore> &weakest)
{
    CandidateReport c;
    c.candidate = {id, code, name, 0};
    c.latestExams = examsWith(errors);
    c.examsRecent = int(errors.size());
    c.standing = examStanding(c.latestExams, ReadinessRule());
    c.weakest = weakest;
    return c;
}

ClassReport threeCandidates()
{
    ClassReport report;
    report.madeAt = QDateTime(QDate(2026, 3, 20), QTime(10, 40));
    const QVector<ChapterScore> chapters =
        answeredChaptersByWeakness({{12, 40, 18}, {14, 60, 12}, {11, 200, 22}, {3, 12, 2}, {25, 4, 3}});
    report.candidates = {candidate(3, QStringLiteral("C<3>"), QStringLiteral("Conti Carla"), {}, std::nullopt),
                         candidate(1, QStringLiteral("A&1"), kTricky, {7, 2, 5, 3, 9, 1}, chapters.at(0)),
                         candidate(2, QStringLiteral("B2"), QStringLiteral("Bruni Bruno"), {0, 1, 2, 0, 1, 3, 0, 2}, chapters.at(1))};
    report.chapters = chapters;
    return report;
}

bool near(QRgb pixel, const QColor &colour)
{
    return std::abs(qRed(pixel) - colour.red()) < 12 && std::abs(qGreen(pixel) - colour.green()) < 12
           && std::abs(qBlue(pixel) - colour.blue()) < 12;
}

// The rows of the picture that hold a run of at least minRun pixels of the colour.
QVector<int> rowsWithRun(const QImage &image, const QColor &colour, int minRun)
{
    QVector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width() && run < minRun; ++x)
            run = near(image.pixel(x, y), colour) ? run + 1 : 0;
        if (run >= minRun)
            rows << y;
    }
    return rows;
}

// Rows grouped into bands of consecutive rows (gaps of up to gap rows joined).
int bands(const QVector<int> &rows, int gap)
{
    int count = 0;
    for (int i = 0; i < rows.size(); ++i) {
        if (i == 0 || rows.at(i) - rows.at(i - 1) > gap)
            ++count;
    }
    return count;
}

int pixelsOf(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &wanted)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += wanted(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// The page as headless Chromium shows it in a window of 1280 by 900.
QImage screenshot(const QString &page, const QString &folder)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        return QImage();
    const QString shot = folder + QStringLiteral("/shot.png");
    QStringList args{QStringLiteral("--headless"), QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                     QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
                     QStringLiteral("--disable-sync"), QStringLiteral("--hide-scrollbars"),
                     QStringLiteral("--user-data-dir=") + folder + QStringLiteral("/profile"),
                     QStringLiteral("--window-size=1280,900"), QStringLiteral("--screenshot=") + shot,
                     QUrl::fromLocalFile(page).toString()};
    if (geteuid() == 0)
        args.prepend(QStringLiteral("--no-sandbox"));
    QProcess browser;
    browser.start(chromium, args);
    if (!browser.waitForFinished(90000)) {
        browser.kill();
        browser.waitForFinished();
    }
    const QImage image(shot);
    if (image.isNull())
        qWarning("%s", browser.readAllStandardError().constData());
    return image;
}

} // namespace

class TestClassReportPage : public QObject
{
    Q_OBJECT

private slots:
    void browserShowsTheTableAndTheCharts();
    void namesReadAsWritten();
    void pdfHoldsTheReport();
    void chartBarsFollowTheExams();
};

void TestClassReportPage::browserShowsTheTableAndTheCharts()
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("classe.html"));
    QString problem;
    QVERIFY2(ClassReportPage::writeHtml(threeCandidates(), page, &problem), qPrintable(problem));
    const QImage shot = screenshot(page, dir.path());
    QVERIFY2(!shot.isNull(), "headless Chromium gave no screenshot (Debian package chromium)");
    QCOMPARE(shot.size(), QSize(1280, 900));

    // Text: a page, not a blank one.
    const int dark = pixelsOf(shot, shot.rect(), [](QRgb p) { return qGray(p) < 90; });
    QVERIFY2(dark > 5000, qPrintable(QString::number(dark)));
    // The header rows of both tables, wide dark blue bands (a band of two lines of
    // text is broken by the text).
    QCOMPARE(bands(rowsWithRun(shot, kHeader, 400), 40), 2);
    // The readiness words on their colours: one candidate each.
    for (const QColor &c : {QColor(0xc6, 0xef, 0xce), QColor(0xff, 0xe6, 0x99), QColor(0xff, 0xc7, 0xce)}) {
        const int cell = pixelsOf(shot, shot.rect(), [&](QRgb p) { return near(p, c); });
        QVERIFY2(cell > 1500, qPrintable(QStringLiteral("%1: %2").arg(c.name()).arg(cell)));
    }
    // The charts: green and red bars in the last column, in two bands of rows (the third
    // candidate sat no exam).
    const QRect charts(800, 0, shot.width() - 800, shot.height());
    QVector<int> chartRows;
    for (int y = 0; y < shot.height(); ++y) {
        if (pixelsOf(shot, QRect(charts.left(), y, charts.width(), 1), [](QRgb p) { return near(p, kPassed) || near(p, kFailed); }) > 0)
            chartRows << y;
    }
    QCOMPARE(bands(chartRows, 3), 2);
    QVERIFY(pixelsOf(shot, charts, [](QRgb p) { return near(p, kPassed); }) > 150);
    QVERIFY(pixelsOf(shot, charts, [](QRgb p) { return near(p, kFailed); }) > 150);
}

void TestClassReportPage::namesReadAsWritten()
{
    const QString html = ClassReportPage::html(threeCandidates());
    QVERIFY(!html.contains(QStringLiteral("<b>Dario</b>")));
    QTextDocument document;
    document.setHtml(html);
    const QString text = document.toPlainText();
    for (const QString &written : {kTricky, QStringLiteral("C<3>"), QStringLiteral("A&1"), QStringLiteral("AB 2 Segnali di pericolo (45% errate)"),
                                   QStringLiteral("nessun esame"), QStringLiteral("PRONTO"), QStringLiteral("QUASI"), QStringLiteral("NON PRONTO")})
        QVERIFY2(text.contains(written), qPrintable(written));
    // Two charts, embedded.
    QCOMPARE(html.count(QStringLiteral("<img src=\"data:image/png;base64,")), 2);
    QVERIFY(html.contains(QStringLiteral("alt=\"Errori negli ultimi 6 esami: 7, 2, 5, 3, 9, 1\"")));
}

void TestClassReportPage::pdfHoldsTheReport()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("classe.pdf"));
    QString problem;
    QVERIFY2(ClassReportPage::writePdf(threeCandidates(), pdf, &problem), qPrintable(problem));
    // In the order written, without the spaces and line breaks of the layout (a long
    // name takes more than one line of its cell).
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    QVERIFY2(text.waitForFinished(30000) && text.exitCode() == 0, "pdftotext (Debian package poppler-utils) could not read the PDF");
    const auto squeezed = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); };
    const QString words = squeezed(QString::fromUtf8(text.readAllStandardOutput()));
    for (const QString &w : {kTricky, QStringLiteral("C<3>"), QStringLiteral("Preparazione della classe all'esame di teoria"),
                             QStringLiteral("AB 4 Segnali di obbligo"), QStringLiteral("pagina 1 di 1")})
        QVERIFY2(words.contains(squeezed(w)), qPrintable(w));

    QVERIFY(!ClassReportPage::writePdf(threeCandidates(), dir.filePath(QStringLiteral("no/such/folder.pdf")), &problem));
    QVERIFY2(problem.startsWith(QStringLiteral("impossibile scrivere il file \"%1\"").arg(dir.filePath(QStringLiteral("no/such/folder.pdf")))),
             qPrintable(problem));
}

// One bar per exam from the left, green when passed, red otherwise, as tall as the errors.
void TestClassReportPage::chartBarsFollowTheExams()
{
    const QImage chart = ClassReportPage::errorChart(examsWith({0, 10, 2}), 10);
    const int slot = chart.width() / ClassReport::kChartExams;
    const auto column = [&](int exam) { return QRect(exam * slot + slot / 2, 0, 1, chart.height()); };
    const auto height = [&](int exam, const QColor &colour) {
        return pixelsOf(chart, column(exam), [&](QRgb p) { return near(p, colour); });
    };
    QVERIFY(height(0, kPassed) > 0);
    QCOMPARE(height(0, kFailed), 0);
    QCOMPARE(height(1, kPassed), 0);
    QVERIFY(height(1, kFailed) > 4 * height(2, kPassed));
    QVERIFY(height(2, kPassed) > height(0, kPassed));
    QCOMPARE(height(3, kPassed) + height(3, kFailed), 0);
}

QTEST_MAIN(TestClassReportPage)
#include "tst_classreportpage.moc"

/*
 * Drives HistoryScreen end to end over a Fixture of synthetic AB and AM banks and a fresh SQLite
 * store. It checks the exam table, readiness, chapter ranking, drill buttons, keyboard focus, the
 * pass-probability block and the error chart's scale. Each test records its history through the
 * Fixture before building the screen. Drills stands in for the drill opener: it keeps each list,
 * category and subject it is handed. Its onSheet hook lets a test record practice answers during a
 * drill, so the screen's state after the drill can be checked.
 */
#include "ScreenTest.h"
#include "TestFolder.h"
#include "TestServices.h"

#include "core/AppState.h"
#include "core/QuestionRecord.h"
#include "results/SqliteResultsStore.h"
#include "results/ui/ChapterChart.h"
#include "results/ui/ErrorChart.h"
#include "results/ui/HistoryScreen.h"
#include "results/ui/TrendChart.h"
#include "practice/PracticeList.h"
#include "widgets/FlatButton.h"

#include <QGroupBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// No zone is given, so this is local time and the table shows 09:00 as written.
// addDays(2).addSecs(3723) adds 1 h 2 min 3 s, giving 04/03/2026 10:02.
const QDateTime kMorning(QDate(2026, 3, 2), QTime(9, 0, 0));

// Synthetic banks of both categories and a history file beside them.
struct Fixture
{
    TestFolder folder;
    TestServices services;
    AppState state;
    QTemporaryDir dir;
    // Members initialise in declaration order, so dir exists before store takes a path inside it.
    SqliteResultsStore store{dir.filePath(QStringLiteral("storico.sqlite"))};

    Fixture()
    {
        state.services = services.services();
        state.ab.bank = QuestionBank(syntheticBank(state.ab.chapters, 10));
        state.am.bank = QuestionBank(syntheticBank(state.am.chapters, 0));
        QVERIFY(store.open());
    }

    static QString code(const Category &category, int index) { return QuestionRecord(category.bank.record(index)).questionCode(); }

    // An exam on the statements at the given bank indices; those in wrong are marked wrong.
    void recordExam(const Category &category, PaperKind kind, const QDateTime &when, const QVector<int> &indices,
                    const QVector<int> &wrong, int seconds)
    {
        CorrectedExam e;
        e.when = when;
        e.kind = kind;
        e.category = category.shortName;
        e.secondsUsed = seconds;
        for (int index : indices) {
            const bool isWrong = wrong.contains(index);
            e.statements.append({code(category, index), QLatin1Char('V'), isWrong ? QLatin1Char('R') : QLatin1Char('V')});
            e.errors += isWrong ? 1 : 0;
        }
        e.passed = e.errors <= 3;
        QVERIFY(store.recordExam(e));
    }

    void recordPractice(const Category &category, int index, bool right)
    {
        // Practice is dated ten days after kMorning, later than every exam these tests record.
        QVERIFY(store.recordPracticeAnswer({kMorning.addDays(10), category.shortName, code(category, index), QLatin1Char('V'), right}));
    }
};

// The indices 1..30 of a bank: chapters 1 to 30 statements of the first chapter.
QVector<int> firstThirty()
{
    QVector<int> indices;
    for (int i = 1; i <= 30; ++i)
        indices << i;
    return indices;
}

// A drill opener that keeps what it was asked and lets the test answer on the "sheet".
struct Drills
{
    // One entry per opening, in call order, so index 0 is the first drill opened.
    QList<QVector<qint16>> lists;
    QList<CategoryId> categories;
    QStringList subjects;
    std::function<void(const QVector<qint16> &)> onSheet;

    HistoryScreen::DrillOpener opener()
    {
        // The lambda captures this, so a Drills must outlive any screen given its opener. Each
        // test declares it before the screen, so it is destroyed after.
        return [this](QWidget *parent, const Category &category, const QVector<qint16> &list, const QString &subject) {
            QVERIFY(parent);
            lists << list;
            categories << category.id;
            subjects << subject;
            // onSheet runs inside the opener call, before control returns to the screen, so
            // answers it records are in the store when the screen reads it again.
            if (onSheet)
                onSheet(list);
        };
    }
};

QString cell(HistoryScreen &screen, const char *column, int row)
{
    // Table cells are named column(row), e.g. "DataL(0)" for the newest exam's date.
    return textOf(&screen, QStringLiteral("%1(%2)").arg(QLatin1String(column)).arg(row));
}

} // namespace

class TestHistoryScreen : public QObject
{
    Q_OBJECT

private slots:
    void listsTheCategorysExamsNewestFirst();
    void emptyHistory();
    void chaptersFromTheWeakest();
    void drillOfTheMistakes();
    void drillOfTheWeakestChapter();
    void escClosesOtherKeysDoNothing();
    void rowOutOfBoundsInTheFile();
    void drillOpenedByKeyboard();
    void chanceOfPassingAndThePlan();
    void errorScaleStaysWithinAPaper_data();
    void errorScaleStaysWithinAPaper();
};

void TestHistoryScreen::listsTheCategorysExamsNewestFirst()
{
    Fixture f;
    // AM chapter 1 holds bank indices 1-252.
    f.recordExam(f.state.am, PaperKind::AM, kMorning, firstThirty(), {1, 2}, 700);
    // Five errors fail, and 1500 seconds show as 25:00; the 65-second exam shows as 01:05.
    f.recordExam(f.state.am, PaperKind::AM, kMorning.addDays(1), firstThirty(), {3, 4, 5, 6, 7}, 1500);
    f.recordExam(f.state.am, PaperKind::AM, kMorning.addDays(2).addSecs(3723), firstThirty(), {}, 65);
    // A RevisedAB exam is recorded under AB, so it must not appear among AM's rows.
    f.recordExam(f.state.ab, PaperKind::RevisedAB, kMorning.addDays(3), firstThirty(), {1, 2, 3, 4}, 1200);

    HistoryScreen screen(f.state, f.store, HistoryScreen::DrillOpener());
    QCOMPARE(screen.objectName(), QStringLiteral("Storico"));
    QCOMPARE(control<FlatButton>(&screen, QStringLiteral("CategoriaP(0)"))->text(), QStringLiteral("Patente A e B"));
    // The screen opens on AB, button 0; clicking button 1 switches to AM.
    QTest::mouseClick(control(&screen, QStringLiteral("CategoriaP(1)")), Qt::LeftButton);
    QCOMPARE(screen.category().id, CategoryId::AM);

    // Row 0 is the newest AM exam, from kMorning plus two days. Row 3 is empty because AM has
    // three exams.
    QCOMPARE(cell(screen, "DataL", 0), QStringLiteral("04/03/2026 10:02"));
    QCOMPARE(cell(screen, "SchedaL", 0), QStringLiteral("AM"));
    QCOMPARE(cell(screen, "ErroriL", 0), QStringLiteral("0"));
    QCOMPARE(cell(screen, "EsitoL", 0), QStringLiteral("IDONEO"));
    QCOMPARE(cell(screen, "TempoL", 0), QStringLiteral("01:05"));
    QCOMPARE(cell(screen, "ErroriL", 1), QStringLiteral("5"));
    QCOMPARE(cell(screen, "EsitoL", 1), QStringLiteral("RESPINTO"));
    // Outcome colour: red for the failed row 1, green for the passed, oldest row 2.
    QCOMPARE(textColorOf(control(&screen, QStringLiteral("EsitoL(1)"))), QColor(192, 0, 0));
    QCOMPARE(textColorOf(control(&screen, QStringLiteral("EsitoL(2)"))), QColor(0, 128, 0));
    QCOMPARE(cell(screen, "TempoL", 1), QStringLiteral("25:00"));
    QCOMPARE(cell(screen, "DataL", 2), QStringLiteral("02/03/2026 09:00"));
    QVERIFY(cell(screen, "DataL", 3).isEmpty());
    QVERIFY(!control(&screen, QStringLiteral("NessunEsameL"))->isVisibleTo(&screen));
    // The chart runs from the oldest.
    QVector<int> charted;
    for (const ExamEntry &e : control<ErrorChart>(&screen, QStringLiteral("ErroriG"))->exams())
        charted << e.errors;
    QCOMPARE(charted, (QVector<int>{2, 5, 0}));
    // Readiness as the instructor's report judges it: two of the last five passed.
    // The longest word still leaves both lines whole inside the label's box.
    const QLabel *readiness = control<QLabel>(&screen, QStringLiteral("PreparazioneL"));
    // The height of the word-wrapped text must fit the label's contents, or its second line would
    // be clipped.
    QVERIFY(readiness->fontMetrics()
                .boundingRect(readiness->contentsRect(), int(readiness->alignment()) | Qt::TextWordWrap, readiness->text())
                .height()
            <= readiness->contentsRect().height());
    QCOMPARE(textOf(&screen, QStringLiteral("PreparazioneL")),
             QStringLiteral("Preparazione: NON PRONTO\n2 superati negli ultimi 5"));
    QCOMPARE(textColorOf(control(&screen, QStringLiteral("PreparazioneL"))), QColor(192, 0, 0));

    // The revised exam belongs to AB.
    QTest::mouseClick(control(&screen, QStringLiteral("CategoriaP(0)")), Qt::LeftButton);
    QCOMPARE(cell(screen, "SchedaL", 0), QStringLiteral("Revisione"));
    QCOMPARE(cell(screen, "EsitoL", 0), QStringLiteral("RESPINTO"));
    QCOMPARE(textOf(&screen, QStringLiteral("PreparazioneL")),
             QStringLiteral("Preparazione: NON PRONTO\n0 superati negli ultimi 5"));
    QVERIFY(cell(screen, "DataL", 1).isEmpty());
}

void TestHistoryScreen::emptyHistory()
{
    Fixture f;
    Drills drills;
    HistoryScreen screen(f.state, f.store, drills.opener());
    // With no exams the table is empty and the notice shows, yet the chapter chart still lists all
    // 25 AB chapters. Both drill buttons are disabled, and the mistakes button shows a count of 0.
    QVERIFY(control(&screen, QStringLiteral("NessunEsameL"))->isVisibleTo(&screen));
    QVERIFY(cell(screen, "DataL", 0).isEmpty());
    QVERIFY(control<ErrorChart>(&screen, QStringLiteral("ErroriG"))->exams().isEmpty());
    QCOMPARE(control<ChapterChart>(&screen, QStringLiteral("CapitoliG"))->scores().size(), 25);
    auto *errors = control<FlatButton>(&screen, QStringLiteral("RipassaErroriP"));
    QCOMPARE(errors->text(), QStringLiteral("Ripassa gli errori (0)"));
    QVERIFY(!errors->isEnabled());
    QVERIFY(!control(&screen, QStringLiteral("RipassaCapitoloP"))->isEnabled());
}

void TestHistoryScreen::chaptersFromTheWeakest()
{
    Fixture f;
    // AB chapter 1 is 1-531, chapter 2 532-1193, chapter 3 from 1194: three wrong of
    // twelve in the first, six of twelve in the second, two of two in the third, too few
    // to call it weak.
    QVector<int> indices{1194, 1195};
    for (int i = 0; i < 12; ++i)
        indices << 1 + i << 600 + i;
    f.recordExam(f.state.ab, PaperKind::AB, kMorning, indices, {2, 3, 4, 600, 601, 602, 603, 604, 605, 1194, 1195}, 900);
    HistoryScreen screen(f.state, f.store, HistoryScreen::DrillOpener());
    const QVector<ChapterScore> scores = control<ChapterChart>(&screen, QStringLiteral("CapitoliG"))->scores();
    // Chapter 2 (50%) ranks before chapter 1 (25%). Chapter 3 comes only third despite 100%, since
    // two answers are too few. Unanswered chapters follow.
    QCOMPARE(scores.size(), 25);
    QCOMPARE(scores.at(0).chapter, 2);
    QCOMPARE(scores.at(0).title, QStringLiteral("Segnali di pericolo"));
    QCOMPARE(scores.at(0).answered, 12);
    QCOMPARE(scores.at(0).wrong, 6);
    QCOMPARE(scores.at(1).chapter, 1);
    QCOMPARE(scores.at(1).percentWrong(), 25.0);
    QCOMPARE(scores.at(2).chapter, 3);
    QCOMPARE(scores.at(2).percentWrong(), 100.0);
    QCOMPARE(scores.at(3).answered, 0);
    // summary().weakest names the same chapter that heads the chart.
    QCOMPARE(screen.summary().weakest.value_or(0), 2);
}

// The mistakes open in bank order; what is answered right on the sheet leaves them.
void TestHistoryScreen::drillOfTheMistakes()
{
    Fixture f;
    // AM mistakes are 3, 9 and 20. The AB exam's index 7 belongs to the other category and must
    // not count.
    f.recordExam(f.state.am, PaperKind::AM, kMorning, firstThirty(), {9, 3, 20}, 800);
    f.recordExam(f.state.ab, PaperKind::AB, kMorning, firstThirty(), {7}, 800);
    // A wrong practice answer adds 600 to the mistakes and a right one on 20 removes it, leaving
    // 3, 9 and 600.
    f.recordPractice(f.state.am, 600, false);
    f.recordPractice(f.state.am, 20, true);

    Drills drills;
    // Answers the drill's first statement right on the sheet, so index 3 should leave the list
    // after the drill.
    drills.onSheet = [&](const QVector<qint16> &list) { f.recordPractice(f.state.am, list.first(), true); };
    HistoryScreen screen(f.state, f.store, drills.opener());
    // showCategory(1) selects AM, as the second category button does.
    screen.showCategory(1);
    auto *button = control<FlatButton>(&screen, QStringLiteral("RipassaErroriP"));
    QCOMPARE(button->text(), QStringLiteral("Ripassa gli errori (3)"));
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);

    QCOMPARE(drills.categories, QList<CategoryId>{CategoryId::AM});
    QCOMPARE(drills.lists.first(), (QVector<qint16>{3, 9, 600}));
    QCOMPARE(drills.subjects, QStringList{QStringLiteral("ripasso degli errori")});
    // The button's count reflects the store as it stands once the opener returns.
    QCOMPARE(button->text(), QStringLiteral("Ripassa gli errori (2)"));
    QCOMPARE(screen.summary().mistakes, (QVector<qint16>{9, 600}));
    QVERIFY(button->isEnabled());
}

void TestHistoryScreen::drillOfTheWeakestChapter()
{
    Fixture f;
    // AM chapter 2 holds 253-588: two wrong of ten there; one wrong of two in chapter 1
    // is a higher share, but too few answers to call it weak.
    f.recordExam(f.state.am, PaperKind::AM, kMorning, {1, 2, 253, 254, 255, 256, 257, 258, 259, 260, 261, 262}, {1, 253, 254}, 800);
    Drills drills;
    HistoryScreen screen(f.state, f.store, drills.opener());
    screen.showCategory(1);
    QTest::mouseClick(control(&screen, QStringLiteral("RipassaCapitoloP")), Qt::LeftButton);
    QCOMPARE(drills.lists.size(), 1);
    // The subject is the weakest chapter's name; index 1 is chapter 2.
    QCOMPARE(drills.subjects, QStringList{f.state.am.chapterNames.at(1)});
    // The whole chapter, as its topic button gives it: blocks in order, each mixed.
    const QVector<qint16> &list = drills.lists.first();
    QVector<qint16> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    // As a set the list equals chapterPracticeList for chapter 2. As a sequence it differs from
    // sorted order, so it was mixed.
    QCOMPARE(sorted, chapterPracticeList(f.state.am.chapters, 2));
    QVERIFY(list != sorted);
    // The records' first five characters never decrease along the list, so blocks keep their order
    // while items inside a block are mixed.
    for (int i = 1; i < list.size(); ++i)
        QVERIFY(f.state.am.bank.record(list.at(i - 1)).left(5) <= f.state.am.bank.record(list.at(i)).left(5));
}

// Only Escape without modifiers closes the screen; Return, Space and Shift+Escape leave it shown.
void TestHistoryScreen::escClosesOtherKeysDoNothing()
{
    Fixture f;
    HistoryScreen screen(f.state, f.store, HistoryScreen::DrillOpener());
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    for (const auto &[key, modifiers] : {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Space, Qt::NoModifier},
                                         std::pair{Qt::Key_Escape, Qt::ShiftModifier}}) {
        QTest::keyClick(&screen, key, modifiers);
        QVERIFY(screen.isVisible());
    }
    QTest::keyClick(&screen, Qt::Key_Escape);
    QVERIFY(!screen.isVisible());
}

// An exam row of two billion errors put into the file by another program: the screen
// opens with the sound exams only (such a row once hung it, drawing one scale line per
// error).
void TestHistoryScreen::rowOutOfBoundsInTheFile()
{
    Fixture f;
    f.recordExam(f.state.ab, PaperKind::AB, kMorning, firstThirty(), {1, 2}, 700);
    {
        // A separate connection named "raw" writes straight into the store's exams table,
        // bypassing SqliteResultsStore.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(f.store.path());
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("INSERT INTO exams (taken_at, category, paper, seconds_used, errors, passed) "
                                                  "VALUES (1772442000, 'AB', 'AB', 600, 2000000000, 0)")));
        db.close();
    }
    // The QSqlDatabase object must be gone before removeDatabase, hence the inner block; otherwise
    // Qt warns that the connection is still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));

    HistoryScreen screen(f.state, f.store, HistoryScreen::DrillOpener());
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // Only the sound exam is shown, in the table and in the chart.
    QCOMPARE(cell(screen, "ErroriL", 0), QStringLiteral("2"));
    QVERIFY(cell(screen, "DataL", 1).isEmpty());
    auto *chart = control<ErrorChart>(&screen, QStringLiteral("ErroriG"));
    QCOMPARE(chart->exams().size(), 1);
    // grab() forces the chart to paint, so drawing must finish while the bad row is in the file.
    QVERIFY(!chart->grab().isNull());
}

// The screen opens on the first category button; the arrows go from the category
// buttons down to the drill buttons, and Enter presses the one reached.
void TestHistoryScreen::drillOpenedByKeyboard()
{
    Fixture f;
    f.recordExam(f.state.am, PaperKind::AM, kMorning, firstThirty(), {9, 3, 20}, 800);
    Drills drills;
    HistoryScreen screen(f.state, f.store, drills.opener());
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // Name of the focused widget, or empty when nothing has focus.
    const auto focused = [&screen] { return screen.focusWidget() ? screen.focusWidget()->objectName() : QString(); };
    QStringList path{focused()};
    for (const auto key : {Qt::Key_Right, Qt::Key_Return, Qt::Key_Down, Qt::Key_Left}) {
        // Keys go to the focused widget, falling back to the screen when nothing has focus.
        QTest::keyClick(screen.focusWidget() ? screen.focusWidget() : &screen, key);
        path << focused();
    }
    // Right moves along the category buttons, and Return selects AM without moving focus. Down
    // then reaches the chapter drill, and Left reaches the mistakes drill.
    QCOMPARE(path, (QStringList{"CategoriaP(0)", "CategoriaP(1)", "CategoriaP(1)", "RipassaCapitoloP", "RipassaErroriP"}));
    QCOMPARE(screen.category().id, CategoryId::AM);
    QTest::keyClick(screen.focusWidget(), Qt::Key_Return);
    QCOMPARE(drills.subjects, QStringList{QStringLiteral("ripasso degli errori")});
    // Return on the mistakes button opens AM's three mistakes in bank order.
    QCOMPARE(drills.lists.first(), (QVector<qint16>{3, 9, 20}));
}

// The chance of passing at the top: large, with its interval in words and the sentence a
// screen reader hears; the chapters of most gain; "Studia ora" opens the plan drawn from
// them. Without enough recent answers the screen says so.
void TestHistoryScreen::chanceOfPassingAndThePlan()
{
    Fixture f;
    // The clock is two days past the practice answers, which are dated kMorning plus ten days, so
    // all of them count as recent.
    f.services.clock.set(kMorning.addDays(12));
    const Category &am = f.state.am;
    // Fifteen answers on the first statements of each AM chapter. Only chapter 2 (c == 1) gets
    // wrong ones, at even i, which makes 8 wrong of its 15. Over AM's ten chapters that is 150
    // answers, above the 100 needed.
    for (int c = 0; c < am.chapters.count(); ++c) {
        for (int i = 0; i < 15; ++i)
            f.recordPractice(am, am.chapters.rangeAt(c).first + i, c != 1 || i % 2 == 1);
    }
    Drills drills;
    HistoryScreen screen(f.state, f.store, drills.opener());
    screen.showCategory(1);
    const PassEstimate &estimate = screen.passSummary().main();
    QVERIFY(estimate.enough);
    QCOMPARE(estimate.paper, PaperKind::AM);
    // The big number, the interval text and the accessible name come from the same estimate:
    // percentText for display, wholePercent for speech.
    QCOMPARE(textOf(&screen, QStringLiteral("PercentualeL")), percentText(estimate.probability));
    QCOMPARE(textOf(&screen, QStringLiteral("IntervalloL")),
             QStringLiteral("tra %1 e %2").arg(percentText(estimate.low), percentText(estimate.high)));
    QCOMPARE(control(&screen, QStringLiteral("PercentualeL"))->accessibleName(),
             QStringLiteral("Probabilità di superare l'esame AM: %1 per cento, tra %2 e %3")
                 .arg(wholePercent(estimate.probability))
                 .arg(wholePercent(estimate.low))
                 .arg(wholePercent(estimate.high)));
    QVERIFY(control(&screen, QStringLiteral("AltraSchedaL"))->isHidden());
    QCOMPARE(control<QGroupBox>(&screen, QStringLiteral("ProbabilitaF"))->title(), QStringLiteral("Probabilità di superare l'esame AM"));
    QCOMPARE(control<TrendChart>(&screen, QStringLiteral("AndamentoG"))->days().size(), 30);
    const QStringList gains = textOf(&screen, QStringLiteral("GuadagnoL")).split(QLatin1Char('\n'));
    // The second line of the gains text must name chapter 2, the only chapter with mistakes.
    QVERIFY2(gains.size() >= 2 && gains.at(1).startsWith(am.chapterNames.at(1)), qPrintable(gains.join(QLatin1Char('|'))));

    QTest::mouseClick(control(&screen, QStringLiteral("StudiaP")), Qt::LeftButton);
    QCOMPARE(drills.subjects, QStringList{QStringLiteral("piano di studio")});
    const QVector<qint16> &plan = drills.lists.first();
    // The plan holds 40 items; the first ten are checked.
    QCOMPARE(plan.size(), 40);
    const ChapterRange second = am.chapters.rangeAt(1);
    // The eight wrong answers of chapter 2 first, the oldest first, then its statements
    // never answered.
    QVector<qint16> expected;
    // Offsets 0, 2, ..., 14 are the eight wrong answers. Offsets 15 and 16 are the first two
    // chapter 2 statements never answered.
    for (int i = 0; i < 15; i += 2)
        expected << qint16(second.first + i);
    expected << qint16(second.first + 15) << qint16(second.first + 16);
    QCOMPARE(plan.mid(0, 10), expected);
    QVERIFY(control(&screen, QStringLiteral("StudiaP"))->isEnabled());

    // AB has no answers, so the estimate shows a dash and the notice asking for at least 100
    // answers.
    screen.showCategory(0);
    QCOMPARE(textOf(&screen, QStringLiteral("PercentualeL")), QStringLiteral("-"));
    QCOMPARE(textOf(&screen, QStringLiteral("IntervalloL")), QStringLiteral("Servono almeno 100 risposte"));
    // Every text of the block shows whole, the two-line notice included.
    for (const char *name : {"PercentualeL", "IntervalloL", "AltraSchedaL"}) {
        const auto *label = control<QLabel>(&screen, QString::fromLatin1(name));
        // Each label's word-wrapped text must fit its contents height, so no part of the notice is
        // clipped.
        const QRect needed = QFontMetrics(label->font()).boundingRect(label->contentsRect(), Qt::TextWordWrap | label->alignment(),
                                                                      label->text());
        QVERIFY2(needed.height() <= label->contentsRect().height(), name);
    }
    // The accessible name carries the notice too.
    QVERIFY(control(&screen, QStringLiteral("PercentualeL"))->accessibleName().contains(QStringLiteral("Servono almeno 100 risposte")));
    // AltraSchedaL is hidden while AM is shown, but shows for AB.
    QVERIFY(!control(&screen, QStringLiteral("AltraSchedaL"))->isHidden());
}

void TestHistoryScreen::errorScaleStaysWithinAPaper_data()
{
    // Top and step by worst count: up to ten gives top 10 in steps of 2, and eleven rounds up to
    // 15 in steps of 5. Thirty stays at 30; negatives fall back to 10, and anything above a paper
    // is capped at 30.
    QTest::addColumn<int>("worst");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("step");
    QTest::newRow("none") << 0 << 10 << 2;
    QTest::newRow("up to ten") << 10 << 10 << 2;
    QTest::newRow("eleven") << 11 << 15 << 5;
    QTest::newRow("a whole paper") << 30 << 30 << 5;
    QTest::newRow("below zero") << -7 << 10 << 2;
    QTest::newRow("two billion") << 2000000000 << 30 << 5;
    QTest::newRow("largest int") << std::numeric_limits<int>::max() << 30 << 5;
}

// The chart is drawn whatever it is given: no line of its own per unit of a value.
void TestHistoryScreen::errorScaleStaysWithinAPaper()
{
    QFETCH(int, worst);
    QFETCH(int, top);
    QFETCH(int, step);
    // scaleFor is a static rule, so it is checked before any drawing.
    const ErrorChart::Scale scale = ErrorChart::scaleFor(worst);
    QCOMPARE(scale.top, top);
    QCOMPARE(scale.step, step);

    // A standalone chart holding a single entry with that count must still paint.
    ErrorChart chart;
    chart.resize(468, 254);
    ExamEntry entry;
    entry.when = kMorning;
    entry.errors = worst;
    chart.setExams({entry});
    QVERIFY(!chart.grab().isNull());
}

QTEST_MAIN(TestHistoryScreen)
#include "tst_historyscreen.moc"

/*
 * Checks the crossing exercise against its figure table. It covers how figures are grouped and
 * ordered by place in each set, and how typed letters fill and judge the slots. It also covers how
 * results hold up over restarts, solutions and moving on, how the generator mixes the vehicle
 * letters, and how the arrow keys move between places. Each test builds a CrossingExercise from a
 * set number and a generator, shows a place, drives it with chooseLetter, choose, restart or
 * showSolution, and then reads attempt(). The helpers turn the judge's slots into short strings so
 * that one comparison checks a whole row.
 */
#include "exercises/CrossingExercise.h"

#include "TestServices.h"

#include <QSet>
#include <QtTest>

namespace {

// A generator that returns the numbers it is given, in turn.
class ScriptedRandom : public Random
{
public:
    explicit ScriptedRandom(QList<float> values) : m_values(std::move(values)) {}
    // Once the script runs out, every further draw is 0.0, so a test with too few values still
    // gets a fixed outcome.
    float next() override { return m_values.isEmpty() ? 0.0f : m_values.takeFirst(); }
    // The seed is ignored: only the values given to the constructor decide the draws.
    void seed(std::uint32_t) override {}

private:
    QList<float> m_values;
};

// The place of a figure in a set; the test fails on a figure the set lacks.
int placeOf(const CrossingExercise &exercise, int figure)
{
    // Places run from 1 to count(), inclusive.
    for (int p = 1; p <= exercise.count(); ++p) {
        if (exercise.figure(p).number() == figure)
            return p;
    }
    // qFatal aborts the whole test run, not just the current test function, so the return below is
    // never reached.
    qFatal("figure %d is not in set %d", figure, exercise.set());
    return 0;
}

// The slots as one character each: '.' hidden, '_' empty, 'v' right, 'x' wrong.
QString slotStates(const CrossingJudge &attempt)
{
    QString states;
    // Slots are numbered from 1. The expected strings in the tests have five characters, one for
    // each slot.
    for (int s = 1; s <= CrossingJudge::kSlots; ++s) {
        switch (attempt.slot(s)) {
        case CrossingJudge::Slot::Hidden:
            states += QLatin1Char('.');
            break;
        case CrossingJudge::Slot::Empty:
            states += QLatin1Char('_');
            break;
        case CrossingJudge::Slot::Right:
            states += QLatin1Char('v');
            break;
        case CrossingJudge::Slot::Wrong:
            states += QLatin1Char('x');
            break;
        }
    }
    return states;
}

QString slotLetters(const CrossingJudge &attempt)
{
    QString letters;
    for (int s = 1; s <= CrossingJudge::kSlots; ++s)
        letters += attempt.slotLetter(s).isNull() ? QLatin1Char(' ') : attempt.slotLetter(s);
    return letters;
}

void type(CrossingExercise &exercise, const QString &letters)
{
    // Every character is sent, including those typed after the attempt has ended or been filled.
    // The exercise itself must ignore them, as some rows of orders_data check.
    for (QChar letter : letters)
        exercise.chooseLetter(letter);
}

} // namespace

// Registers Result so that it can be used as a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(CrossingExercise::Result)

class TestCrossings : public QObject
{
    Q_OBJECT

private slots:
    void tableHoldsEveryFigureOnce();
    void setsFollowTheirPlaces_data();
    void setsFollowTheirPlaces();
    void orders_data();
    void orders();
    void wrongVehicleEndsTheAttempt();
    void resultsOverRestartsAndSolutions();
    void solutionPlacesTheFirstOrder_data();
    void solutionPlacesTheFirstOrder();
    void lettersAreMixedByTheGenerator();
    void arrowsWrapInTheirColumns_data();
    void arrowsWrapInTheirColumns();
};

void TestCrossings::tableHoldsEveryFigureOnce()
{
    const QVector<CrossingFigure> &rows = CrossingTable::rows();
    QCOMPARE(rows.size(), 44);
    QSet<int> numbers;
    for (const CrossingFigure &row : rows) {
        // The layout the exercise reads by position: "NNN,n,>ORDER[>ORDER...]".
        QVERIFY2(QRegularExpression(QStringLiteral("^6\\d\\d,[3-5],(>[A-Z]+)+$")).match(row.text).hasMatch(),
                 qPrintable(row.text));
        numbers.insert(row.number());
        // mid(7) skips "NNN,n,>", which is seven characters, so the split starts at the first
        // order. For example, "669,5,>CALRE" gives the single order "CALRE". Each order must name
        // at least as many letters as the figure has vehicles.
        for (const QString &order : row.text.mid(7).split(QLatin1Char('>')))
            QVERIFY2(order.size() >= row.vehicles(), qPrintable(row.text));
    }
    // The set has as many entries as there are rows, so no figure number appears twice.
    QCOMPARE(numbers.size(), 44);
    QCOMPARE(CrossingTable::figures().size(), 44);
    QCOMPARE(CrossingTable::figures().first(), 603);
    QCOMPARE(CrossingTable::figures().last(), 669);
    const CrossingFigure &last = rows.last();
    QCOMPARE(last.number(), 669);
    QCOMPARE(last.vehicles(), 5);
    // firstOrder is the text up to the first '>' after the vehicle count.
    QCOMPARE(last.firstOrder(), QStringLiteral("CALRE"));
}

void TestCrossings::setsFollowTheirPlaces_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("some");
    // Figures at places 1, 2, 12 and the last.
    QTest::newRow("set 0") << 0 << 16 << QList<int>{603, 606, 642, 650};
    // Set 1 holds 43 figures and set 0 holds 16. Both have 606 at place 2.
    QTest::newRow("set 1") << 1 << 43 << QList<int>{604, 606, 620, 669};
}

void TestCrossings::setsFollowTheirPlaces()
{
    QFETCH(int, set);
    QFETCH(int, count);
    QFETCH(QList<int>, some);
    const QVector<CrossingFigure> figures = CrossingTable::figureSet(set);
    QCOMPARE(figures.size(), count);
    // The p-th figure returned has place p in that set, so figureSet orders by place and leaves no
    // gap from 1 to count.
    for (int p = 1; p <= count; ++p)
        QCOMPARE(figures[p - 1].place[set], p);
    QCOMPARE(figures[0].number(), some[0]);
    QCOMPARE(figures[1].number(), some[1]);
    // Index 11 is place 12, since indexes start at 0.
    QCOMPARE(figures[11].number(), some[2]);
    QCOMPARE(figures[count - 1].number(), some[3]);
}

void TestCrossings::orders_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("figure");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("states");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<CrossingExercise::Result>("result");
    // The special frames: the slot of "impegna", the first slot of "insieme", the slot of "conclude".
    QTest::addColumn<QList<int>>("frames");
    using Result = CrossingExercise::Result;
    // 637 accepts both "LCAD" and "LACD". They differ only at slots 2 and 3, and that is where the
    // second frame is reported, at slot 2.
    QTest::newRow("637 first order") << 1 << 637 << "LCAD" << "vvvv." << "LCAD " << Result::Right << QList<int>{0, 2, 0};
    QTest::newRow("637 second order") << 1 << 637 << "LACD" << "vvvv." << "LACD " << Result::Right << QList<int>{0, 2, 0};
    // The second frame stays 0 until both letters of the pair are placed.
    QTest::newRow("637 before the pair") << 1 << 637 << "LC" << "vv__." << "LC   " << Result::None << QList<int>{0, 0, 0};
    QTest::newRow("669 complete after five") << 1 << 669 << "CALRE" << "vvvvv" << "CALRE" << Result::Right
                                             << QList<int>{0, 0, 0};
    // The sixth letter finds no slot and changes neither the letters nor the result.
    QTest::newRow("669 sixth letter never asked") << 1 << 669 << "CALREC" << "vvvvv" << "CALRE" << Result::Right
                                                  << QList<int>{0, 0, 0};
    QTest::newRow("642 engages after A") << 0 << 642 << "TA" << "vv__." << "TA   " << Result::None << QList<int>{2, 0, 0};
    // Only four letters are typed, yet slot 5 holds A. The vehicle that engaged at slot 2
    // reappears in the concluding slot without being typed.
    QTest::newRow("642 concludes with A") << 0 << 642 << "TAOM" << "vvvvv" << "TAOMA" << Result::Right << QList<int>{2, 0, 5};
    // In the same way, N engages at slot 1 and fills slot 4 on its own after "NRA".
    QTest::newRow("617 engages and concludes") << 1 << 617 << "NRA" << "vvvv." << "NRAN " << Result::Right
                                               << QList<int>{1, 0, 4};
    QTest::newRow("638 pair and conclusion") << 1 << 638 << "BRDN" << "vvvvv" << "BRDNB" << Result::Right
                                             << QList<int>{1, 3, 5};
    // The pair frame comes from whichever order the typed letters follow, here the second one of
    // 610.
    QTest::newRow("610 pair of the second order") << 1 << 610 << "TAL" << "vvv_." << "TAL  " << Result::None
                                                  << QList<int>{0, 2, 0};
    // A wrong letter is marked 'x' in its slot, and the result becomes Wrong at once.
    QTest::newRow("637 wrong first") << 1 << 637 << "C" << "x___." << "C    " << Result::Wrong << QList<int>{0, 0, 0};
    QTest::newRow("637 wrong third") << 1 << 637 << "LCD" << "vvx_." << "LCD  " << Result::Wrong << QList<int>{0, 0, 0};
    // X and Q are letters of no vehicle, so they leave no mark and do not end the attempt. Only L
    // is placed.
    QTest::newRow("letter of no vehicle") << 1 << 637 << "XLQ" << "v___." << "L    " << Result::None << QList<int>{0, 0, 0};
    // Matching is case-sensitive: 'l' is not taken as L.
    QTest::newRow("lower case is no letter") << 1 << 637 << "l" << "____." << "     " << Result::None << QList<int>{0, 0, 0};
}

void TestCrossings::orders()
{
    QFETCH(int, set);
    QFETCH(int, figure);
    QFETCH(QString, typed);
    QFETCH(QString, states);
    QFETCH(QString, letters);
    QFETCH(CrossingExercise::Result, result);
    QFETCH(QList<int>, frames);
    // A fixed seed keeps the mixing of the vehicles the same on every run.
    MersenneRandom random(7);
    CrossingExercise exercise(set, random);
    const int place = placeOf(exercise, figure);
    // show has to come before typing. The place is looked up because figure numbers and places
    // differ from set to set.
    exercise.show(place);
    type(exercise, typed);
    const CrossingJudge &attempt = exercise.attempt();
    QCOMPARE(slotStates(attempt), states);
    QCOMPARE(slotLetters(attempt), letters);
    QCOMPARE(exercise.result(place), result);
    QCOMPARE(attempt.engagesAt(), frames[0]);
    QCOMPARE(attempt.togetherFrom(), frames[1]);
    QCOMPARE(attempt.concludesAt(), frames[2]);
}

void TestCrossings::wrongVehicleEndsTheAttempt()
{
    MersenneRandom random(3);
    CrossingExercise exercise(1, random);
    exercise.show(placeOf(exercise, 637));
    exercise.chooseLetter(QLatin1Char('L'));
    exercise.chooseLetter(QLatin1Char('C'));
    QVERIFY(!exercise.attempt().failed());
    // After L and C, slot 3 wants A in both orders of 637, so D is wrong.
    const CrossingJudge::Choice wrong = exercise.chooseLetter(QLatin1Char('D'));
    QCOMPARE(wrong.verdict, CrossingJudge::Verdict::Wrong);
    // The screen beeps once for each vehicle placed.
    QCOMPARE(wrong.slot, 3);
    // Every vehicle is out of play; only the three placed look used.
    for (int v = 1; v <= 4; ++v) {
        // The vehicles are mixed on screen, so the placed ones are found by their letter, not by
        // their index.
        const bool placed = QStringLiteral("LCD").contains(exercise.attempt().vehicleLetter(v));
        QCOMPARE(exercise.attempt().vehicle(v), placed ? CrossingJudge::Vehicle::Chosen : CrossingJudge::Vehicle::Blocked);
        // Choosing by vehicle index is refused just as choosing by letter is.
        QCOMPARE(exercise.choose(v).verdict, CrossingJudge::Verdict::Ignored);
    }
    // 637 has four vehicles, so the fifth one stays hidden.
    QCOMPARE(exercise.attempt().vehicle(5), CrossingJudge::Vehicle::Hidden);
    // A, the right letter for slot 3, is also ignored once the attempt has failed.
    QCOMPARE(exercise.chooseLetter(QLatin1Char('A')).verdict, CrossingJudge::Verdict::Ignored);
    // The wrong letter stays in slot 3 and slot 4 stays empty.
    QCOMPARE(slotStates(exercise.attempt()), QStringLiteral("vvx_."));
    QVERIFY(exercise.attempt().failed());
    // restart clears the failure but keeps the same figure shown.
    exercise.restart();
    QVERIFY(!exercise.attempt().failed());
}

void TestCrossings::resultsOverRestartsAndSolutions()
{
    using Result = CrossingExercise::Result;
    MersenneRandom random(11);
    CrossingExercise exercise(1, random);
    const int failed = placeOf(exercise, 604);
    const int done = placeOf(exercise, 606);
    const int solved = placeOf(exercise, 607);

    // Failed, then answered right after a restart: still wrong.
    exercise.show(failed);
    // For 604, D as the first letter is wrong.
    type(exercise, QStringLiteral("D"));
    exercise.restart();
    // The slots are empty again. 604 has three vehicles, so the last two slots stay hidden.
    QCOMPARE(slotStates(exercise.attempt()), QStringLiteral("___.."));
    // "RDA" is a right answer, but a failure already recorded for the figure is not replaced by
    // Right.
    type(exercise, QStringLiteral("RDA"));
    QCOMPARE(exercise.result(failed), Result::Wrong);
    // The solution leaves a result it finds.
    exercise.showSolution();
    QCOMPARE(exercise.result(failed), Result::Wrong);

    // Right, then the solution: still right; then failed: wrong.
    exercise.show(done);
    type(exercise, QStringLiteral("ECM"));
    QCOMPARE(exercise.result(done), Result::Right);
    exercise.showSolution();
    // A Right result is kept when the solution is shown afterwards.
    QCOMPARE(exercise.result(done), Result::Right);
    exercise.restart();
    type(exercise, QStringLiteral("M"));
    // A later failure does replace Right, so Wrong takes precedence over Right.
    QCOMPARE(exercise.result(done), Result::Wrong);

    // The solution first: solved by the solution, and a right answer after it changes nothing.
    exercise.show(solved);
    exercise.showSolution();
    // The solution records Solution only where the figure had no result yet.
    QCOMPARE(exercise.result(solved), Result::Solution);
    exercise.restart();
    type(exercise, QStringLiteral("TPM"));
    // A right answer after the solution does not replace Solution.
    QCOMPARE(exercise.result(solved), Result::Solution);

    // Moving on keeps every result.
    exercise.show(exercise.nextPlace());
    // Results are kept per place, so moving to another place loses none of them. The new place
    // starts at None.
    QCOMPARE(exercise.result(failed), Result::Wrong);
    QCOMPARE(exercise.result(done), Result::Wrong);
    QCOMPARE(exercise.result(solved), Result::Solution);
    QCOMPARE(exercise.result(exercise.current()), Result::None);
}

void TestCrossings::solutionPlacesTheFirstOrder_data()
{
    QTest::addColumn<int>("figure");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<bool>("occupiedRight");
    // The solution fills the first order. The flag is expected to be true in the rows where a
    // vehicle reappears in a later slot, such as A in "TAOMA".
    QTest::newRow("637") << 637 << "LCAD " << false;
    QTest::newRow("642") << 642 << "TAOMA" << true;
    QTest::newRow("617") << 617 << "NRAN " << true;
    // 638 accepts "BRDN" when typed, but the solution always uses the first order, "BRND".
    QTest::newRow("638") << 638 << "BRNDB" << true;
    QTest::newRow("665") << 665 << "AEVHC" << false;
}

void TestCrossings::solutionPlacesTheFirstOrder()
{
    QFETCH(int, figure);
    QFETCH(QString, letters);
    QFETCH(bool, occupiedRight);
    MersenneRandom random(5);
    CrossingExercise exercise(1, random);
    exercise.show(placeOf(exercise, figure));
    exercise.showSolution();
    const CrossingJudge &attempt = exercise.attempt();
    QCOMPARE(slotLetters(attempt), letters);
    // After the solution no slot is empty or wrong. Hidden slots can remain, as in the rows for
    // figures with four vehicles.
    QVERIFY(!slotStates(attempt).contains(QLatin1Char('_')) && !slotStates(attempt).contains(QLatin1Char('x')));
    const int n = attempt.figure().vehicles();
    for (int v = 1; v <= n; ++v) {
        // The solution also shows the vehicles in first-order sequence, in place of the mixed
        // order.
        QCOMPARE(attempt.vehicleLetter(v), attempt.figure().firstOrder().at(v - 1));
        QCOMPARE(attempt.vehicle(v), CrossingJudge::Vehicle::Chosen);
    }
    QCOMPARE(exercise.occupiedRightNote(), occupiedRight);
    QCOMPARE(exercise.result(exercise.current()), CrossingExercise::Result::Solution);
    exercise.restart();
    // restart turns the note off again.
    QVERIFY(!exercise.occupiedRightNote());
}

// Each showing mixes the letters: for i = 1 to n, swap letter i with letter
// Int(u * n + 1) for a draw u.
void TestCrossings::lettersAreMixedByTheGenerator()
{
    // Three draws are used for each showing. Tracing 603 (N, D, A with n = 3): 0.9 gives Int(3.7)
    // = 3, which swaps 1 and 3 to give A D N. Then 0.0 gives 1, which swaps 2 and 1 to give D A N.
    // Then 0.5 gives 2, which swaps 3 and 2 to give D N A.
    ScriptedRandom random({0.9f, 0.0f, 0.5f, 0.5f, 0.9f, 0.0f});
    CrossingExercise exercise(0, random);
    exercise.show(1); // 603: N, D, A
    QString shown;
    for (int v = 1; v <= 3; ++v)
        shown += exercise.attempt().vehicleLetter(v);
    QCOMPARE(shown, QStringLiteral("DNA"));
    QVERIFY(!exercise.passedVehicleNote());
    // The next three draws, 0.5, 0.9 and 0.0, start again from N D A and not from the previous
    // mix. They give D N A, then D A N, then N A D.
    exercise.restart();
    shown.clear();
    for (int v = 1; v <= 3; ++v)
        shown += exercise.attempt().vehicleLetter(v);
    QCOMPARE(shown, QStringLiteral("NAD"));
}

void TestCrossings::arrowsWrapInTheirColumns_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<int>("to");
    // Places are laid out in rows of five. Right and left step through the places and wrap around
    // between the first and last place.
    QTest::newRow("set 1 right at the end") << 1 << 43 << "right" << 1;
    QTest::newRow("set 1 left at the start") << 1 << 1 << "left" << 43;
    QTest::newRow("set 1 right") << 1 << 7 << "right" << 8;
    // Down adds 5, and past the end of its column it wraps to the top of that column. Set 1 has 43
    // places, so columns 1 to 3 end at 41, 42 and 43, and columns 4 and 5 end at 39 and 40. Up
    // does the reverse.
    for (const auto &wrap : QList<QPair<int, int>>{{41, 1}, {42, 2}, {43, 3}, {39, 4}, {40, 5}}) {
        QTest::addRow("set 1 down from %d", wrap.first) << 1 << wrap.first << "down" << wrap.second;
        QTest::addRow("set 1 up from %d", wrap.second) << 1 << wrap.second << "up" << wrap.first;
    }
    // 38 + 5 = 43 still exists, so there is no wrap here.
    QTest::newRow("set 1 down") << 1 << 38 << "down" << 43;
    QTest::newRow("set 1 up") << 1 << 10 << "up" << 5;
    QTest::newRow("set 0 right at the end") << 0 << 16 << "right" << 1;
    QTest::newRow("set 0 left at the start") << 0 << 1 << "left" << 16;
    // Set 0 has 16 places, so column 1 ends at 16 and columns 2 to 5 end at 12 to 15.
    for (const auto &wrap : QList<QPair<int, int>>{{16, 1}, {12, 2}, {13, 3}, {14, 4}, {15, 5}}) {
        QTest::addRow("set 0 down from %d", wrap.first) << 0 << wrap.first << "down" << wrap.second;
        QTest::addRow("set 0 up from %d", wrap.second) << 0 << wrap.second << "up" << wrap.first;
    }
    QTest::newRow("set 0 down") << 0 << 11 << "down" << 16;
}

void TestCrossings::arrowsWrapInTheirColumns()
{
    QFETCH(int, set);
    QFETCH(int, from);
    QFETCH(QString, arrow);
    QFETCH(int, to);
    MersenneRandom random(1);
    CrossingExercise exercise(set, random);
    exercise.show(from);
    // Each arrow returns the place it would reach from the shown place. The test only compares
    // that number and does not show the place.
    const int reached = arrow == QLatin1String("right") ? exercise.nextPlace()
                        : arrow == QLatin1String("left") ? exercise.previousPlace()
                        : arrow == QLatin1String("down") ? exercise.placeBelow()
                                                          : exercise.placeAbove();
    QCOMPARE(reached, to);
}

QTEST_GUILESS_MAIN(TestCrossings)
#include "tst_crossings.moc"

/*
 * Tests the crossing-exercise screen by driving its named child controls. The Crossings fixture
 * wires test services into the app state, writes figure 637 as IMG/637.png into a test folder,
 * opens a CrossingScreen for one mode and waits until the exercise stands on figure 1. Its helpers
 * find controls by name and array index, read label texts and the "picture" property, and send key
 * and mouse clicks to the form. Each test then clicks or types and checks slot letters, tile
 * pictures, which framing shapes are visible, and the beeps, pauses and media commands the test
 * services record.
 */
#include "exercises/ui/CrossingScreen.h"

#include "ScreenTest.h"
#include "TestFolder.h"
#include "TestServices.h"

#include "core/AppState.h"
#include "widgets/Design.h"
#include "widgets/FlatButton.h"
#include "widgets/ImageBox.h"
#include "widgets/ShapeWidget.h"

#include <QDir>
#include <QImage>

namespace {

// Tile pictures compared with a control's "picture" property: grey for a figure not yet judged,
// green or red for right or wrong, yellow after the solution, blue for a vehicle still to place.
const QString kGrey = QStringLiteral(":/pictures/exercise_tile_grey.svg");
const QString kGreen = QStringLiteral(":/pictures/exercise_tile_green.svg");
const QString kRed = QStringLiteral(":/pictures/exercise_tile_red.svg");
const QString kYellow = QStringLiteral(":/pictures/exercise_tile_yellow.svg");
const QString kBlue = QStringLiteral(":/pictures/exercise_tile_blue.svg");

// The exercise of one mode shown on its own, past its first activation, in a program
// folder whose override folder holds figure 637.
struct Crossings
{
    // The form is declared last, so it is destroyed first, before the folder, services and state
    // it was built from.
    TestFolder folder;
    TestServices services;
    AppState state;
    std::unique_ptr<CrossingScreen> form;

    explicit Crossings(int mode)
    {
        // Set before the form is built, so the screen uses the test services.
        state.services = services.services();
        QImage figure(60, 40, QImage::Format_RGB32);
        figure.fill(Qt::darkGray);
        // QImage::save does not create folders, so IMG has to exist before the 60 by 40 figure is
        // written.
        QDir().mkpath(folder.file(QStringLiteral("IMG")));
        figure.save(folder.file(QStringLiteral("IMG/637.png")));
        form = std::make_unique<CrossingScreen>(state, mode);
        form->show();
        // QTRY_COMPARE keeps running the event loop until the first figure is current, or fails
        // once its timeout runs out.
        QTRY_COMPARE(form->exercise().current(), 1);
    }

    // Design::arrayName gives the name of element index of a control array, such as tile 18 of
    // "PPI".
    template<typename T = QWidget>
    T *get(const QString &name, int index) { return control<T>(form.get(), Design::arrayName(name, index)); }
    template<typename T = QWidget>
    T *get(const QString &name) { return control<T>(form.get(), name); }
    QString text(const QString &name, int index) { return get<QLabel>(name, index)->text(); }
    // An unset property yields an empty string, which matches none of the tile paths.
    QString picture(const QString &name, int index) { return get(name, index)->property("picture").toString(); }
    bool visible(const QString &name) { return get(name)->isVisible(); }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The cast lets data rows hold keys as plain ints.
        QTest::keyClick(form.get(), Qt::Key(key), modifiers);
    }

    // Shows the figure in place p with a click on its number.
    void showPlace(int p) { QTest::mouseClick(get(QStringLiteral("PPL"), p), Qt::LeftButton); }
    // Clicks the vehicle that carries the letter, on its tile or on its letter.
    void clickVehicle(QChar letter, bool onTile = true)
    {
        // QFAIL returns only from this helper, so the calling test goes on running but is already
        // marked failed.
        for (int v = 1; v <= 5; ++v) {
            if (text(QStringLiteral("VeicL"), v) == QString(letter)) {
                QTest::mouseClick(get(onTile ? QStringLiteral("VeicI") : QStringLiteral("VeicL"), v), Qt::LeftButton);
                return;
            }
        }
        QFAIL("no vehicle carries the letter");
    }
    // The slots as the candidate sees them: a letter, "_" for an empty slot, "." for a hidden one.
    QString slotLetters()
    {
        // A slot whose SolI tile is hidden counts as hidden whatever its label says; for a
        // three-vehicle figure, two placed vehicles read, for example, "LA__.".
        QString letters;
        for (int s = 1; s <= 5; ++s) {
            const QString letter = text(QStringLiteral("SolL"), s);
            if (!get(QStringLiteral("SolI"), s)->isVisible())
                letters += QLatin1Char('.');
            else
                letters += letter.isEmpty() ? QStringLiteral("_") : letter;
        }
        return letters;
    }
    // Framing shapes are expected at the x of the alignment marker of the slot where they start.
    int anchor(int slot) { return get(QStringLiteral("Allineamento"), slot)->x(); }
};

} // namespace

// QTest runs each private slot as a test; a slot ending in _data supplies the rows its twin
// fetches with QFETCH.
class TestCrossingScreen : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheFirstFigure_data();
    void opensOnTheFirstFigure();
    void clickedVehiclesAreJudged();
    void wrongVehicleBeepsAndEndsTheAttempt();
    void keysWorkLikeClicks();
    void arrowKeysWrapInTheColumn_data();
    void arrowKeysWrapInTheColumn();
    void solutionAndRestartColourTheTile();
    void notesOfTheFigures();
    void onlyTheExerciseKeysAct();
};

void TestCrossingScreen::opensOnTheFirstFigure_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("tiles");
    QTest::addColumn<QString>("first");
    // Set 0 has 16 tiles and opens on figure 603; set 1 has 43 and opens on 604.
    QTest::newRow("set 0") << 0 << 16 << "603";
    QTest::newRow("set 1") << 1 << 43 << "604";
}

void TestCrossingScreen::opensOnTheFirstFigure()
{
    QFETCH(int, mode);
    QFETCH(int, tiles);
    QFETCH(QString, first);
    Crossings c(mode);
    QCOMPARE(c.form->objectName(), QStringLiteral("IncrociAB"));
    QCOMPARE(c.text(QStringLiteral("PPL"), 1), first);
    QCOMPARE(c.get<QLabel>(QStringLiteral("SoluzioneL"))->text(), QStringLiteral("Soluzione figura %1:").arg(first));
    QCOMPARE(c.get<QLabel>(QStringLiteral("NincrL"))->text(), first);
    for (int i = 1; i <= tiles; ++i) {
        QVERIFY(c.get(QStringLiteral("PPI"), i)->isVisible());
        QCOMPARE(c.picture(QStringLiteral("PPI"), i), kGrey);
    }
    // No tile past the last one exists, so the count is exact.
    QVERIFY(!c.form->findChild<QWidget *>(Design::arrayName(QStringLiteral("PPI"), tiles + 1)));
    // Five tiles to a row, the ring on the current one.
    QCOMPARE(c.get(QStringLiteral("PPI"), 6)->x(), c.get(QStringLiteral("PPI"), 1)->x());
    QVERIFY(c.get(QStringLiteral("PPI"), 6)->y() > c.get(QStringLiteral("PPI"), 1)->y());
    QCOMPARE(c.get(QStringLiteral("CorrS"))->x(), c.get(QStringLiteral("PPI"), 1)->x() + 2);
    // Both first figures have three vehicles.
    for (int v = 1; v <= 5; ++v) {
        QCOMPARE(c.get(QStringLiteral("VeicI"), v)->isVisible(), v <= 3);
        if (v <= 3)
            QCOMPARE(c.picture(QStringLiteral("VeicI"), v), kBlue);
    }
    // Three empty slots for three vehicles, slots 4 and 5 hidden.
    QCOMPARE(c.slotLetters(), QStringLiteral("___.."));
    // No figure in the archive: the picture box stays hidden.
    QVERIFY(!c.visible(QStringLiteral("Img")));
    QVERIFY(!c.visible(QStringLiteral("ImpegnaS")) && !c.visible(QStringLiteral("InsiemeS")) && !c.visible(QStringLiteral("ConcludeS")));
}

void TestCrossingScreen::clickedVehiclesAreJudged()
{
    Crossings c(1);
    // In set 1, place 18 holds figure 637, the only figure with a picture in the folder.
    c.showPlace(18);
    QCOMPARE(c.get<QLabel>(QStringLiteral("SoluzioneL"))->text(), QStringLiteral("Soluzione figura 637:"));
    QVERIFY(c.visible(QStringLiteral("Img")));
    QCOMPARE(c.get(QStringLiteral("CorrS"))->x(), c.get(QStringLiteral("PPI"), 18)->x() + 2);

    c.clickVehicle(QLatin1Char('L'));
    c.clickVehicle(QLatin1Char('A'), false);
    // Clicking a vehicle's letter places it just like clicking its tile.
    QCOMPARE(c.slotLetters(), QStringLiteral("LA__."));
    QVERIFY(!c.visible(QStringLiteral("InsiemeS")));
    c.clickVehicle(QLatin1Char('C'));
    // L, A, C: the two that pass together are framed.
    QVERIFY(c.visible(QStringLiteral("InsiemeS")) && c.visible(QStringLiteral("InsiemeL")));
    QCOMPARE(c.get(QStringLiteral("InsiemeS"))->x(), c.anchor(2));
    QCOMPARE(c.get(QStringLiteral("InsiemeL"))->x(), c.anchor(2));
    // The figure's tile stays grey until the last vehicle is placed.
    QCOMPARE(c.picture(QStringLiteral("PPI"), 18), kGrey);
    c.clickVehicle(QLatin1Char('D'));
    QCOMPARE(c.slotLetters(), QStringLiteral("LACD."));
    for (int s = 1; s <= 4; ++s)
        QCOMPARE(c.picture(QStringLiteral("SolI"), s), kGreen);
    for (int v = 1; v <= 4; ++v) {
        QCOMPARE(c.picture(QStringLiteral("VeicI"), v), kGrey);
        QCOMPARE(textColorOf(c.get(QStringLiteral("VeicL"), v)), QColor(176, 176, 176));
    }
    QCOMPARE(c.picture(QStringLiteral("PPI"), 18), kGreen);
    // Right placements produce no pauses.
    QVERIFY(c.services.pause.pauses.isEmpty());
}

void TestCrossingScreen::wrongVehicleBeepsAndEndsTheAttempt()
{
    Crossings c(1);
    c.showPlace(18);
    c.clickVehicle(QLatin1Char('L'));
    c.clickVehicle(QLatin1Char('C'));
    c.clickVehicle(QLatin1Char('D'));
    QCOMPARE(c.slotLetters(), QStringLiteral("LCD_."));
    // C in slot 2 is right, but D in slot 3 is not, so that slot and the figure turn red.
    QCOMPARE(c.picture(QStringLiteral("SolI"), 3), kRed);
    QCOMPARE(c.picture(QStringLiteral("PPI"), 18), kRed);
    // A beep for each vehicle placed, each followed by 400 ms.
    QCOMPARE(c.services.beeper.beeps, 3);
    QCOMPARE(c.services.pause.pauses, (QList<int>{400, 400, 400}));
    QVERIFY(c.services.media.commands.isEmpty());
    // The attempt is over, and the screen says what to do.
    QVERIFY(c.visible(QStringLiteral("ConclusoL")));
    QCOMPARE(c.get<QLabel>(QStringLiteral("ConclusoL"))->text(),
             QStringLiteral("Tentativo concluso: premi Ricomincia o Soluzione"));
    // The vehicle left over stays blue but takes no more clicks.
    c.clickVehicle(QLatin1Char('A'));
    c.key(Qt::Key_A);
    QCOMPARE(c.slotLetters(), QStringLiteral("LCD_."));
    QCOMPARE(c.services.beeper.beeps, 3);
    QCOMPARE(c.services.pause.pauses.size(), 3);

    // Another figure and back: a new attempt.
    c.key(Qt::Key_Right);
    QVERIFY(!c.visible(QStringLiteral("ConclusoL")));
    c.key(Qt::Key_Left);
    QVERIFY(!c.visible(QStringLiteral("ConclusoL")));
    c.clickVehicle(QLatin1Char('A'));
    QVERIFY(c.visible(QStringLiteral("ConclusoL")));
    QCOMPARE(c.services.beeper.beeps, 4);

    // A restart and a right answer leave the figure red.
    QTest::mouseClick(c.get(QStringLiteral("RicominciaP")), Qt::LeftButton);
    QVERIFY(!c.visible(QStringLiteral("ConclusoL")));
    QCOMPARE(c.slotLetters(), QStringLiteral("____."));
    for (QChar letter : QStringLiteral("LCAD"))
        c.clickVehicle(letter);
    QCOMPARE(c.picture(QStringLiteral("SolI"), 4), kGreen);
    QCOMPARE(c.picture(QStringLiteral("PPI"), 18), kRed);
}

void TestCrossingScreen::keysWorkLikeClicks()
{
    Crossings c(0);
    // In set 0, Up from figure 2 leads to figure 12, 642.
    c.key(Qt::Key_Right);
    c.key(Qt::Key_Up);
    QCOMPARE(c.form->exercise().current(), 12);
    QCOMPARE(c.get<QLabel>(QStringLiteral("NincrL"))->text(), QStringLiteral("642"));
    c.key(Qt::Key_T);
    c.key(Qt::Key_A);
    QVERIFY(c.visible(QStringLiteral("ImpegnaS")) && c.visible(QStringLiteral("ImpegnaL")));
    QCOMPARE(c.get(QStringLiteral("ImpegnaS"))->x(), c.anchor(2));
    // Shift, Ctrl or Alt with a letter does nothing.
    c.key(Qt::Key_O, Qt::ShiftModifier);
    c.key(Qt::Key_O, Qt::ControlModifier);
    c.key(Qt::Key_O, Qt::AltModifier);
    QCOMPARE(c.slotLetters(), QStringLiteral("TA__."));
    // Once M is placed, slot 5 shows A again where it ends its crossing, framed from anchor 5.
    c.key(Qt::Key_O);
    c.key(Qt::Key_M);
    // After M, slot 5 shows A completing its crossing.
    QCOMPARE(c.slotLetters(), QStringLiteral("TAOMA"));
    QCOMPARE(c.picture(QStringLiteral("SolI"), 5), kGreen);
    QVERIFY(c.visible(QStringLiteral("ConcludeS")) && c.visible(QStringLiteral("ConcludeL")));
    QCOMPARE(c.get(QStringLiteral("ConcludeS"))->x(), c.anchor(5));
    QCOMPARE(c.picture(QStringLiteral("PPI"), 12), kGreen);
    QVERIFY(!c.visible(QStringLiteral("destraOccupata")));

    // Z: the solution, which leaves a right figure right and notes the occupied right sides.
    c.key(Qt::Key_Z);
    QCOMPARE(c.slotLetters(), QStringLiteral("TAOMA"));
    QCOMPARE(c.picture(QStringLiteral("PPI"), 12), kGreen);
    QVERIFY(c.visible(QStringLiteral("destraOccupata")));
    // I: a new attempt.
    c.key(Qt::Key_I);
    QCOMPARE(c.slotLetters(), QStringLiteral("____."));
    QVERIFY(!c.visible(QStringLiteral("destraOccupata")) && !c.visible(QStringLiteral("ImpegnaS"))
            && !c.visible(QStringLiteral("ConcludeS")));
    // Down from figure 12 leads back to figure 2.
    c.key(Qt::Key_Down);
    QCOMPARE(c.form->exercise().current(), 2);
    // U leaves at once.
    c.key(Qt::Key_U);
    // After U the screen is hidden and its exit button disabled.
    QVERIFY(!c.form->isVisible());
    QVERIFY(!c.get(QStringLiteral("Esci"))->isEnabled());
}

void TestCrossingScreen::arrowKeysWrapInTheColumn_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("place");
    // Set 1 has 43 tiles: column 1 holds 1, 6, and so on up to 41, so Up from 1 lands on 41; Left
    // from 1 wraps to 43, whose column is 3, 8 and so on up to 43, so Down wraps to 3; column 4
    // ends at 39, since 44 does not exist.
    QTest::newRow("set 1: up from 1") << 1 << QList<int>{Qt::Key_Up} << 41;
    QTest::newRow("set 1: left from 1, down") << 1 << QList<int>{Qt::Key_Left, Qt::Key_Down} << 3;
    QTest::newRow("set 1: up from 4") << 1 << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up} << 39;
    // Set 0 ends at 16, so Left from 1 gives 16, and Down from 16, the last of column 1, wraps to
    // 1.
    QTest::newRow("set 0: left from 1") << 0 << QList<int>{Qt::Key_Left} << 16;
    QTest::newRow("set 0: left, down") << 0 << QList<int>{Qt::Key_Left, Qt::Key_Down} << 1;
}

void TestCrossingScreen::arrowKeysWrapInTheColumn()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, keys);
    QFETCH(int, place);
    Crossings c(mode);
    for (int key : keys)
        c.key(key);
    QCOMPARE(c.form->exercise().current(), place);
    // The ring follows the current tile, 2 pixels to its right.
    QCOMPARE(c.get(QStringLiteral("CorrS"))->pos(), c.get(QStringLiteral("PPI"), place)->pos() + QPoint(2, 0));
}

void TestCrossingScreen::solutionAndRestartColourTheTile()
{
    Crossings c(1);
    c.showPlace(18);
    // The solution fills the slots in its order, L, C, A, D, and colours the tile yellow.
    QTest::mouseClick(c.get(QStringLiteral("SoluzioneP")), Qt::LeftButton);
    QCOMPARE(c.slotLetters(), QStringLiteral("LCAD."));
    QCOMPARE(c.picture(QStringLiteral("PPI"), 18), kYellow);
    QVERIFY(c.visible(QStringLiteral("InsiemeS")));
    QVERIFY(!c.visible(QStringLiteral("destraOccupata")));
    // The vehicles were relabelled in the order of the solution.
    for (int v = 1; v <= 4; ++v)
        QCOMPARE(c.text(QStringLiteral("VeicL"), v), QStringLiteral("LCAD").mid(v - 1, 1));
    // A right attempt after the solution leaves the tile yellow.
    QTest::mouseClick(c.get(QStringLiteral("RicominciaP")), Qt::LeftButton);
    for (QChar letter : QStringLiteral("LACD"))
        c.clickVehicle(letter);
    QCOMPARE(c.picture(QStringLiteral("PPI"), 18), kYellow);
    // Another figure keeps its own colour; coming back keeps this one's.
    c.showPlace(19);
    QCOMPARE(c.picture(QStringLiteral("PPI"), 19), kGrey);
    c.showPlace(18);
    QCOMPARE(c.picture(QStringLiteral("PPI"), 18), kYellow);
}

void TestCrossingScreen::notesOfTheFigures()
{
    Crossings c(1);
    // Place 21 holds figure 640, whose note shows only while it is current.
    c.showPlace(21);
    QCOMPARE(c.get<QLabel>(QStringLiteral("NincrL"))->text(), QStringLiteral("640"));
    QVERIFY(c.visible(QStringLiteral("incr640")));
    QVERIFY(!c.visible(QStringLiteral("destraOccupata")));
    c.key(Qt::Key_Left);
    QVERIFY(!c.visible(QStringLiteral("incr640")));
    c.showPlace(19); // 638
    // The solution of 638 shows the occupied-right-side note in the same place as the note of 640,
    // and frames all three shapes over five slots.
    c.key(Qt::Key_Z);
    QVERIFY(c.visible(QStringLiteral("destraOccupata")));
    QCOMPARE(c.get(QStringLiteral("destraOccupata"))->geometry(), c.get(QStringLiteral("incr640"))->geometry());
    QCOMPARE(c.slotLetters(), QStringLiteral("BRNDB"));
    QVERIFY(c.visible(QStringLiteral("ImpegnaS")) && c.visible(QStringLiteral("InsiemeS")) && c.visible(QStringLiteral("ConcludeS")));
}

void TestCrossingScreen::onlyTheExerciseKeysAct()
{
    Crossings c(1);
    // None of these keys, nor an arrow with Shift or U with Ctrl, moves, places or closes
    // anything; only the exit button closes the screen.
    for (int key : {Qt::Key_Escape, Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab, Qt::Key_1})
        c.key(key);
    c.key(Qt::Key_Right, Qt::ShiftModifier);
    c.key(Qt::Key_U, Qt::ControlModifier);
    QVERIFY(c.form->isVisible());
    QCOMPARE(c.form->exercise().current(), 1);
    QCOMPARE(c.slotLetters(), QStringLiteral("___.."));
    QTest::mouseClick(c.get(QStringLiteral("Esci")), Qt::LeftButton);
    QVERIFY(!c.form->isVisible());
}

QTEST_MAIN(TestCrossingScreen)
#include "tst_crossingscreen.moc"

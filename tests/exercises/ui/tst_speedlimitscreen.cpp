/*
 * Drives the speed-limit exercise screen through its widgets, on a question file built in memory
 * and written into a temporary folder. The Speed fixture reads that file with
 * SpeedLimitFile::read, opens a SpeedLimitScreen on it and waits until the quiz reaches category
 * 1. Its helpers find controls by name or array index, click speed signs and read the colours of
 * category borders, question tiles and the text box. The last cases feed faulty, missing or
 * oversized files to SpeedLimitScreen::go and check the single warning or error it shows, answered
 * by a scripted Ok queued beforehand.
 */
#include "exercises/ui/SpeedLimitScreen.h"

#include "ScreenTest.h"
#include "TestFolder.h"
#include "TestServices.h"

#include "core/AppState.h"
#include "widgets/Design.h"
#include "widgets/FlatButton.h"
#include "widgets/ImageBox.h"
#include "widgets/ShapeWidget.h"

namespace {

// Border colours of a category cell as the cases read them: grey at the start or when left with
// some questions unanswered and none wrong, amber after the solution was shown, red after a wrong
// answer, green once all are right, blue for the current category.
const QColor kGrey(192, 192, 192);
const QColor kAmber(255, 202, 6);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);

// Faces a question tile shows through its picture property: grey when unanswered, green for a
// right first answer, red for a wrong first answer, yellow after the solution was shown.
const QString kGreyFace = QStringLiteral(":/pictures/exercise_tile_grey.svg");
const QString kGreenFace = QStringLiteral(":/pictures/exercise_tile_green.svg");
const QString kRedFace = QStringLiteral(":/pictures/exercise_tile_red.svg");
const QString kYellowFace = QStringLiteral(":/pictures/exercise_tile_yellow.svg");

// First line of question 11 of category 1, longer than the text box on any screen, so its $ break
// cannot be kept.
const QString kLongFirstLine = QStringLiteral(
    "Sulle strade urbane con caratteristiche adatte alla circolazione veloce, se lo permettono i segnali,"
    " con appositi segnali,");

// The question file: category 1 has 12 questions, category 2 has 3, the others 2; every
// right speed is 50 but in category 1, where it is 90. The last two questions of
// category 1 break their lines: the last where its lines fit the text box, the one
// before after a line longer than any screen's text box.
QByteArray questionFile()
{
    QByteArray bytes;
    for (int c = 1; c <= 16; ++c) {
        // Category 1 gets 12 questions, category 2 gets 3 and categories 3 to 16 get 2 each, so
        // the screen must hide the tiles past each count.
        const int count = c == 1 ? 12 : c == 2 ? 3 : 2;
        for (int k = 1; k <= count; ++k) {
            QString text = QStringLiteral("Categoria %1, domanda %2").arg(c).arg(k);
            if (c == 1 && k == 12)
                text = QStringLiteral("Velocità massima$in città:");
            else if (c == 1 && k == 11)
                text = kLongFirstLine + QStringLiteral("$il limite è di:");
            bytes += QStringLiteral("%1 %2 %3 %4\r\n")
                         .arg(c, 2, 10, QLatin1Char('0'))
                         .arg(k, 2, 10, QLatin1Char('0'))
                         .arg(c == 1 ? QStringLiteral("090") : QStringLiteral("050"), text)
                         .toLatin1();
        }
    }
    return bytes;
}

// The exercise shown on its own, past its first activation.
struct Speed
{
    // The folder, services and state must outlive the screen, which is built on state and finds
    // bip.wav in folder.
    TestFolder folder;
    TestServices services;
    AppState state;
    std::unique_ptr<SpeedLimitScreen> form;

    // Writes the question file and, unless withSound is false, a bip.wav holding only RIFF. It
    // then reads the file and aborts the run with qFatal if the file is refused, since every case
    // using Speed needs a working exercise.
    explicit Speed(bool withSound = true)
    {
        state.services = services.services();
        folder.writeBytes(QStringLiteral("limiti vel.txt"), questionFile());
        if (withSound)
            folder.writeBytes(QStringLiteral("bip.wav"), "RIFF");
        SpeedLimitFile file;
        QString error;
        if (!SpeedLimitFile::read(folder.file(QStringLiteral("limiti vel.txt")), &file, &error))
            qFatal("%s", qPrintable(error));
        form = std::make_unique<SpeedLimitScreen>(state, file);
        form->show();
        // QTRY_COMPARE runs the event loop until the quiz has entered category 1, so each case
        // starts after the screen's first activation.
        QTRY_COMPARE(form->quiz().currentCategory(), 1);
    }

    // Array controls are found under the name Design::arrayName builds from a base name and an
    // index, such as a speed for Vel or a question number for PPI.
    template<typename T = QWidget>
    T *get(const QString &name, int index) { return control<T>(form.get(), Design::arrayName(name, index)); }
    template<typename T = QWidget>
    T *get(const QString &name) { return control<T>(form.get(), name); }
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
    // Reads which face a question tile shows from its picture property, one of the resource paths
    // above.
    QString face(int q) { return get(QStringLiteral("PPI"), q)->property("picture").toString(); }
    QColor cell(int c) { return get<ShapeWidget>(QStringLiteral("Bordo"), c)->borderColor(); }
    QColor background() { return backgroundOf(get(QStringLiteral("Testo"))); }
    int right() const
    {
        const SpeedLimitQuiz &quiz = form->quiz();
        return quiz.question(quiz.currentCategory(), quiz.currentQuestion()).speed;
    }
    void answer(int speed) { click(get(QStringLiteral("Vel"), speed)); }
    void answerRight() { answer(right()); }
    // Clicks a sign that is never the right one: 15, or 40 when the right speed is 15. In category
    // 1, where the right speed is 90, this clicks 15.
    void answerWrong() { answer(right() == 15 ? 40 : 15); }
    // The ring marking the current question sits 2 pixels right of that question's tile, so
    // matching x positions tell which tile holds it.
    bool ringOn(int q) { return get(QStringLiteral("CorrS"))->x() == get(QStringLiteral("PPI"), q)->x() + 2; }
};

} // namespace

class TestSpeedLimitScreen : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheFirstCategory();
    void firstAnswerColoursTheButton();
    void lastQuestionMovesOnWithTheSound_data();
    void lastQuestionMovesOnWithTheSound();
    void solutionAndCategoryColours();
    void questionTextBreaksItsLines_data();
    void questionTextBreaksItsLines();
    void onlyTheControlReachedActs();
    void faultyCategoriesAreLeftOut_data();
    void faultyCategoriesAreLeftOut();
    void badFileKeepsTheExerciseClosed_data();
    void badFileKeepsTheExerciseClosed();
};

void TestSpeedLimitScreen::opensOnTheFirstCategory()
{
    Speed s;
    QCOMPARE(s.form->objectName(), QStringLiteral("Velocita"));
    QCOMPARE(s.cell(1), kBlue);
    for (int c = 2; c <= 16; ++c)
        QCOMPARE(s.cell(c), kGrey);
    // There are 17 slots, but only the 12 questions of category 1 show a tile and a number.
    for (int q = 1; q <= 17; ++q) {
        QCOMPARE(s.get(QStringLiteral("PPI"), q)->isVisible(), q <= 12);
        QCOMPARE(s.get(QStringLiteral("PPL"), q)->isVisible(), q <= 12);
    }
    QCOMPARE(s.get<QLabel>(QStringLiteral("PPL"), 7)->text(), QStringLiteral("7"));
    QCOMPARE(s.face(1), kGreyFace);
    QVERIFY(s.ringOn(1));
    QCOMPARE(s.get<QLabel>(QStringLiteral("Testo"))->text(), s.form->quiz().text());
    QVERIFY(!s.get<QLabel>(QStringLiteral("Testo"))->text().isEmpty());
    // Vell stays hidden until the current question has an answer, as the later cases show.
    QVERIFY(!s.get(QStringLiteral("Vell"))->isVisible());
    QCOMPARE(s.background(), QColor(Qt::white));
    // The coloured margin ends where the text ends.
    QCOMPARE(s.get(QStringLiteral("Testo2"))->geometry().right(), s.get(QStringLiteral("Testo"))->geometry().right());
    // Every speed that has a sign is offered as a button from the start.
    for (int speed : SpeedLimitFile::signedSpeeds())
        QVERIFY(s.get(QStringLiteral("Vel"), speed)->isVisible());
}

void TestSpeedLimitScreen::firstAnswerColoursTheButton()
{
    Speed s;
    // A wrong first answer beeps once through the beeper, turns the tile, the text and its margin
    // red and shows Vell, yet the ring stays on question 1.
    s.answerWrong();
    QCOMPARE(s.services.beeper.beeps, 1);
    QCOMPARE(s.face(1), kRedFace);
    QCOMPARE(s.background(), kRed);
    QCOMPARE(backgroundOf(s.get(QStringLiteral("Testo2"))), kRed);
    QVERIFY(s.get(QStringLiteral("Vell"))->isVisible());
    QVERIFY(s.ringOn(1));
    // A right click later shows green; the button stays red and nothing moves.
    s.answerRight();
    QCOMPARE(s.background(), kGreen);
    QCOMPARE(s.face(1), kRedFace);
    QVERIFY(s.ringOn(1));

    // A click on a number picks its question; a right first answer moves on.
    s.click(s.get(QStringLiteral("PPL"), 5));
    QVERIFY(s.ringOn(5));
    QCOMPARE(s.background(), QColor(Qt::white));
    // Question 5 answered right at the first try goes green and the ring moves to question 6.
    // Nothing is answered there yet, so Vell hides.
    s.answerRight();
    QCOMPARE(s.face(5), kGreenFace);
    QVERIFY(s.ringOn(6));
    QVERIFY(!s.get(QStringLiteral("Vell"))->isVisible());
    // Going back to question 1 shows its first, wrong answer again as a red background, though its
    // later right answer had turned it green.
    s.click(s.get(QStringLiteral("PPI"), 1));
    QVERIFY(s.ringOn(1));
    QCOMPARE(s.background(), kRed);
    // Only the wrong answer beeped, and not on the channel of narration.
    QCOMPARE(s.services.beeper.beeps, 1);
    QVERIFY(s.services.media.commands.isEmpty());
}

void TestSpeedLimitScreen::lastQuestionMovesOnWithTheSound_data()
{
    QTest::addColumn<bool>("withSound");
    QTest::newRow("with bip.wav") << true;
    QTest::newRow("without bip.wav") << false;
}

void TestSpeedLimitScreen::lastQuestionMovesOnWithTheSound()
{
    QFETCH(bool, withSound);
    Speed s(withSound);
    // Twelve right first answers finish category 1. The last one moves to category 2, with its 3
    // tiles, a grey first face and the ring back on question 1.
    for (int q = 1; q <= 12; ++q) {
        QVERIFY(s.ringOn(q));
        s.answerRight();
    }
    QCOMPARE(s.form->quiz().currentCategory(), 2);
    QCOMPARE(s.cell(1), kGreen);
    QCOMPARE(s.cell(2), kBlue);
    QVERIFY(s.ringOn(1));
    QCOMPARE(s.face(1), kGreyFace);
    QVERIFY(s.get(QStringLiteral("PPI"), 3)->isVisible());
    QVERIFY(!s.get(QStringLiteral("PPI"), 4)->isVisible());
    // With bip.wav present, the move plays it on the media channel under the alias signorina: an
    // open of the quoted path, then a play from 0. Without the file nothing is sent, and the move
    // still happens.
    const QStringList sound{QStringLiteral("open \"%1\" type MPEGVideo alias signorina").arg(s.folder.file(QStringLiteral("bip.wav"))),
                            QStringLiteral("play signorina from 0")};
    QCOMPARE(s.services.media.commands, withSound ? sound : QStringList());
}

void TestSpeedLimitScreen::solutionAndCategoryColours()
{
    Speed s;
    auto *solution = s.get(QStringLiteral("SoluzioneP"));
    // Showing the solution makes the tile yellow and the text background green, and it does not
    // move the ring.
    s.click(solution);
    QCOMPARE(s.face(1), kYellowFace);
    QCOMPARE(s.background(), kGreen);
    QVERIFY(s.get(QStringLiteral("Vell"))->isVisible());
    QVERIFY(s.ringOn(1));
    // Leaving: amber for the solution; the new cell is blue.
    s.click(s.get(QStringLiteral("CatI"), 3));
    QCOMPARE(s.cell(1), kAmber);
    QCOMPARE(s.cell(3), kBlue);
    QVERIFY(!s.get(QStringLiteral("PPI"), 3)->isVisible());
    // A category left with questions unanswered and none wrong stays grey.
    s.answerRight();
    s.click(s.get(QStringLiteral("CatI"), 4));
    QCOMPARE(s.cell(3), kGrey);
    s.answerWrong();
    s.click(s.get(QStringLiteral("CatI"), 1));
    QCOMPARE(s.cell(4), kRed);
    QCOMPARE(s.cell(1), kBlue);
    // The answers given stay while the screen lives.
    QCOMPARE(s.face(1), kYellowFace);
}

void TestSpeedLimitScreen::questionTextBreaksItsLines_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("shown");
    QTest::newRow("lines that fit keep their break")
        << QStringLiteral("Velocità") << QStringLiteral("Velocità massima\nin città:");
    QTest::newRow("a line too long flows with the rest, broken by words")
        << QStringLiteral("Sulle") << kLongFirstLine + QStringLiteral(" il limite è di:");
}

void TestSpeedLimitScreen::questionTextBreaksItsLines()
{
    QFETCH(QString, start);
    QFETCH(QString, shown);
    Speed s;
    auto *testo = s.get<QLabel>(QStringLiteral("Testo"));
    // Visits each tile of category 1 until the text starts as the row expects. Questions 11 and 12
    // are the ones built with breaks.
    for (int q = 1; q <= 12; ++q) {
        s.click(s.get(QStringLiteral("PPI"), q));
        if (testo->text().startsWith(start)) {
            // Both rows need word wrap on. Short lines keep $ as a newline, while the too-long
            // first line has $ turned into a space and the label wraps by words.
            QCOMPARE(testo->text(), shown);
            QVERIFY(testo->wordWrap());
            return;
        }
    }
    QFAIL("the question was not shown");
}

// No plain key acts by itself; Space and Enter press only what Tab reached.
void TestSpeedLimitScreen::onlyTheControlReachedActs()
{
    Speed s;
    // None of these keys may close the screen, give an answer or move to another question.
    for (int key : {Qt::Key_Escape, Qt::Key_Space, Qt::Key_Return, Qt::Key_Z, Qt::Key_U, Qt::Key_Right})
        QTest::keyClick(s.form.get(), Qt::Key(key));
    QVERIFY(s.form->isVisible());
    QCOMPARE(s.face(1), kGreyFace);
    QVERIFY(!s.get(QStringLiteral("Vell"))->isVisible());
    // Tab reaches the signs, and Enter answers with the one reached.
    QWidget *sign = s.get(QStringLiteral("Vel"), 90);
    // Tabs from whatever has the focus until the 90 sign, the right speed in category 1, gets it.
    // The bound of 60 presses stops the loop if the sign is never reached.
    for (int i = 0; i < 60 && s.form->focusWidget() != sign; ++i)
        QTest::keyClick(s.form->focusWidget() ? s.form->focusWidget() : s.form.get(), Qt::Key_Tab);
    QCOMPARE(s.form->focusWidget(), sign);
    QTest::keyClick(sign, Qt::Key_Return);
    // Enter on the reached sign answers as a click would: the tile goes green and question 2
    // becomes current.
    QCOMPARE(s.face(1), kGreenFace);
    QCOMPARE(s.form->quiz().currentQuestion(), 2);
    auto *esci = s.get(QStringLiteral("Esci"));
    // Esci hides the screen and disables itself.
    s.click(esci);
    QVERIFY(!s.form->isVisible());
    QVERIFY(!esci->isEnabled());
}

void TestSpeedLimitScreen::faultyCategoriesAreLeftOut_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVector<int>>("leftOut");
    QTest::addColumn<int>("next");
    QTest::addColumn<QStringList>("said");
    // Appends a 44th line for category 1 after all the other categories, so category 1 comes in
    // two runs and is left out. Category 3 then follows category 2.
    QByteArray split = questionFile();
    split += "01 13 090 Ancora la prima\r\n";
    QTest::newRow("the first category in two runs")
        << split << QVector<int>{1} << 3
        << QStringList{"limiti vel.txt", "la categoria 01 (centri abitati) è esclusa dall'esercizio, le altre 15 sono "
                       "proposte", "riga 44: le domande della categoria 01"};
    QByteArray twoFaults = questionFile();
    twoFaults.replace("03 02 050", "03 02 060");
    twoFaults.truncate(twoFaults.indexOf("16 01"));
    QTest::newRow("a speed without a sign, a category without lines")
        << twoFaults << QVector<int>{3, 16} << 4
        << QStringList{"limiti vel.txt",
                       "le categorie 03 (strade extraurbane principali) e 16 (varie) sono escluse dall'esercizio, le "
                       "altre 14 sono proposte",
                       "riga 17: non c'è un cartello per la velocità 60 km/h", "la categoria 16 non ha domande"};
}

// A faulty category is named in one warning and shown faded; the others are offered,
// and the last right answer of a category moves over the faded ones.
void TestSpeedLimitScreen::faultyCategoriesAreLeftOut()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QVector<int>, leftOut);
    QFETCH(int, next);
    QFETCH(QStringList, said);
    TestFolder folder;
    TestServices services;
    AppState state;
    state.services = services.services();
    folder.writeBytes(QStringLiteral("limiti vel.txt"), bytes);
    // The warning is answered with this Ok, after which go opens the screen.
    services.dialogs.buttons.enqueue(Dialogs::Ok);
    // ModalWatch gets the checks to run on the open screen, how to close it, and when the screen
    // counts as ready: once the quiz has a current category.
    ModalWatch<SpeedLimitScreen> watch(
        [&](SpeedLimitScreen *screen) {
            const SpeedLimitQuiz &quiz = screen->quiz();
            for (int c = 1; c <= SpeedLimitQuiz::kCategories; ++c) {
                const bool out = leftOut.contains(c);
                QCOMPARE(quiz.questionCount(c) == 0, out);
                QCOMPARE(control(screen, Design::arrayName(QStringLiteral("Bordo"), c))->isVisible(), !out);
                QCOMPARE(control(screen, Design::arrayName(QStringLiteral("CatI"), c))->isEnabled(), !out);
                // Cat controls are indexed from 0, hence c - 1. A left-out category carries a
                // graphics effect that fades it.
                QCOMPARE(control(screen, Design::arrayName(QStringLiteral("Cat"), c - 1))->graphicsEffect() != nullptr, out);
            }
            QCOMPARE(quiz.currentCategory(), quiz.firstCategory());
            QVERIFY(!leftOut.contains(quiz.currentCategory()));
            // Clicking the disabled CatI of a left-out category must leave the current category
            // unchanged.
            for (int c : leftOut)
                QTest::mouseClick(control(screen, Design::arrayName(QStringLiteral("CatI"), c)), Qt::LeftButton);
            QCOMPARE(quiz.currentCategory(), quiz.firstCategory());
            // All right in category 2: the next category offered follows.
            QTest::mouseClick(control(screen, QStringLiteral("CatI(2)")), Qt::LeftButton);
            // Each right first answer moves to the next question, so the right speed is read for
            // currentQuestion every time rather than for q.
            for (int q = 1; q <= quiz.questionCount(2); ++q) {
                const int right = quiz.question(2, quiz.currentQuestion()).speed;
                QTest::mouseClick(control(screen, Design::arrayName(QStringLiteral("Vel"), right)), Qt::LeftButton);
            }
            QCOMPARE(quiz.currentCategory(), next);
        },
        [](SpeedLimitScreen *screen) { screen->reject(); },
        [](SpeedLimitScreen *screen) { return screen->quiz().currentCategory() != 0; });
    // go returns only after the watch has rejected the screen.
    SpeedLimitScreen::go(state, nullptr);
    QVERIFY(watch.seen());
    // All faults are gathered into one warning, whatever their number.
    QCOMPARE(services.dialogs.messages.size(), 1);
    const ScriptedDialogs::Shown &message = services.dialogs.messages.first();
    QCOMPARE(message.icon, Dialogs::Icon::Warning);
    for (const QString &part : said)
        QVERIFY2(message.text.contains(part), qPrintable(message.text));
}

void TestSpeedLimitScreen::badFileKeepsTheExerciseClosed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("said");
    // An empty row means no file is written at all.
    QTest::newRow("missing") << QByteArray() << QStringList{"limiti vel.txt", "non è stato trovato"};
    QByteArray noSign = questionFile();
    // Every speed becomes 60, which has no sign, so every category is faulty and none is left to
    // offer. The message names the first faulty line and counts the rest.
    noSign.replace(" 050 ", " 060 ");
    noSign.replace(" 090 ", " 060 ");
    QTest::newRow("no category left")
        << noSign << QStringList{"limiti vel.txt", "l'esercizio non si può aprire",
                                 "riga 1: non c'è un cartello per la velocità 60 km/h", "e altri 33 errori"};
    // 32769 bytes, one past 32768, is expected to be refused as too large.
    QTest::newRow("too large") << QByteArray(32769, 'x') << QStringList{"limiti vel.txt", "troppo grande"};
}

void TestSpeedLimitScreen::badFileKeepsTheExerciseClosed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, said);
    TestFolder folder;
    TestServices services;
    AppState state;
    state.services = services.services();
    if (!bytes.isEmpty())
        folder.writeBytes(QStringLiteral("limiti vel.txt"), bytes);
    services.dialogs.buttons.enqueue(Dialogs::Ok);
    // Were the exercise to open, this closes it and the test fails.
    bool opened = false;
    // Every 20 ms the timer looks for a SpeedLimitScreen as the active modal widget. If it finds
    // one, it records the opening and rejects the screen, so go returns and the test fails instead
    // of hanging.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto *screen = qobject_cast<SpeedLimitScreen *>(QApplication::activeModalWidget())) {
            opened = true;
            screen->reject();
        }
    });
    guard.start(20);
    // The queued Ok answers the error dialog, which is the only window go should show here.
    SpeedLimitScreen::go(state, nullptr);
    QVERIFY(!opened);
    QCOMPARE(services.dialogs.messages.size(), 1);
    const ScriptedDialogs::Shown &message = services.dialogs.messages.first();
    QCOMPARE(message.icon, Dialogs::Icon::Error);
    for (const QString &part : said)
        QVERIFY2(message.text.contains(part), qPrintable(message.text));
}

QTEST_MAIN(TestSpeedLimitScreen)
#include "tst_speedlimitscreen.moc"

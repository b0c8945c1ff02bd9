#include "SheetFixture.h"

#include "platform/SettingsStore.h"
#include "widgets/Design.h"

#include <QAccessible>
#include <QDir>

namespace {

// Block 1: three statements with figure 5; block 2: one statement, no figure; block 3:
// 25 statements with figure 6; block 4: 45 statements, no figure.
const QList<BlockLayout> kBlocks{{1, 3, 5}, {2, 1, 0}, {3, 25, 6}, {4, 45, 0}};
const int kStatements = 74;

QString tileName(int p)
{
    return Design::arrayName(QStringLiteral("PPI"), p);
}

} // namespace

class TestPracticeSheetScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstBlockOnShow();
    void blocksLayOutByTheirSize();
    void answersAreJudgedAtOnce();
    void firstAnswersGoToTheHistory();
    void keys_data();
    void keys();
    void newFigureBeeps();
    void automaticNarrationFollowsTheBeep();
    void voiceSpeaksAndKeysSilenceIt_data();
    void voiceSpeaksAndKeysSilenceIt();
    void flagsChangeTheLanguage_data();
    void flagsChangeTheLanguage();
    void saveAndReopen();
    void badFileLeavesTheSheet();
    void withoutTheSaveFolder();
    void blockWorkedThroughByKeyboard();
    void screenReadersFollowTheStatements();
    void escLeavesAndAsksWhenAnswersWouldBeLost_data();
    void escLeavesAndAsksWhenAnswersWouldBeLost();
};

void TestPracticeSheetScreen::init()
{
    SettingsStore::write(QStringLiteral("AudioAut"), QString());
    SettingsStore::write(QStringLiteral("VoceSint"), QString());
}

void TestPracticeSheetScreen::firstBlockOnShow()
{
    SheetFixture f(kBlocks);
    Sheet s(f, indexRun(1, kStatements));
    QCOMPARE(s.form.objectName(), QStringLiteral("SchedaAB"));
    QCOMPARE(s.text(QStringLiteral("Testo")), QStringLiteral("Blocco 1 affermazione 1"));
    QCOMPARE(s.text(QStringLiteral("Prep")), QStringLiteral("11001 01 Fig. 5"));
    QCOMPARE(s.text(QStringLiteral("PrepNum")), QStringLiteral("1/4"));
    QCOMPARE(s.text(QStringLiteral("GiusteL")), QStringLiteral("0 (0%)"));
    QCOMPARE(s.text(QStringLiteral("SbagliateL")), QStringLiteral("0 (0%)"));
    QCOMPARE(textColorOf(s.get(QStringLiteral("GiusteL"))), QColor(0, 128, 0));
    QCOMPARE(textColorOf(s.get(QStringLiteral("SbagliateL"))), QColor(192, 0, 0));
    for (int p = 1; p <= 4; ++p)
        QCOMPARE(s.shown(tileName(p)), p <= 3);
    QVERIFY(s.shown(QStringLiteral("PPL(3)")));
    QCOMPARE(s.text(QStringLiteral("PPL(3)")), QStringLiteral("3"));
    QVERIFY(!s.shown(QStringLiteral("PPL(4)")));
    QVERIFY(!s.shown(QStringLiteral("FrecSX")));
    QVERIFY(!s.shown(QStringLiteral("FreccSX")));
    QVERIFY(s.shown(QStringLiteral("FrecDX")));
    QVERIFY(s.shown(QStringLiteral("FreccDX")));
    QCOMPARE(tileColour(s.get(tileName(1))), QStringLiteral("grigio"));
    QCOMPARE(tileColour(s.get(QStringLiteral("VeroI"))), QStringLiteral("grigio"));
    // The ring sits on the tile of the statement on show.
    QWidget *ring = s.get(QStringLiteral("CorrS"));
    QVERIFY(ring->isVisible());
    QCOMPARE(ring->pos(), s.get(tileName(1))->pos() + QPoint(2, 0));
    QVERIFY(!s.shown(QStringLiteral("SalvaP")));
    QVERIFY(!s.shown(QStringLiteral("AudioI")));
    // Figure 5 comes from the replacement folder; block 2 has no figure.
    QVERIFY(s.shown(QStringLiteral("Img")));
    s.click(QStringLiteral("FrecDX"));
    QVERIFY(!s.shown(QStringLiteral("Img")));
    QCOMPARE(s.text(QStringLiteral("Prep")), QStringLiteral("11002 01"));
}

void TestPracticeSheetScreen::blocksLayOutByTheirSize()
{
    SheetFixture f(kBlocks);
    Sheet s(f, indexRun(1, kStatements));
    // Two rows start lowest, three to four rows higher, five rows near the top.
    QCOMPARE(s.get(tileName(1))->y(), 132);
    QCOMPARE(s.get(QStringLiteral("PPL(1)"))->y(), 143);

    s.click(QStringLiteral("FreccDX"));
    QCOMPARE(s.text(QStringLiteral("PrepNum")), QStringLiteral("2/4"));
    QCOMPARE(s.text(QStringLiteral("Testo")), QStringLiteral("Blocco 2 affermazione 1"));
    // A block of one statement shows no tiles and no ring.
    QVERIFY(!s.shown(tileName(1)));
    QVERIFY(!s.shown(QStringLiteral("PPL(1)")));
    QVERIFY(!s.shown(QStringLiteral("CorrS")));
    QVERIFY(s.shown(QStringLiteral("FrecSX")));

    s.click(QStringLiteral("FrecDX"));
    QCOMPARE(s.text(QStringLiteral("PrepNum")), QStringLiteral("3/4"));
    QVERIFY(s.shown(tileName(25)));
    QVERIFY(!s.shown(tileName(26)));
    QVERIFY(s.shown(QStringLiteral("CorrS")));
    QCOMPARE(s.get(tileName(1))->y(), 70);
    QCOMPARE(s.get(tileName(21))->y(), 70 + 2 * 62);

    s.click(QStringLiteral("FrecDX"));
    QCOMPARE(s.text(QStringLiteral("PrepNum")), QStringLiteral("4/4"));
    QVERIFY(s.shown(tileName(45)));
    QVERIFY(!s.shown(tileName(46)));
    QCOMPARE(s.get(tileName(1))->y(), 8);
    QCOMPARE(s.get(tileName(41))->y(), 8 + 4 * 62);
    QVERIFY(!s.shown(QStringLiteral("FrecDX")));

    // Back through the blocks: the numbers count down, each block from its first statement.
    s.click(QStringLiteral("FrecSX"));
    QCOMPARE(s.text(QStringLiteral("PrepNum")), QStringLiteral("3/4"));
    QCOMPARE(s.text(QStringLiteral("Testo")), QStringLiteral("Blocco 3 affermazione 1"));
    QCOMPARE(s.get(tileName(1))->y(), 70);
}

void TestPracticeSheetScreen::answersAreJudgedAtOnce()
{
    SheetFixture f(kBlocks);
    Sheet s(f, indexRun(1, kStatements));
    // Statement 1 is true: green tiles, the totals, and on to position 2.
    s.click(QStringLiteral("VeroI"));
    QCOMPARE(tileColour(s.get(tileName(1))), QStringLiteral("verde"));
    QCOMPARE(s.text(QStringLiteral("GiusteL")), QStringLiteral("1 (100%)"));
    QCOMPARE(s.text(QStringLiteral("SbagliateL")), QStringLiteral("0 (0%)"));
    QCOMPARE(s.form.sheet().currentPosition(), 2);
    QCOMPARE(s.text(QStringLiteral("Testo")), QStringLiteral("Blocco 1 affermazione 2"));
    QCOMPARE(tileColour(s.get(QStringLiteral("VeroI"))), QStringLiteral("grigio"));

    // Statement 2 is false: V by key is wrong, the sheet stays.
    QTest::keyClick(&s.form, Qt::Key_V);
    QCOMPARE(tileColour(s.get(QStringLiteral("VeroI"))), QStringLiteral("rosso"));
    QCOMPARE(tileColour(s.get(QStringLiteral("FalsoI"))), QStringLiteral("grigio"));
    QCOMPARE(tileColour(s.get(tileName(2))), QStringLiteral("rosso"));
    QCOMPARE(s.text(QStringLiteral("GiusteL")), QStringLiteral("1 (50%)"));
    QCOMPARE(s.text(QStringLiteral("SbagliateL")), QStringLiteral("1 (50%)"));
    QCOMPARE(s.form.sheet().currentPosition(), 2);
    // Ctrl+F is not F.
    QTest::keyClick(&s.form, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(s.form.sheet().currentPosition(), 2);

    // The right answer now changes neither marks nor totals, but moves on.
    s.click(QStringLiteral("FalsoL"));
    QCOMPARE(s.text(QStringLiteral("GiusteL")), QStringLiteral("1 (50%)"));
    QCOMPARE(s.form.sheet().answerMarks().left(4), QStringLiteral("VVVR"));
    QCOMPARE(s.form.sheet().currentPosition(), 3);
    QCOMPARE(tileColour(s.get(tileName(2))), QStringLiteral("rosso"));

    // Back to statement 2 by its number: its wrong answer is on the V tile.
    QTest::mouseClick(s.get(QStringLiteral("PPL(2)")), Qt::LeftButton);
    QCOMPARE(s.form.sheet().currentPosition(), 2);
    QCOMPARE(tileColour(s.get(QStringLiteral("VeroI"))), QStringLiteral("rosso"));
    QCOMPARE(s.get(QStringLiteral("CorrS"))->pos(), s.get(tileName(2))->pos() + QPoint(2, 0));

    // A right answer on the last position opens the next block.
    s.click(tileName(3));
    QTest::keyClick(&s.form, Qt::Key_V);
    QCOMPARE(s.text(QStringLiteral("PrepNum")), QStringLiteral("2/4"));
    QCOMPARE(s.text(QStringLiteral("GiusteL")), QStringLiteral("2 (67%)"));
    QCOMPARE(s.text(QStringLiteral("SbagliateL")), QStringLiteral("1 (33%)"));
    // Back in block 1 the tiles keep their colours.
    s.click(QStringLiteral("FrecSX"));
    QCOMPARE(tileColour(s.get(tileName(1))), QStringLiteral("verde"));
    QCOMPARE(tileColour(s.get(tileName(2))), QStringLiteral("rosso"));
    QCOMPARE(tileColour(s.get(tileName(3))), QStringLiteral("verde"));
    QCOMPARE(tileColour(s.get(QStringLiteral("VeroI"))), QStringLiteral("verde"));
}

// Each statement's first answer, as the totals count it; a later answer is not recorded.
void TestPracticeSheetScreen::firstAnswersGoToTheHistory()
{
    SheetFixture f(kBlocks, false);
    RecordingResults results;
    f.state.results = &results;
    Sheet s(f, indexRun(1, kStatements));
    f.services.clock.advanceSeconds(40);
    s.click(QStringLiteral("VeroI"));
    QTest::keyClick(&s.form, Qt::Key_V);
    s.click(QStringLiteral("FalsoL"));
    QCOMPARE(s.form.sheet().currentPosition(), 3);
    QCOMPARE(results.answers.size(), 2);
    const PracticeAnswer &right = results.answers.at(0);
    QCOMPARE(right.when, f.services.clock.now());
    QCOMPARE(right.category, QStringLiteral("AM"));
    QCOMPARE(right.questionCode, QStringLiteral("11001 01"));
    QCOMPARE(right.answer, QLatin1Char('V'));
    QVERIFY(right.right);
    const PracticeAnswer &wrong = results.answers.at(1);
    QCOMPARE(wrong.questionCode, QStringLiteral("11001 02"));
    QCOMPARE(wrong.answer, QLatin1Char('V'));
    QVERIFY(!wrong.right);
    QVERIFY(results.exams.isEmpty());
}

void TestPracticeSheetScreen::keys_data()
{
    QTest::addColumn<bool>("abBank");
    QTest::newRow("AB") << true;
    QTest::newRow("AM") << false;
}

void TestPracticeSheetScreen::keys()
{
    QFETCH(bool, abBank);
    SheetFixture f(kBlocks, abBank);
    f.state.audioRoot = QStringLiteral("/audio/Tavri_Audio/");
    Sheet s(f, indexRun(1, kStatements));
    QCOMPARE(s.form.objectName(), abBank ? QStringLiteral("SchedaAB") : QStringLiteral("SchedaAM"));
    QVERIFY(s.shown(QStringLiteral("AudioI")));
    // Any key silences the sound on the AB sheet only; keys the sheet does not know do
    // nothing else.
    f.services.media.commands.clear();
    QTest::keyClick(&s.form, Qt::Key_X);
    QTest::keyClick(&s.form, Qt::Key_Q);
    QTest::keyClick(&s.form, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&s.form, Qt::Key_B, Qt::AltModifier);
    const QStringList sent = f.services.media.commands;
    if (abBank) {
        QVERIFY(sent.size() >= 4);
        QCOMPARE(sent.count(QStringLiteral("close signorina")), sent.size());
    } else {
        QVERIFY(sent.isEmpty());
    }
    QVERIFY(s.form.isVisible());
    QCOMPARE(s.form.sheet().currentPosition(), 1);
    QTest::keyClick(&s.form, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!s.form.isVisible());
    QCOMPARE(s.form.result(), int(QDialog::Accepted));
}

// Without a narration folder the speaker says the statement in the language on screen,
// with no pauses; on the AB sheet any key silences the voice, and closing the sheet
// does on both. Switched off, the speaker is hidden and nothing is said.
void TestPracticeSheetScreen::voiceSpeaksAndKeysSilenceIt_data()
{
    QTest::addColumn<bool>("abBank");
    QTest::addColumn<QString>("voceSint");
    QTest::newRow("AB") << true << "1";
    QTest::newRow("AM") << false << "1";
    QTest::newRow("AB, voice off") << true << "0";
}

void TestPracticeSheetScreen::voiceSpeaksAndKeysSilenceIt()
{
    QFETCH(bool, abBank);
    QFETCH(QString, voceSint);
    const bool on = voceSint == QLatin1String("1");
    SettingsStore::write(QStringLiteral("VoceSint"), voceSint);
    SettingsStore::write(QStringLiteral("AudioAut"), QStringLiteral("1"));
    SheetFixture f(kBlocks, abBank);
    RecordingSpeech &speech = f.services.speech;
    speech.answer = Speech::Status::Ready;
    {
        Sheet s(f, indexRun(1, kStatements));
        QCOMPARE(s.shown(QStringLiteral("AudioI")), on);
        if (!on) {
            QVERIFY(speech.said.isEmpty());
            return;
        }
        QCOMPARE(speech.heard(), QStringList{"it: Blocco 1 affermazione 1"});
        if (abBank) {
            s.click(QStringLiteral("Bandiera(1)"));
            QCOMPARE(speech.heard().last(), QStringLiteral("fr: Bloc 1 affirmation 1"));
        }
        QVERIFY(f.services.pause.pauses.isEmpty());

        QTest::keyClick(&s.form, Qt::Key_X);
        QCOMPARE(speech.speaking, !abBank);
        s.click(QStringLiteral("AudioI"));
        QVERIFY(speech.speaking);
    }
    QVERIFY(!speech.speaking);
}

void TestPracticeSheetScreen::newFigureBeeps()
{
    SheetFixture f(kBlocks);
    Sheet quiet(f, indexRun(1, kStatements));
    // Without the sound file nothing plays.
    QVERIFY(f.services.media.commands.isEmpty());
    quiet.form.close();

    f.folder.writeBytes(QStringLiteral("bip.wav"), "RIFF");
    const QString beep = QStringLiteral("open \"%1\" type MPEGVideo alias signorina")
                             .arg(QDir(f.folder.path()).filePath(QStringLiteral("bip.wav")));
    const QStringList once{beep, QStringLiteral("play signorina from 0")};
    Sheet s(f, indexRun(1, kStatements));
    QCOMPARE(f.services.media.commands, once);
    // The other statements of the block share figure 5: no beep.
    f.services.media.commands.clear();
    s.click(tileName(2));
    s.click(tileName(3));
    QVERIFY(f.services.media.commands.isEmpty());
    // Block 2 has no figure; block 3's figure 6 beeps, and so does figure 5 again after it.
    s.click(QStringLiteral("FrecDX"));
    QVERIFY(f.services.media.commands.isEmpty());
    s.click(QStringLiteral("FrecDX"));
    QCOMPARE(f.services.media.commands, once);
    f.services.media.commands.clear();
    s.click(QStringLiteral("FrecSX"));
    s.click(QStringLiteral("FrecSX"));
    QCOMPARE(f.services.media.commands, once);
    // Without automatic narration the sheet does not wait after the beep.
    QVERIFY(f.services.pause.pauses.isEmpty());
}

void TestPracticeSheetScreen::automaticNarrationFollowsTheBeep()
{
    SettingsStore::write(QStringLiteral("AudioAut"), QStringLiteral("1"));
    SheetFixture f(kBlocks);
    f.folder.writeBytes(QStringLiteral("bip.wav"), "RIFF");
    f.state.audioRoot = QStringLiteral("/audio/Tavri_Audio/");
    auto s = std::make_unique<Sheet>(f, indexRun(1, kStatements));
    // The statement has no recording: the synthetic voice, after the beep has had 400 ms.
    const QStringList expected{
        QStringLiteral("close signorina"),
        QStringLiteral("open \"%1\" type MPEGVideo alias signorina").arg(QDir(f.folder.path()).filePath(QStringLiteral("bip.wav"))),
        QStringLiteral("play signorina from 0"),
        QStringLiteral("close signorina"),
        QStringLiteral("open \"/audio/Tavri_Audio/audio voce sintetica/01-001-01V.mp3\" type MPEGVideo alias signorina"),
        QStringLiteral("play signorina from 0")};
    QCOMPARE(f.services.media.commands, expected);
    QCOMPARE(f.services.pause.pauses, (QList<int>{400, 300, 300}));

    // The speaker plays it again; closing the sheet silences it.
    f.services.media.commands.clear();
    s->click(QStringLiteral("AudioI"));
    QCOMPARE(f.services.media.commands.size(), 3);
    QVERIFY(f.services.media.commands[1].contains(QStringLiteral("01-001-01V.mp3")));
    f.services.media.commands.clear();
    s->click(QStringLiteral("Esci"));
    QVERIFY(!s->form.isVisible());
    QVERIFY(!s->get(QStringLiteral("Esci"))->isEnabled());
    s.reset();
    QCOMPARE(f.services.media.commands, QStringList{QStringLiteral("close signorina")});
}

void TestPracticeSheetScreen::flagsChangeTheLanguage_data()
{
    QTest::addColumn<bool>("abBank");
    QTest::newRow("AB") << true;
    QTest::newRow("AM") << false;
}

void TestPracticeSheetScreen::flagsChangeTheLanguage()
{
    QFETCH(bool, abBank);
    SheetFixture f(kBlocks, abBank);
    Sheet s(f, indexRun(1, kStatements));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(s.shown(Design::arrayName(QStringLiteral("Bandiera"), i)), abBank);
    if (!abBank)
        return;
    s.click(tileName(2));
    s.click(QStringLiteral("Bandiera(1)"));
    QCOMPARE(f.state.languageIndex, 1);
    QCOMPARE(s.text(QStringLiteral("Testo")), QStringLiteral("Bloc 1 affirmation 2"));
    QCOMPARE(s.form.sheet().currentPosition(), 2);
    s.click(QStringLiteral("Bandiera(0)"));
    QCOMPARE(s.text(QStringLiteral("Testo")), QStringLiteral("Blocco 1 affermazione 2"));
}

void TestPracticeSheetScreen::saveAndReopen()
{
    SettingsStore::write(QStringLiteral("AudioAut"), QStringLiteral("1"));
    // On the AM sheet keys do not silence the sound, so every command sent shows.
    SheetFixture f(kBlocks, false);
    f.state.audioRoot = QStringLiteral("/audio/Tavri_Audio/");
    QDir().mkpath(f.folder.file(QStringLiteral("datiAM")));
    const PracticeList list{3, 1, 2, 4, 5, 6, 7};
    {
        Sheet s(f, list);
        QVERIFY(s.shown(QStringLiteral("SalvaP")));
        s.click(QStringLiteral("FalsoI")); // statement 3 is true: wrong
        s.click(tileName(2));
        s.click(QStringLiteral("VeroI")); // statement 1: right, on to position 3
        s.click(QStringLiteral("FrecDX"));
        s.click(QStringLiteral("FrecDX"));
        s.click(tileName(2));
        f.services.dialogs.inputs << QStringLiteral(" Rossi ");
        f.services.dialogs.buttons << Dialogs::Ok;
        s.click(QStringLiteral("SalvaP"));
        QCOMPARE(f.services.dialogs.messages.last().text, QStringLiteral("Dati salvati"));
    }
    const QString path = f.folder.file(QStringLiteral("datiAM/Rossi.tvp"));
    QCOMPARE(fileContent(path), QByteArray("7\r\n3\r\n1\r\n2\r\n4\r\n5\r\n6\r\n7\r\nFRVV          \r\n4\r\n3\r\n3\r\n2\r\n2\r\n1\r\n"));

    // Another sheet of the category takes the saved one over.
    Sheet s(f, indexRun(20, 30));
    f.services.media.commands.clear();
    f.services.dialogs.fileNames << path;
    QTest::keyClick(&s.form, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.services.dialogs.fileDialogFolders.last(), f.folder.file(QStringLiteral("datiAM")));
    QCOMPARE(f.services.dialogs.fileDialogFilters.last(), QStringLiteral("File tavri (*.TVP *.tvp)"));
    QCOMPARE(s.form.sheet().list(), list);
    QCOMPARE(s.text(QStringLiteral("PrepNum")), QStringLiteral("3/3"));
    QCOMPARE(s.text(QStringLiteral("Testo")), QStringLiteral("Blocco 3 affermazione 2"));
    QCOMPARE(s.form.sheet().currentPosition(), 2);
    QCOMPARE(s.text(QStringLiteral("GiusteL")), QStringLiteral("1 (50%)"));
    QCOMPARE(s.text(QStringLiteral("SbagliateL")), QStringLiteral("1 (50%)"));
    QVERIFY(s.shown(tileName(3)));
    QVERIFY(!s.shown(tileName(4)));
    QVERIFY(s.shown(QStringLiteral("AudioI")));
    // The redisplay neither stopped nor started narration.
    QVERIFY(f.services.media.commands.isEmpty());
    s.click(QStringLiteral("FrecSX"));
    s.click(QStringLiteral("FrecSX"));
    QCOMPARE(s.text(QStringLiteral("PrepNum")), QStringLiteral("1/3"));
    QCOMPARE(tileColour(s.get(tileName(1))), QStringLiteral("rosso"));
    QCOMPARE(tileColour(s.get(tileName(2))), QStringLiteral("verde"));
    QCOMPARE(tileColour(s.get(tileName(3))), QStringLiteral("grigio"));
    QCOMPARE(tileColour(s.get(QStringLiteral("FalsoI"))), QStringLiteral("rosso"));
}

void TestPracticeSheetScreen::badFileLeavesTheSheet()
{
    SheetFixture f(kBlocks);
    f.folder.writeBytes(QStringLiteral("datiAB/rotta.tvp"), "3\r\n1\r\n2\r\n900\r\n      \r\n0\r\n1\r\n1\r\n1\r\n");
    Sheet s(f, indexRun(1, kStatements));
    s.click(QStringLiteral("VeroI"));
    const QString marks = s.form.sheet().answerMarks();
    f.services.dialogs.fileNames << f.folder.file(QStringLiteral("datiAB/rotta.tvp"));
    f.services.dialogs.buttons << Dialogs::Ok;
    QTest::keyClick(&s.form, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.services.dialogs.messages.size(), 1);
    QCOMPARE(f.services.dialogs.messages[0].icon, Dialogs::Icon::Error);
    QVERIFY2(f.services.dialogs.messages[0].text.endsWith(
                 QStringLiteral("rotta.tvp, riga 4: 900 non è una domanda del file delle domande (da 1 a 74)")),
             qPrintable(f.services.dialogs.messages[0].text));
    QCOMPARE(s.form.sheet().list(), indexRun(1, kStatements));
    QCOMPARE(s.form.sheet().answerMarks(), marks);
    QCOMPARE(s.form.sheet().currentPosition(), 2);
    QCOMPARE(s.text(QStringLiteral("Testo")), QStringLiteral("Blocco 1 affermazione 2"));
    QCOMPARE(s.text(QStringLiteral("GiusteL")), QStringLiteral("1 (100%)"));

    // A cancelled file dialog changes nothing either.
    f.services.dialogs.fileNames << QString();
    QTest::keyClick(&s.form, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(s.form.sheet().currentPosition(), 2);
}

void TestPracticeSheetScreen::withoutTheSaveFolder()
{
    // The AB sheet saves into datiAB, which this folder lacks: no button, and Ctrl+A
    // opens no dialog (an unexpected one would fail the test).
    SheetFixture f(kBlocks);
    QDir().mkpath(f.folder.file(QStringLiteral("datiAM")));
    Sheet s(f, indexRun(1, kStatements));
    QVERIFY(!s.shown(QStringLiteral("SalvaP")));
    QTest::keyClick(&s.form, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(f.services.dialogs.prompts.isEmpty());
}


// A candidate works a block with the keyboard alone: the arrows move between its
// statements, V and F answer (a right answer moves on), Page Down opens the next block;
// the totals' names, which screen readers are told of, follow them.
void TestPracticeSheetScreen::blockWorkedThroughByKeyboard()
{
    SheetFixture f(kBlocks);
    Sheet s(f, indexRun(1, kStatements));
    QWidget *right = s.get(QStringLiteral("GiusteL"));
    QWidget *wrong = s.get(QStringLiteral("SbagliateL"));

    QTest::keyClick(&s.form, Qt::Key_Right);
    QTest::keyClick(&s.form, Qt::Key_Right);
    QCOMPARE(s.form.sheet().currentPosition(), 3);
    QTest::keyClick(&s.form, Qt::Key_Right);
    QCOMPARE(s.form.sheet().currentPosition(), 3);
    QTest::keyClick(&s.form, Qt::Key_Left);
    QTest::keyClick(&s.form, Qt::Key_Left);
    QCOMPARE(s.form.sheet().currentPosition(), 1);

    // Statement 1 is true, 2 false, 3 true: a wrong answer stays, a right one moves on.
    QTest::keyClick(&s.form, Qt::Key_F);
    QCOMPARE(s.form.sheet().currentPosition(), 1);
    QCOMPARE(wrong->accessibleName(), QStringLiteral("Risposte sbagliate: 1 (100%)"));
    QTest::keyClick(&s.form, Qt::Key_V);
    QTest::keyClick(&s.form, Qt::Key_F);
    QCOMPARE(s.form.sheet().currentPosition(), 3);
    QTest::keyClick(&s.form, Qt::Key_V);
    QCOMPARE(s.text(QStringLiteral("PrepNum")), QStringLiteral("2/4"));
    QCOMPARE(s.form.sheet().answered(), 3);
    QCOMPARE(s.form.sheet().right(), 2);
    QCOMPARE(right->accessibleName(), QStringLiteral("Risposte giuste: 2 (67%)"));

    // Page Up goes back to block 1, whose tiles say how each statement went.
    QTest::keyClick(&s.form, Qt::Key_PageUp);
    QCOMPARE(s.text(QStringLiteral("PrepNum")), QStringLiteral("1/4"));
    QCOMPARE(s.get(tileName(1))->accessibleName(), QStringLiteral("Domanda 1 di 3, sbagliata, in vista"));
    QCOMPARE(s.get(tileName(2))->accessibleName(), QStringLiteral("Domanda 2 di 3, giusta"));
    QTest::keyClick(&s.form, Qt::Key_PageDown);
    QTest::keyClick(&s.form, Qt::Key_PageDown);
    QCOMPARE(s.text(QStringLiteral("PrepNum")), QStringLiteral("3/4"));
}

// As a screen reader sees the sheet: it opens on "Vero"; the answers are buttons, the
// one given checked, described by the statement on show; on the tiles the focus follows
// the statement; the arrow to the next block is one control, not two.
void TestPracticeSheetScreen::screenReadersFollowTheStatements()
{
    SheetFixture f(kBlocks);
    Sheet s(f, indexRun(1, kStatements));
    QVERIFY(QTest::qWaitForWindowActive(&s.form, TestWaits::kTestWaitMs));
    QWidget *veroBox = s.get(QStringLiteral("VeroI"));
    QCOMPARE(s.form.focusWidget(), veroBox);
    QTest::keyClick(veroBox, Qt::Key_Tab);
    QCOMPARE(s.form.focusWidget()->objectName(), QStringLiteral("FalsoI"));

    QAccessibleInterface *vero = QAccessible::queryAccessibleInterface(veroBox);
    QAccessibleInterface *falso = QAccessible::queryAccessibleInterface(s.get(QStringLiteral("FalsoI")));
    QCOMPARE(vero->role(), QAccessible::Button);
    QVERIFY(vero->state().checkable && falso->state().checkable);
    // Statement 1 is true, 2 false: F is wrong and stays, V is right and moves on.
    const struct { Qt::Key key; int position; bool veroChecked; bool falsoChecked; } steps[] = {
        {Qt::Key_F, 1, false, true}, {Qt::Key_Right, 2, false, false}, {Qt::Key_Left, 1, false, true}};
    for (const auto &step : steps) {
        QTest::keyClick(&s.form, step.key);
        QCOMPARE(s.form.sheet().currentPosition(), step.position);
        QCOMPARE(vero->state().checked, step.veroChecked);
        QCOMPARE(falso->state().checked, step.falsoChecked);
        QCOMPARE(vero->text(QAccessible::Description),
                 QStringLiteral("Domanda %1 di 3: ").arg(step.position) + s.text(QStringLiteral("Testo")));
    }

    // On a tile, the arrows take the focus along to the statement's tile.
    s.get(tileName(1))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.form.focusWidget(), Qt::Key_Right);
    QCOMPARE(s.form.sheet().currentPosition(), 2);
    QCOMPARE(s.form.focusWidget(), s.get(tileName(2)));
    QCOMPARE(s.form.focusWidget()->accessibleName(), QStringLiteral("Domanda 2 di 3, senza risposta, in vista"));

    QList<QWidget *> named;
    for (QWidget *w : s.form.findChildren<QWidget *>()) {
        if (QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name) == QStringLiteral("Blocco successivo"))
            named << w;
    }
    QCOMPARE(named, QList<QWidget *>{s.get(QStringLiteral("FrecDX"))});
    QCOMPARE(s.get(QStringLiteral("FreccDX"))->focusPolicy(), Qt::NoFocus);
    QCOMPARE(QAccessible::queryAccessibleInterface(s.get(QStringLiteral("FreccDX")))->role(), QAccessible::Graphic);
}

void TestPracticeSheetScreen::escLeavesAndAsksWhenAnswersWouldBeLost_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("saveFirst");
    QTest::addColumn<int>("reply");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::newRow("nothing answered") << false << false << 0 << false << true;
    QTest::newRow("answers kept: stay") << true << false << int(Dialogs::No) << true << false;
    QTest::newRow("answers given up: leave") << true << false << int(Dialogs::Yes) << true << true;
    QTest::newRow("answers saved") << true << true << 0 << false << true;
}

void TestPracticeSheetScreen::escLeavesAndAsksWhenAnswersWouldBeLost()
{
    QFETCH(bool, answer);
    QFETCH(bool, saveFirst);
    QFETCH(int, reply);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    SheetFixture f(kBlocks);
    QDir().mkpath(f.folder.file(QStringLiteral("datiAB")));
    Sheet s(f, indexRun(1, kStatements));
    if (answer)
        QTest::keyClick(&s.form, Qt::Key_V);
    if (saveFirst) {
        f.services.dialogs.inputs.enqueue(QStringLiteral("Bruni"));
        f.services.dialogs.buttons.enqueue(Dialogs::Ok);
        s.click(QStringLiteral("SalvaP"));
    }
    const int before = int(f.services.dialogs.messages.size());
    if (asked)
        f.services.dialogs.buttons.enqueue(Dialogs::Button(reply));
    QTest::keyClick(&s.form, Qt::Key_Escape);
    QCOMPARE(f.services.dialogs.messages.size() > before, asked);
    QCOMPARE(!s.form.isVisible(), closed);
}

QTEST_MAIN(TestPracticeSheetScreen)
#include "tst_practicesheetscreen.moc"

/*
 * Tests how narration is chosen and played: recorded files found by a statement's tag,
 * synthetic-voice files named after its record, and the desktop's speech engine. Free functions
 * build paths and send text commands on the media channel under the alias signorina. Narrator,
 * built on an AppState for the exam or the practice sheet, picks a source with choose and plays it
 * with play, guided by the VoceSint, Autoscuola and VelVoce settings. Fake services record the
 * commands sent, the pauses taken and what the engine said. init clears the settings before every
 * case.
 */
#include "core/AppState.h"
#include "narration/Narration.h"
#include "platform/MediaChannel.h"
#include "platform/SettingsStore.h"

#include "TestFolder.h"
#include "TestServices.h"

#include <QtTest>

namespace {

using Source = NarrationChoice::Source;

// Closing the alias stops whatever the media channel is playing, and every narration starts with
// it.
const QString kClose = QStringLiteral("close signorina");

// A statement of chapter 12 with Italian, French and German texts, or Italian alone.
QString statement(bool translated, const QString &tag = QStringLiteral("01201003002"))
{
    const QString texts = translated ? QStringLiteral("Il semaforo rosso\tLe feu rouge\tDie rote Ampel")
                                     : QStringLiteral("Il semaforo rosso");
    return makeRecord(QStringLiteral("12010"), 3, 0, QLatin1Char('V'), texts, QLatin1Char(' '), tag);
}

// A program folder with a narration folder, and the test's services and state on it.
struct Fixture
{
    // Without the narration folder audioRoot stays empty, which the cases treat as no folder at
    // all.
    explicit Fixture(bool narrationFolder = true)
    {
        state.services = services.services();
        if (narrationFolder)
            state.audioRoot = folder.file(QStringLiteral("Tavri_Audio/"));
    }
    // Puts the recording of a narration tag into the narration folder.
    void record(const QString &tag) const
    {
        // Uses the same layout as recordedNarrationPath: it/, the tag's first three characters,
        // then it_it_ and the whole tag.
        folder.writeBytes(QStringLiteral("Tavri_Audio/it/") + tag.left(3) + QStringLiteral("/it_it_") + tag
                              + QStringLiteral(".mp3"),
                          "mp3");
    }

    TestFolder folder;
    TestServices services;
    AppState state;
};

void storeVoice(const QString &voceSint, const QString &autoscuola = QString())
{
    SettingsStore::write(QStringLiteral("VoceSint"), voceSint);
    SettingsStore::write(QStringLiteral("Autoscuola"), autoscuola);
}

} // namespace

class TestNarration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void recordedPath();
    void syntheticVoicePath_data();
    void syntheticVoicePath();
    void recordedNarrationByTagValue_data();
    void recordedNarrationByTagValue();
    void commands_data();
    void commands();
    void sourceChosen_data();
    void sourceChosen();
    void whatTheVoiceSays_data();
    void whatTheVoiceSays();
    void verdict_data();
    void verdict();
    void oneSoundAtATime_data();
    void oneSoundAtATime();
    void speechReplacesTheSound();
};

// Runs before each case, so settings written by one row never reach the next.
void TestNarration::init()
{
    storeVoice(QString());
    SettingsStore::write(QStringLiteral("VelVoce"), QString());
}

void TestNarration::recordedPath()
{
    QCOMPARE(recordedNarrationPath(QStringLiteral("/media/d/Tavri_Audio/"), QStringLiteral("01201003002")),
             QStringLiteral("/media/d/Tavri_Audio/it/012/it_it_01201003002.mp3"));
}

void TestNarration::syntheticVoicePath_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("fileName");

    // The name is built from the key's first two digits minus 10, as two digits with a minus sign
    // when negative, then the key's last three digits, the two-digit statement number and the
    // answer. 35120 with 14 and F gives 25-120-14F, and 01003 gives -09. The third field does not
    // appear.
    QTest::newRow("AB chapter 1") << makeRecord(QStringLiteral("11001"), 1, 0, QLatin1Char('V'), QStringLiteral("Testo"))
                                  << "01-001-01V.mp3";
    QTest::newRow("AB chapter 25") << makeRecord(QStringLiteral("35120"), 14, 77, QLatin1Char('F'), QStringLiteral("T"))
                                   << "25-120-14F.mp3";
    QTest::newRow("AB chapter 0") << makeRecord(QStringLiteral("10003"), 2, 0, QLatin1Char('V'), QStringLiteral("T"))
                                  << "00-003-02V.mp3";
    QTest::newRow("AM chapter 1") << makeRecord(QStringLiteral("01003"), 12, 0, QLatin1Char('F'), QStringLiteral("T"))
                                  << "-09-003-12F.mp3";
    QTest::newRow("AM chapter 9") << makeRecord(QStringLiteral("09010"), 3, 0, QLatin1Char('V'), QStringLiteral("T"))
                                  << "-01-010-03V.mp3";
    // Only the first 14 characters count.
    QTest::newRow("first 14 characters") << QStringLiteral("11001 01 000 V") << "01-001-01V.mp3";
}

void TestNarration::syntheticVoicePath()
{
    QFETCH(QString, record);
    QFETCH(QString, fileName);
    // Only the first 14 characters are passed: key, number, third field and answer.
    QCOMPARE(::syntheticVoicePath(QStringLiteral("/r/Tavri_Audio/"), record.left(14)),
             QStringLiteral("/r/Tavri_Audio/audio voce sintetica/") + fileName);
}

void TestNarration::recordedNarrationByTagValue_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("recorded");

    // These rows count a tag as recorded when its value is above zero. Leading blanks are
    // accepted; blank, empty, zero and negative tags are not.
    QTest::newRow("recording") << "01201003002" << true;
    QTest::newRow("value 1") << "00001000000" << true;
    QTest::newRow("zero") << "00000000000" << false;
    QTest::newRow("blank") << "           " << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("negative") << "-0001000000" << false;
    QTest::newRow("leading blanks") << "  120000000" << true;
}

void TestNarration::recordedNarrationByTagValue()
{
    QFETCH(QString, tag);
    QFETCH(bool, recorded);
    QCOMPARE(hasRecordedNarration(tag), recorded);
}

void TestNarration::commands_data()
{
    QTest::addColumn<QString>("audioRoot");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<int>>("pauses");

    const QString root = QStringLiteral("/media/d/Tavri_Audio/");
    const QString close = QStringLiteral("close signorina");
    const QString play = QStringLiteral("play signorina from 0");
    const QString tail = QStringLiteral(" type MPEGVideo alias signorina");
    const QList<int> none;
    const QList<int> twice{300, 300};

    // An exam sends the recording's path unquoted, even for a blank tag, and takes no pauses.
    // Practice quotes the path and pauses 300 twice, falling back to the record's synthetic-voice
    // file when the tag names no recording.
    QTest::newRow("exam, recorded")
        << root << "exam" << "01201003002"
        << QStringList{close, "open /media/d/Tavri_Audio/it/012/it_it_01201003002.mp3" + tail, play} << none;
    QTest::newRow("exam, blank tag plays no file")
        << root << "exam" << "           "
        << QStringList{close, "open /media/d/Tavri_Audio/it/   /it_it_           .mp3" + tail, play} << none;
    // Without a narration folder only the close goes out, in either place.
    QTest::newRow("exam, no narration folder") << "" << "exam" << "01201003002" << QStringList{close} << none;
    QTest::newRow("practice, recorded")
        << root << "practice" << "01201003002"
        << QStringList{close, "open \"/media/d/Tavri_Audio/it/012/it_it_01201003002.mp3\"" + tail, play} << twice;
    QTest::newRow("practice, synthetic voice")
        << root << "practice" << "           "
        << QStringList{close, "open \"/media/d/Tavri_Audio/audio voce sintetica/01-001-01V.mp3\"" + tail, play}
        << twice;
    QTest::newRow("practice, tag of value 0")
        << root << "practice" << "00000123456"
        << QStringList{close, "open \"/media/d/Tavri_Audio/audio voce sintetica/01-001-01V.mp3\"" + tail, play}
        << twice;
    QTest::newRow("practice, no narration folder") << "" << "practice" << "01201003002" << QStringList{close}
                                                   << none;
    QTest::newRow("stop") << root << "stop" << "" << QStringList{close} << none;
}

void TestNarration::commands()
{
    QFETCH(QString, audioRoot);
    QFETCH(QString, call);
    QFETCH(QString, tag);
    QFETCH(QStringList, expected);
    QFETCH(QList<int>, pauses);

    TestServices services;
    AppState state;
    state.services = services.services();
    state.audioRoot = audioRoot;
    // The record is key 11001, number 1, answer V, which gives the 01-001-01V.mp3 fallback.
    const QString record = makeRecord(QStringLiteral("11001"), 1, 5, QLatin1Char('V'), QStringLiteral("Testo"),
                                      QLatin1Char(' '), tag);
    if (call == QLatin1String("exam"))
        PlayNarration(state, tag);
    else if (call == QLatin1String("practice"))
        PlayPracticeNarration(state, tag, record);
    else
        StopNarration(state);

    QCOMPARE(services.media.commands, expected);
    QCOMPARE(services.pause.pauses, pauses);
}

// The source a speaker plays, and whether the speaker is offered, by the switch, the
// narration folder and its files, the language on screen and the desktop's engine.
void TestNarration::sourceChosen_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("voceSint");
    QTest::addColumn<bool>("school");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("recorded");  // the recording's file is in the folder
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("translated"); // the statement has French and German texts
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("spoken");
    QTest::addColumn<bool>("speaker");

    // Engine states and sources are stored in the table as ints and cast back in sourceChosen.
    const int ready = int(Speech::Status::Ready);
    const int starting = int(Speech::Status::Starting);
    const int none = int(Speech::Status::Unavailable);
    const int nothing = int(Source::Nothing);
    const int recording = int(Source::Recording);
    const int file = int(Source::SyntheticVoiceFile);
    const int speech = int(Source::Speech);
    const int it = QLocale::Italian;
    const int fr = QLocale::French;
    const int de = QLocale::German;
    const QString tag = QStringLiteral("01201003002");
    const QString blank = QStringLiteral("           ");

    // Switched off, the speakers are those of the narration folder, whatever the engine.
    QTest::newRow("off: recording") << "exam" << "0" << false << true << true << tag << true << 0 << ready << recording << it << true;
    QTest::newRow("off: French flag, Italian recording") << "exam" << "0" << false << true << true << tag << true << 1 << ready << recording << it << true;
    QTest::newRow("off: missing file still sent") << "exam" << "0" << false << true << false << tag << true << 0 << ready << recording << it << true;
    QTest::newRow("off: practice, no tag") << "practice" << "0" << false << true << false << blank << true << 0 << ready << file << it << true;
    QTest::newRow("off: no folder") << "exam" << "0" << false << false << false << tag << true << 0 << ready << nothing << it << false;
    QTest::newRow("off in school by default") << "exam" << "" << true << false << false << tag << true << 0 << ready << nothing << it << false;
    QTest::newRow("2 is not on") << "exam" << "2" << false << false << false << tag << true << 0 << ready << nothing << it << false;

    // Switched on, an existing recording of the Italian text still wins.
    QTest::newRow("on: recording") << "exam" << "1" << false << true << true << tag << true << 0 << ready << recording << it << true;
    QTest::newRow("on: practice recording") << "practice" << "1" << false << true << true << tag << true << 0 << ready << recording << it << true;
    QTest::newRow("on: French flag, no French text") << "exam" << "1" << false << true << true << tag << false << 1 << ready << recording << it << true;
    QTest::newRow("on by default at home") << "exam" << "" << false << true << true << tag << true << 0 << ready << recording << it << true;

    // Otherwise the voice says the text on screen.
    QTest::newRow("on: French flag") << "exam" << "1" << false << true << true << tag << true << 1 << ready << speech << fr << true;
    QTest::newRow("on: German flag, practice") << "practice" << "1" << false << true << true << tag << true << 2 << ready << speech << de << true;
    QTest::newRow("on: recording missing") << "exam" << "1" << false << true << false << tag << true << 0 << ready << speech << it << true;
    QTest::newRow("on: blank tag on the exam") << "exam" << "1" << false << true << false << blank << true << 0 << ready << speech << it << true;
    QTest::newRow("on: no folder") << "exam" << "1" << false << false << false << tag << true << 0 << ready << speech << it << true;
    QTest::newRow("on: no folder, French") << "exam" << "1" << false << false << false << tag << true << 1 << ready << speech << fr << true;
    QTest::newRow("on: synthetic-voice file missing") << "practice" << "1" << false << true << false << blank << true << 0 << ready << speech << it << true;
    QTest::newRow("on in school when stored") << "exam" << "1" << true << false << false << tag << true << 0 << ready << speech << it << true;
    QTest::newRow("on: engine starting") << "exam" << "1" << false << false << false << tag << true << 0 << starting << speech << it << true;

    // No engine answers: as without the switch.
    QTest::newRow("on: no engine") << "exam" << "1" << false << false << false << tag << true << 0 << none << nothing << it << false;
    // With no engine the choice follows the switched-off rules, so even a missing recording is
    // sent.
    QTest::newRow("on: no engine, missing file") << "exam" << "1" << false << true << false << tag << true << 1 << none << recording << it << true;
}

void TestNarration::sourceChosen()
{
    QFETCH(QString, place);
    QFETCH(QString, voceSint);
    QFETCH(bool, school);
    QFETCH(bool, folder);
    QFETCH(bool, recorded);
    QFETCH(QString, tag);
    QFETCH(bool, translated);
    QFETCH(int, language);
    QFETCH(int, engine);
    QFETCH(int, source);
    QFETCH(int, spoken);
    QFETCH(bool, speaker);

    // Autoscuola set to 1 marks the school, where an empty VoceSint means off; at home an empty
    // VoceSint means on.
    storeVoice(voceSint, school ? QStringLiteral("1") : QString());
    Fixture f(folder);
    f.services.speech.answer = Speech::Status(engine);
    f.state.languageIndex = language;
    const QString record = statement(translated, tag);
    // Writes both the recording and the synthetic-voice file 02-010-03V.mp3 of statement()'s
    // record, so rows with recorded set have both files.
    if (recorded) {
        f.record(tag);
        f.folder.writeBytes(QStringLiteral("Tavri_Audio/audio voce sintetica/02-010-03V.mp3"), "mp3");
    }
    const NarrationPlace where = place == QLatin1String("exam") ? NarrationPlace::Exam : NarrationPlace::Practice;
    const Narrator narrator(f.state, where);

    const NarrationChoice choice = narrator.choose(record);
    QCOMPARE(int(choice.source), source);
    // In these rows the speaker is hidden exactly where the source is Nothing.
    QCOMPARE(narrator.speakerShown(), speaker);
    if (choice.source == Source::Speech) {
        QCOMPARE(int(choice.language), spoken);
    } else if (choice.source == Source::Recording) {
        QCOMPARE(choice.path, recordedNarrationPath(f.state.audioRoot, tag));
    } else if (choice.source == Source::SyntheticVoiceFile) {
        QCOMPARE(choice.path, ::syntheticVoicePath(f.state.audioRoot, record.left(14)));
    }

    // Playing it sends the file's commands or says the text, never both.
    narrator.play(record);
    const bool spokenAloud = !f.services.speech.said.isEmpty();
    QCOMPARE(spokenAloud, choice.source == Source::Speech);
    // A file source must have its path among the commands sent.
    if (!spokenAloud && choice.source != Source::Nothing)
        QVERIFY(f.services.media.commands.join(QLatin1Char('\n')).contains(choice.path));
}

// What the desktop says: the text on screen with the voice of its language, the Italian
// text when there is no voice for it; after the correction, the verdict in Italian. The
// speech goes after the alias is closed, without pauses, at the chosen rate.
void TestNarration::whatTheVoiceSays_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("language");
    QTest::addColumn<QList<QLocale::Language>>("voices");
    QTest::addColumn<QString>("verdict"); // given answer and mark, or empty before the correction
    QTest::addColumn<QString>("velVoce");
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<int>("rate");

    const QList<QLocale::Language> all{QLocale::Italian, QLocale::French, QLocale::German};
    const QList<QLocale::Language> italian{QLocale::Italian};
    const int normal = int(SpeechRate::Normal);

    QTest::newRow("Italian") << "exam" << 0 << all << "" << "" << QStringList{"it: Il semaforo rosso"} << normal;
    QTest::newRow("French") << "exam" << 1 << all << "" << "1" << QStringList{"fr: Le feu rouge"} << normal;
    QTest::newRow("German on the practice sheet") << "practice" << 2 << all << "" << "" << QStringList{"de: Die rote Ampel"}
                                                  << normal;
    QTest::newRow("no French voice") << "exam" << 1 << italian << "" << "" << QStringList{"it: Il semaforo rosso"} << normal;
    QTest::newRow("slow") << "exam" << 0 << all << "" << "0" << QStringList{"it: Il semaforo rosso"} << int(SpeechRate::Slow);
    QTest::newRow("fast") << "exam" << 0 << all << "" << "2" << QStringList{"it: Il semaforo rosso"} << int(SpeechRate::Fast);
    QTest::newRow("unknown rate is normal") << "exam" << 0 << all << "" << "7" << QStringList{"it: Il semaforo rosso"} << normal;
    QTest::newRow("corrected, wrong")
        << "exam" << 1 << all << "FR" << ""
        << QStringList{"fr: Le feu rouge", "it: Risposta corretta: Vero. Hai risposto Falso: errore."} << normal;
}

void TestNarration::whatTheVoiceSays()
{
    QFETCH(QString, place);
    QFETCH(int, language);
    QFETCH(QList<QLocale::Language>, voices);
    QFETCH(QString, verdict);
    QFETCH(QString, velVoce);
    QFETCH(QStringList, heard);
    QFETCH(int, rate);

    // Speech is on and there is no narration folder, so every row speaks.
    storeVoice(QStringLiteral("1"));
    SettingsStore::write(QStringLiteral("VelVoce"), velVoce);
    Fixture f(false);
    f.services.speech.answer = Speech::Status::Ready;
    f.services.speech.voices = voices;
    f.state.languageIndex = language;
    const Narrator narrator(f.state, place == QLatin1String("exam") ? NarrationPlace::Exam : NarrationPlace::Practice);
    if (verdict.isEmpty())
        narrator.play(statement(true));
    else
        narrator.play(statement(true), verdict.at(0), verdict.at(1));

    QCOMPARE(f.services.speech.heard(), heard);
    // VelVoce 0 is slow and 2 is fast; empty, 1 or an unknown value such as 7 is normal.
    QCOMPARE(int(f.services.speech.said.value(0).rate), rate);
    // Only the close goes to the media channel, and speech takes no pauses.
    QCOMPARE(f.services.media.commands, QStringList{kClose});
    QVERIFY(f.services.pause.pauses.isEmpty());
}

void TestNarration::verdict_data()
{
    QTest::addColumn<QString>("answers"); // right answer, given, mark
    QTest::addColumn<QString>("sentence");
    QTest::newRow("right") << "VVV" << "Risposta corretta: Vero. Hai risposto Vero: giusto.";
    QTest::newRow("wrong") << "VFR" << "Risposta corretta: Vero. Hai risposto Falso: errore.";
    QTest::newRow("wrong, false") << "FVR" << "Risposta corretta: Falso. Hai risposto Vero: errore.";
    // The correction writes the right answer into an unanswered statement.
    QTest::newRow("unanswered") << "FFB" << "Risposta corretta: Falso. Non hai risposto.";
}

void TestNarration::verdict()
{
    QFETCH(QString, answers);
    QFETCH(QString, sentence);
    // The arguments are the right answer, the given answer and the mark, with R for a wrong answer
    // and B for none, as in the rows.
    QCOMPARE(verdictSentence(answers.at(0), answers.at(1), answers.at(2)), sentence);
}

// While the voice speaks, whatever else uses the sound channel silences it first.
void TestNarration::oneSoundAtATime_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("said");

    const QString beep = QStringLiteral("open \"/p/bip.wav\" type MPEGVideo alias signorina");
    QTest::newRow("stop of narration") << "stop" << QStringList{kClose} << 1;
    QTest::newRow("recording") << "recording"
                               << QStringList{kClose, "open {recording} type MPEGVideo alias signorina",
                                              "play signorina from 0"}
                               << 1;
    QTest::newRow("beep") << "beep" << QStringList{beep, "play signorina from 0"} << 1;
    QTest::newRow("another statement said") << "speech" << QStringList{kClose} << 2;
}

void TestNarration::oneSoundAtATime()
{
    QFETCH(QString, then);
    QFETCH(QStringList, sent);
    QFETCH(int, said);

    storeVoice(QStringLiteral("1"));
    Fixture f;
    f.services.speech.answer = Speech::Status::Ready;
    // French is on screen and speech is on, so the first play speaks.
    f.state.languageIndex = 1;
    const Narrator narrator(f.state, NarrationPlace::Exam);
    narrator.play(statement(true));
    QVERIFY(f.services.speech.speaking);
    // Clears the first play's commands so only what follows is compared.
    f.services.media.commands.clear();

    if (then == QLatin1String("stop")) {
        StopNarration(f.state);
    } else if (then == QLatin1String("recording")) {
        f.record(QStringLiteral("01201003002"));
        // Back in Italian with a recording present, the recording wins and replaces the speech.
        f.state.languageIndex = 0;
        narrator.play(statement(true));
    } else if (then == QLatin1String("beep")) {
        // Sends a beep straight to the media channel. That alone must silence the speech, with no
        // close sent first.
        f.state.services.media->send(sent.at(0));
        f.state.services.media->send(sent.at(1));
    } else {
        // A blank tag has no recording, so the second statement is spoken too and speech is still
        // going.
        narrator.play(statement(true, QStringLiteral("           ")));
    }

    // Each follow-up silences the first speech exactly once.
    QCOMPARE(f.services.speech.silenced, 1);
    QCOMPARE(f.services.speech.speaking, said == 2);
    QCOMPARE(f.services.speech.said.size(), said);
    // The recording's real path lies in the temporary folder, so it is filled in only now.
    sent.replaceInStrings(QStringLiteral("{recording}"), recordedNarrationPath(f.state.audioRoot, QStringLiteral("01201003002")));
    QCOMPARE(f.services.media.commands, sent);
}

// The voice takes the channel from a recording: the alias is closed before it speaks.
void TestNarration::speechReplacesTheSound()
{
    storeVoice(QStringLiteral("1"));
    Fixture f;
    f.services.speech.answer = Speech::Status::Ready;
    f.record(QStringLiteral("01201003002"));
    const Narrator narrator(f.state, NarrationPlace::Practice);
    // Italian with its recording present plays the file, so nothing is spoken.
    narrator.play(statement(true));
    QVERIFY(f.services.speech.said.isEmpty());

    f.services.media.commands.clear();
    QStringList sentWhenSpeechBegan;
    // Captures the commands sent by the time speech starts, to show that the close came before it.
    connect(&f.services.speech, &Speech::started, this,
            [&] { sentWhenSpeechBegan = f.services.media.commands; });
    // There is no German recording, so the voice speaks the German text.
    f.state.languageIndex = 2;
    narrator.play(statement(true));
    QCOMPARE(sentWhenSpeechBegan, QStringList{kClose});
    QCOMPARE(f.services.speech.heard(), QStringList{QStringLiteral("de: Die rote Ampel")});
}

QTEST_GUILESS_MAIN(TestNarration)
#include "tst_narration.moc"

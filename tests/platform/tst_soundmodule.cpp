#include "platform/desktop/DesktopSpeech.h"
#include "platform/desktop/ModuleBeeper.h"
#include "platform/desktop/ModulePlayer.h"
#include "platform/desktop/SoundModuleLoader.h"

#include "TestFolder.h"

#include <QSignalSpy>
#include <QtTest>

// The program's player and beep as RealServices hands them out: stand-ins that load the
// sound module on their first sound and play through it; and what is left of them when
// the module cannot be loaded. (The voice through the module: tst_desktopspeech.)
class TestSoundModule : public QObject
{
    Q_OBJECT

private slots:
    void playsAndBeepsThroughTheModule();
    void withoutTheModuleEverythingIsSilent_data();
    void withoutTheModuleEverythingIsSilent();
};

void TestSoundModule::playsAndBeepsThroughTheModule()
{
    TestFolder folder;
    QFile beep(QStringLiteral(":/sounds/beep.wav"));
    QVERIFY(beep.open(QIODevice::ReadOnly));
    folder.writeBytes(QStringLiteral("bip.wav"), beep.readAll());

    SoundModuleLoader sound(QStringLiteral(TAVRI_SOUND_MODULE_PATH));
    ModulePlayer player(sound);
    QSignalSpy ended(&player, &ModulePlayer::playedToEnd);
    player.send(QStringLiteral("open %1 type MPEGVideo alias signorina").arg(folder.file(QStringLiteral("bip.wav"))));
    player.send(QStringLiteral("play signorina from 0"));
    QVERIFY(ended.wait(60000));

    ModuleBeeper beeper(sound);
    QCOMPARE(beeper.status(), BeepSound::Status::Null);
    beeper.beep();
    QTRY_COMPARE(beeper.status(), BeepSound::Status::Ready);
}

void TestSoundModule::withoutTheModuleEverythingIsSilent_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a library") << QByteArray("ELF? no");
}

// One Italian line names the file; the voice is Unavailable, the player and the beep
// do nothing, and nothing more is said however often they are used.
void TestSoundModule::withoutTheModuleEverythingIsSilent()
{
    QFETCH(QByteArray, content);
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("libtavri_sound.so"));
    if (!content.isEmpty())
        folder.writeBytes(QStringLiteral("libtavri_sound.so"), content);

    SoundModuleLoader sound(path);
    ModulePlayer player(sound);
    DesktopSpeech speech(sound);
    ModuleBeeper beeper(sound);
    QSignalSpy ended(&player, &ModulePlayer::playedToEnd);
    QSignalSpy finished(&speech, &Speech::finished);

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^TAVRI: modulo dei suoni \"%1\" non caricato \\(.+\\); il "
                                                           "programma funziona senza suoni né voce\\.$")
                                                .arg(QRegularExpression::escape(path))));
    QCOMPARE(speech.status(), Speech::Status::Unavailable);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("modulo dei suoni")));
    speech.say({{QStringLiteral("Prova"), QLocale::Italian, QStringLiteral("Prova")}}, SpeechRate::Normal);
    speech.stop();
    player.send(QStringLiteral("open %1 type MPEGVideo alias signorina").arg(path));
    player.send(QStringLiteral("play signorina from 0"));
    beeper.beep();
    QCOMPARE(beeper.status(), BeepSound::Status::Null);
    QTest::qWait(100);
    QCOMPARE(ended.count(), 0);
    QCOMPARE(finished.count(), 0);
}

QTEST_MAIN(TestSoundModule)
#include "tst_soundmodule.moc"

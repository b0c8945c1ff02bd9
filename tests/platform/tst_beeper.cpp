#include "platform/desktop/SoundEffectBeeper.h"

#include "TestFolder.h"

#include <QtTest>

// The real beep: the sound compiled into the program loads and plays on its own effect,
// made only when the first beep comes.
class TestBeeper : public QObject
{
    Q_OBJECT

private slots:
    void theProgramsSoundLoads();
    void aSoundThatIsNoWavFileFails();
};

void TestBeeper::theProgramsSoundLoads()
{
    SoundEffectBeeper beeper;
    QCOMPARE(beeper.status(), QSoundEffect::Null);
    beeper.beep();
    QTRY_COMPARE(beeper.status(), QSoundEffect::Ready);
    beeper.beep();
    QCOMPARE(beeper.status(), QSoundEffect::Ready);
}

void TestBeeper::aSoundThatIsNoWavFileFails()
{
    TestFolder folder;
    folder.writeBytes(QStringLiteral("beep.wav"), "RIFF, ma non un WAV");
    SoundEffectBeeper beeper(QUrl::fromLocalFile(folder.file(QStringLiteral("beep.wav"))));
    beeper.beep();
    QTRY_COMPARE(beeper.status(), QSoundEffect::Error);
}

QTEST_MAIN(TestBeeper)
#include "tst_beeper.moc"

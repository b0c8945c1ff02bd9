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
    SoundEffectBeeper beeper(QUrl(QStringLiteral("qrc:/sounds/beep.wav")));
    QCOMPARE(beeper.status(), BeepSound::Status::Null);
    beeper.beep();
    QTRY_COMPARE(beeper.status(), BeepSound::Status::Ready);
    beeper.beep();
    QCOMPARE(beeper.status(), BeepSound::Status::Ready);
}

void TestBeeper::aSoundThatIsNoWavFileFails()
{
    TestFolder folder;
    folder.writeBytes(QStringLiteral("beep.wav"), "RIFF, ma non un WAV");
    SoundEffectBeeper beeper(QUrl::fromLocalFile(folder.file(QStringLiteral("beep.wav"))));
    beeper.beep();
    QTRY_COMPARE(beeper.status(), BeepSound::Status::Error);
}

QTEST_MAIN(TestBeeper)
#include "tst_beeper.moc"

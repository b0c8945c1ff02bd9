#include "platform/desktop/DesktopSpeech.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

// The desktop's speech on a real speech-dispatcher: the one the test fixture started
// (tests/platform/speechd.sh), reached through SPEECHD_ADDRESS, whose log records what
// it is given.
class TestDesktopSpeech : public QObject
{
    Q_OBJECT

private slots:
    void speaksAStatementAndFinishes();
    void saysEachPieceInItsLanguage();

private:
    // The engine's log so far.
    static QByteArray engineLog();
    static void waitUntilReady(DesktopSpeech &speech);
};

QByteArray TestDesktopSpeech::engineLog()
{
    QFile log(qEnvironmentVariable("TAVRI_SPEECHD_LOG"));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

// Reading the engine's voices takes seconds on a busy machine.
void TestDesktopSpeech::waitUntilReady(DesktopSpeech &speech)
{
    QSignalSpy known(&speech, &DesktopSpeech::statusKnown);
    QCOMPARE(speech.status(), Speech::Status::Starting);
    QVERIFY(known.wait(120000));
    QCOMPARE(speech.status(), Speech::Status::Ready);
}

void TestDesktopSpeech::speaksAStatementAndFinishes()
{
    DesktopSpeech speech;
    waitUntilReady(speech);
    QSignalSpy started(&speech, &Speech::started);
    QSignalSpy finished(&speech, &Speech::finished);

    const QString statement = QStringLiteral("Il semaforo rosso impone di fermarsi prima della linea di arresto");
    speech.say({{statement, QLocale::Italian, statement}}, SpeechRate::Normal);
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QVERIFY(engineLog().contains(statement.toUtf8()));
}

// A statement said while it starts waits for it; the French text goes to a French voice,
// and the German one, for which the engine has a voice too, to a German one.
void TestDesktopSpeech::saysEachPieceInItsLanguage()
{
    DesktopSpeech speech;
    QSignalSpy finished(&speech, &Speech::finished);
    const QString french = QStringLiteral("Le feu rouge oblige à s'arrêter");
    const QString german = QStringLiteral("Die rote Ampel verpflichtet zum Anhalten");
    speech.say({{french, QLocale::French, QStringLiteral("Il semaforo rosso")},
                {german, QLocale::German, QStringLiteral("Il semaforo rosso")}},
               SpeechRate::Slow);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 150000);
    QCOMPARE(speech.status(), Speech::Status::Ready);

    const QByteArray log = engineLog();
    const qsizetype frenchAt = log.indexOf(french.toUtf8());
    const qsizetype germanAt = log.indexOf(german.toUtf8());
    QVERIFY(frenchAt > 0);
    QVERIFY(germanAt > frenchAt);
    QVERIFY(log.lastIndexOf("French", frenchAt) > log.lastIndexOf("German", frenchAt));
    QVERIFY(log.lastIndexOf("German", germanAt) > frenchAt);
}

QTEST_GUILESS_MAIN(TestDesktopSpeech)
#include "tst_desktopspeech.moc"

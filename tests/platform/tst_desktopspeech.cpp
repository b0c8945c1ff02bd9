#include "platform/desktop/DesktopSpeech.h"
#include "platform/desktop/SoundModuleLoader.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>

// The desktop's speech through the built sound module on a real speech-dispatcher: the
// one the test fixture started (tests/platform/speechd.sh), reached through
// SPEECHD_ADDRESS, whose log records what it is given.
class TestDesktopSpeech : public QObject
{
    Q_OBJECT

private slots:
    void speaksAStatementAndFinishes();
    void saysEachPieceInItsLanguage();
    void aNewStatementCancelsTheOneSpoken();
    void aDaemonThatDoesNotAnswerHoldsNothingUp();

private:
    static void waitUntilReady(DesktopSpeech &speech);

    SoundModuleLoader m_sound{QStringLiteral(TAVRI_SOUND_MODULE_PATH)};
};

namespace {

// The engine's log so far.
QByteArray engineLog()
{
    QFile log(qEnvironmentVariable("TAVRI_SPEECHD_LOG"));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

// The language the engine was set to when it was given the text ("it", "fr"), or
// nothing when it was not given the text.
QByteArray languageOf(const QByteArray &log, const QString &text)
{
    const qsizetype at = log.indexOf("DATA:|" + text.toUtf8());
    const QByteArray set = "DATA:|SET SELF LANGUAGE ";
    const qsizetype language = at < 0 ? -1 : log.lastIndexOf(set, at);
    return language < 0 ? QByteArray() : log.mid(language + set.size(), 2);
}

} // namespace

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
    DesktopSpeech speech(m_sound);
    waitUntilReady(speech);
    QSignalSpy started(&speech, &Speech::started);
    QSignalSpy finished(&speech, &Speech::finished);

    const QString statement = QStringLiteral("Il semaforo rosso impone di fermarsi prima della linea di arresto");
    speech.say({{statement, QLocale::Italian, statement}}, SpeechRate::Normal);
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QCOMPARE(languageOf(engineLog(), statement), QByteArray("it"));
}

// What is said while the engine starts waits for it; then each piece goes to the voice
// of its language, in order, at the rate asked for.
void TestDesktopSpeech::saysEachPieceInItsLanguage()
{
    DesktopSpeech speech(m_sound);
    QSignalSpy finished(&speech, &Speech::finished);
    const QString french = QStringLiteral("Le feu rouge oblige à s'arrêter");
    const QString german = QStringLiteral("Die rote Ampel verpflichtet zum Anhalten");
    speech.say({{french, QLocale::French, QStringLiteral("Il semaforo rosso")},
                {german, QLocale::German, QStringLiteral("Il semaforo rosso")}},
               SpeechRate::Slow);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 150000);
    QCOMPARE(speech.status(), Speech::Status::Ready);

    const QByteArray log = engineLog();
    QCOMPARE(languageOf(log, french), QByteArray("fr"));
    QCOMPARE(languageOf(log, german), QByteArray("de"));
    QVERIFY(log.indexOf(german.toUtf8()) > log.indexOf(french.toUtf8()));
    QVERIFY(log.contains("DATA:|SET SELF RATE -30"));
}

// Moving on to another statement cancels the one being spoken at speech-dispatcher
// before the next is given, as the screens do it: the sound channel's stop, then say().
void TestDesktopSpeech::aNewStatementCancelsTheOneSpoken()
{
    DesktopSpeech speech(m_sound);
    waitUntilReady(speech);
    QSignalSpy started(&speech, &Speech::started);
    QStringList sentences;
    for (int i = 1; i <= 40; ++i)
        sentences << QStringLiteral("Frase numero %1 di una domanda molto lunga sulla precedenza agli incroci.").arg(i);
    const QString first = sentences.join(QLatin1Char(' '));
    const QString next = QStringLiteral("Il conducente deve dare la precedenza ai pedoni sulle strisce");

    speech.say({{first, QLocale::Italian, first}}, SpeechRate::Normal);
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 30000);
    const qsizetype firstAt = engineLog().indexOf(first.left(40).toUtf8());
    QVERIFY(firstAt >= 0);
    speech.stop();
    speech.say({{next, QLocale::Italian, next}}, SpeechRate::Normal);
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 2, 30000);

    const QByteArray log = engineLog();
    const qsizetype nextAt = log.indexOf("DATA:|" + next.toUtf8(), firstAt);
    QVERIFY(nextAt > firstAt);
    const qsizetype cancel = log.indexOf("DATA:|CANCEL", firstAt);
    QVERIFY2(cancel > firstAt && cancel < nextAt, "the statement spoken was not cancelled before the next");
}

// A speech-dispatcher that takes the connection and never answers leaves the engine
// waiting on its thread: asking, stopping and closing all return.
void TestDesktopSpeech::aDaemonThatDoesNotAnswerHoldsNothingUp()
{
    // Left open to the end of the test program, so the engine stays waiting.
    static QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("mute.sock")).toLocal8Bit();
    const int mute = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    QVERIFY(bind(mute, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
    QVERIFY(listen(mute, 1) == 0);

    const QByteArray daemon = qgetenv("SPEECHD_ADDRESS");
    qputenv("SPEECHD_ADDRESS", "unix_socket:" + path);
    {
        DesktopSpeech speech(m_sound);
        QCOMPARE(speech.status(), Speech::Status::Starting);
        speech.say({{QStringLiteral("Prova"), QLocale::Italian, QStringLiteral("Prova")}}, SpeechRate::Normal);
        speech.stop();
        QCOMPARE(speech.status(), Speech::Status::Starting);
    }
    qputenv("SPEECHD_ADDRESS", daemon);
}

QTEST_GUILESS_MAIN(TestDesktopSpeech)
#include "tst_desktopspeech.moc"

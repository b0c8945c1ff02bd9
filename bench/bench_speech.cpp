// BM_FirstUtterance: the delay of the first statement the desktop's voice says, as the
// program starts it: the voice is started (its list of voices read) while the menu is
// on show, then the time runs from say() to speech-dispatcher's report that it began to
// speak; a new voice for each iteration. The baseline: the same statement through a bare
// libspeechd connection, opened for each iteration, from spd_say() to its begin event.
// Measured on 2 cores under a load of 12: 25 ms against 28 ms, a ratio of 0.87, once the
// voices were read from the drawn menu (before, the first statement waited for that
// reading: 4 s on the same machine, 11 s seen on a busier one).
//
// BM_SpeakerToSound: the time from a click on the exam screen's speaker to the start of
// the statement's sound. The work: the desktop's voice, from the click to speech-dispatcher's report
// that it began to speak (a private speech-dispatcher with espeak-ng, started for the
// run, sound into libao's null driver). The baseline: the same statement's recording
// through the media channel, from the click to the player's position first moving.
// The statement is the first of the demo AB bank that has a recording in the demo
// narration folder; the voice says it when the screen has no narration folder.
#include "BaselineRatio.h"

#include "core/AppState.h"
#include "core/QuestionRecord.h"
#include "core/Settings.h"
#include "exam/ExamSession.h"
#include "exam/ui/ExamScreen.h"
#include "narration/Narration.h"
#include "platform/Clock.h"
#include "platform/Pause.h"
#include "platform/ProgramFolder.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/SharedSoundChannel.h"
#include "platform/desktop/DesktopSpeech.h"
#include "platform/desktop/PlayerChannel.h"
#include "platform/desktop/QtDialogs.h"
#include "platform/desktop/SoundModuleLoader.h"
#include "widgets/ImageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <speech-dispatcher/libspeechd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace {

const QString kProgramFolder = QStringLiteral(TAVRI_PROGRAM_FOLDER);
const QString kAudioRoot = kProgramFolder + QStringLiteral("/drive/Tavri_Audio/");

// The speech-dispatcher of the run, stopped by its pid when the run ends.
struct SpeechDaemon
{
    QTemporaryDir dir;
    bool started = false;

    SpeechDaemon()
    {
        started = QProcess::execute(QStringLiteral(SPEECHD_SCRIPT), {QStringLiteral("start"), dir.path()}) == 0;
        qputenv("SPEECHD_ADDRESS", ("unix_socket:" + dir.path() + "/run/speech-dispatcher/speechd.sock").toLocal8Bit());
    }
    ~SpeechDaemon() { QProcess::execute(QStringLiteral(SPEECHD_SCRIPT), {QStringLiteral("stop"), dir.path()}); }
};

// The real services of the program, with the player and the voice at hand.
struct Desk
{
    SystemClock clock;
    EventLoopPause pause;
    MersenneRandom random{7};
    QtDialogs dialogs;
    PlayerChannel player;
    SoundModuleLoader sound{soundModulePath()};
    DesktopSpeech speech{sound};
    SharedSoundChannel channel{player, speech};
    AppState state;

    Desk()
    {
        state.services.clock = &clock;
        state.services.pause = &pause;
        state.services.random = &random;
        state.services.dialogs = &dialogs;
        state.services.media = &channel;
        state.services.speech = &speech;
    }
};

// Runs the event loop until done() holds, looking every millisecond; false after 20 s.
bool waitFor(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer look;
    look.setInterval(1);
    bool reached = false;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        reached = done();
        if (reached)
            loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    look.start();
    loop.exec();
    return reached;
}

struct Fixture
{
    SpeechDaemon daemon;
    Desk desk;
    int statement = 0;
    bool ready = false;

    Fixture()
    {
        SettingsStore::write(QStringLiteral("VoceSint"), QStringLiteral("1"));
        QString error;
        if (!daemon.started || !BankFile::load(kProgramFolder + QStringLiteral("/TAVRI.SET"), &desk.state.ab.bank, &error))
            return;
        const QuestionBank &bank = desk.state.ab.bank;
        for (int i = 1; i <= bank.lastIndex() && statement == 0; ++i) {
            const QString tag = QuestionRecord(bank.record(i)).narrationTag();
            if (hasRecordedNarration(tag) && QFileInfo(recordedNarrationPath(kAudioRoot, tag)).isFile())
                statement = i;
        }
        desk.speech.status();
        ready = statement > 0 && waitFor([this] { return desk.speech.status() != Speech::Status::Starting; })
                && desk.speech.status() == Speech::Status::Ready;
    }
};

// Made by the first benchmark, ended before the application object.
std::unique_ptr<Fixture> g_fixture;

Fixture &fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

// What became of a click so far.
enum class Sound { Waiting, Started, Failed };

// Clicks the speaker of an exam screen showing the statement, with or without the
// narration folder, and times each click until the sound has started; it is closed
// between clicks. A click whose sound failed to start is counted and made again, as a
// candidate would.
void timeSpeaker(benchmark::State &state, bool recordings, const std::function<Sound(Desk &)> &sound)
{
    Fixture &f = fixture();
    if (!f.ready) {
        state.SkipWithError("no speech-dispatcher, demo bank or recorded statement");
        return;
    }
    f.desk.state.audioRoot = recordings ? kAudioRoot : QString();
    ExamSession session(f.desk.state.ab, PaperKind::AB, QVector<qint16>(30, qint16(f.statement)));
    ExamScreen screen(f.desk.state, session);
    screen.show();
    waitFor([&] { return session.currentSlot() == 0; });
    auto *speaker = screen.findChild<ImageBox *>(QStringLiteral("AudioI"));

    int failed = 0;
    for (auto _ : state) {
        Sound outcome = Sound::Failed;
        QElapsedTimer timer;
        for (int attempt = 0; attempt < 5 && outcome == Sound::Failed; ++attempt) {
            timer.start();
            emit speaker->clicked();
            waitFor([&] { return (outcome = sound(f.desk)) != Sound::Waiting; });
            if (outcome != Sound::Started) {
                ++failed;
                outcome = Sound::Failed;
                StopNarration(f.desk.state);
            }
        }
        if (outcome != Sound::Started) {
            state.SkipWithError("the sound did not start");
            break;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        StopNarration(f.desk.state);
    }
    state.counters["clicks_again"] = failed;
}

void BM_SpeakerToSound(benchmark::State &state)
{
    Desk &desk = fixture().desk;
    bool began = false;
    const QMetaObject::Connection c = QObject::connect(&desk.speech, &Speech::started, [&] { began = true; });
    timeSpeaker(state, false, [&](Desk &) { return std::exchange(began, false) ? Sound::Started : Sound::Waiting; });
    QObject::disconnect(c);
}

// Qt 6.4's GStreamer player now and then ends a replayed file at once, without a sound.
void BM_SpeakerToSound_Baseline(benchmark::State &state)
{
    timeSpeaker(state, true, [](Desk &desk) {
        const auto *player = desk.player.findChild<QMediaPlayer *>();
        if (!player || desk.player.openFile().isEmpty())
            return Sound::Waiting;
        if (player->position() > 0)
            return Sound::Started;
        return player->mediaStatus() == QMediaPlayer::EndOfMedia ? Sound::Failed : Sound::Waiting;
    });
}

const QString kStatement = QStringLiteral("Il conducente deve dare la precedenza ai pedoni che attraversano sulle strisce");

void BM_FirstUtterance(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.daemon.started) {
        state.SkipWithError("no speech-dispatcher");
        return;
    }
    for (auto _ : state) {
        DesktopSpeech speech(f.desk.sound);
        speech.status();
        if (!waitFor([&] { return speech.status() != Speech::Status::Starting; })
            || speech.status() != Speech::Status::Ready) {
            state.SkipWithError("the voice did not start");
            break;
        }
        bool began = false;
        QObject::connect(&speech, &Speech::started, [&] { began = true; });
        QElapsedTimer timer;
        timer.start();
        speech.say({{kStatement, QLocale::Italian, kStatement}}, SpeechRate::Normal);
        if (!waitFor([&] { return began; })) {
            state.SkipWithError("the voice did not begin");
            break;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        speech.stop();
    }
}

// libspeechd reports on a thread of its own; one connection at a time.
std::atomic<bool> g_bareBegan{false};

void BM_FirstUtterance_Baseline(benchmark::State &state)
{
    if (!fixture().daemon.started) {
        state.SkipWithError("no speech-dispatcher");
        return;
    }
    for (auto _ : state) {
        SPDConnection *connection = spd_open("tavri-bench", "main", nullptr, SPD_MODE_THREADED);
        if (!connection) {
            state.SkipWithError("no connection to speech-dispatcher");
            break;
        }
        connection->callback_begin = [](size_t, size_t, SPDNotificationType) { g_bareBegan = true; };
        spd_set_notification_on(connection, SPD_BEGIN);
        spd_set_language(connection, "it");
        g_bareBegan = false;
        QElapsedTimer timer;
        timer.start();
        const bool said = spd_say(connection, SPD_MESSAGE, kStatement.toUtf8().constData()) >= 0
                          && waitFor([] { return g_bareBegan.load(); });
        const qint64 elapsed = timer.nsecsElapsed();
        spd_cancel(connection);
        spd_close(connection);
        if (!said) {
            state.SkipWithError("speech-dispatcher did not begin");
            break;
        }
        state.SetIterationTime(elapsed / 1e9);
    }
}

} // namespace

BENCHMARK(BM_FirstUtterance)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_FirstUtterance_Baseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_SpeakerToSound)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_SpeakerToSound_Baseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As in the program: Qt 6.4's FFmpeg media backend crashes without a sound card.
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    const int result = runBenchmarks(argc, argv);
    g_fixture.reset();
    return result;
}

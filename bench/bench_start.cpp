// Start and exit of the program.
//
// BM_StartToMenu: the time from starting the program to its usable menu (banks loaded,
// narration searched, wait banner gone, the menus drawn) on the demo installation. The
// program is started as a process with TAVRI_CLOSE_WHEN_READY, which closes the menu as
// soon as it is usable and drawn, so the time runs from the start of the process to its
// end. Beside it, the baseline: the same process start for a minimal Qt window that
// closes once it has been drawn (bench/minimal_window.cpp, which links Qt Widgets alone:
// this program links the program's libraries, and its own start would hide what they
// cost). The starts of both take turns in a random order (see main()).
//
// BM_ExitAfterSession: the time from the window closing to the end of the process after
// a session of use, in a process that holds what the program holds at exit, built as
// main.cpp builds it (this program started with --session): the real services, with a
// recording playing through Qt Multimedia, a beep played and the desktop's voice still
// connecting (speech-dispatcher's address names a socket that never answers, the
// longest its start can take), and the results history written. Its baseline: the
// minimal window's close to its end. Each child prints the moment its window closed.
//
// BM_FirstText: the minimal window with one line of text, beside the bare one, for the
// scale of what the first text costs any program.
//
// Measured on 2 cores: start to menu went from 2.9 times the benchmark's own program to
// 1.6 once the banks were read on a thread of their own (means of 5 starts). Against the
// minimal window of Qt Widgets alone (medians of 25) it was 2.4-2.5, then 2.1 once Qt
// Network was gone, the sound libraries loaded with the first sound and the banks read
// from the menu's first moment. Both sides were then made to count their first drawing
// (the minimal window closed before it was ever drawn, the menu before its menus were),
// and the starts to take turns: 1.69-1.70 once the desktop's fonts were read on a thread,
// nothing on the menu waited for them before its first text, the settings were read in
// one opening of their store and the banks kept in one block each; 1.50-1.56 on a quiet
// machine since the pictures' drawings are kept in the user's cache, Qt Svg and Qt Print
// Support are no longer linked, the exit leaves Qt's memory to the system and the
// threads' heaps grow 4 MB at a time; 1.42-1.49 since the results history is opened
// once the menu has been drawn (on a slower machine of the same kind, where the step
// before gave 1.54-1.55 in the same runs). The README gives the steps and where the
// rest goes.
// The exit after a session took 125 ms (a voice still connecting held it 100 ms; seconds
// before that bound), then 15-26 ms once it no longer waited for such a voice (the
// minimal window 8-27 ms), and 9-10 ms since the process ends without freeing Qt's
// memory (the minimal window 10-11 ms). This program's session ends as main.cpp does.
#include "BaselineRatio.h"

#include "results/HistoryRecorder.h"
#include "platform/Beeper.h"
#include "platform/MediaChannel.h"
#include "platform/ProcessEnd.h"
#include "platform/Speech.h"
#include "platform/desktop/RealServices.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

qint64 steadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Prints the moment it closes ("closed NANOSECONDS" on the steady clock, which every
// process of the machine shares).
class ClosingWindow : public QWidget
{
protected:
    void closeEvent(QCloseEvent *event) override
    {
        QWidget::closeEvent(event);
        std::printf("closed %lld\n", static_cast<long long>(steadyNow()));
        std::fflush(stdout);
    }
};

// --session HISTORY RECORDING: the session described above; the window closes once the
// recording has played for a moment.
int runSession(QApplication &app, char **argv)
{
    RealServices real;
    Services services = real.services();
    HistoryRecorder history(QString::fromLocal8Bit(argv[2]));
    ClosingWindow window;

    CorrectedExam exam{QDateTime::currentDateTimeUtc(), QStringLiteral("AB"), PaperKind::AB, 600, 2, true, {}};
    for (int slot = 0; slot < 30; ++slot)
        exam.statements.append({QStringLiteral("110%1 01").arg(slot + 10), QLatin1Char('V'), QLatin1Char('V')});
    history.recordExam(exam);
    for (int i = 0; i < 200; ++i)
        history.recordPracticeAnswer({QDateTime::currentDateTimeUtc(), QStringLiteral("AB"), QStringLiteral("12001 %1").arg(i % 20 + 1, 2, 10, QLatin1Char('0')), QLatin1Char('F'), i % 3 != 0});

    services.media->send(QStringLiteral("open \"%1\" type MPEGVideo alias signorina").arg(QString::fromLocal8Bit(argv[3])));
    services.media->send(QStringLiteral("play signorina from 0"));
    services.beeper->beep();
    services.speech->status();
    window.show();
    QTimer::singleShot(500, &window, &QWidget::close);
    return app.exec();
}

// A speech-dispatcher that takes connections and never answers; it listens until the
// benchmark ends.
QByteArray muteSpeechDaemon(const QTemporaryDir &dir)
{
    const QByteArray path = dir.filePath(QStringLiteral("mute.sock")).toLocal8Bit();
    const int mute = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    if (mute < 0 || bind(mute, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || listen(mute, 8) != 0)
        return QByteArray();
    return "unix_socket:" + path;
}

// Starts the program with the arguments and returns the seconds to its end, or, with
// fromClose, from the moment its window closed to its end; a failed run stops the
// benchmark.
// The runtime folder of a desktop session is a tmpfs (/run/user/UID): the program's
// single-instance lock, which Qt writes and syncs there, costs nothing on it, while on a
// disk each start would wait for a journal commit that no user waits for. /dev/shm
// stands in for it where there is one.
QString runtimeFolderTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (shm.isDir() && shm.isWritable())
        return QStringLiteral("/dev/shm/tavri-bench-XXXXXX");
    return QDir::tempPath() + QStringLiteral("/tavri-bench-XXXXXX");
}

double timeProcess(benchmark::State &state, const QString &program, const QStringList &args, bool fromClose = false,
                   const QByteArray &speechAddress = QByteArray())
{
    QTemporaryDir runtime(runtimeFolderTemplate());
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TAVRI_HOME"), QStringLiteral(TAVRI_PROGRAM_FOLDER));
    env.insert(QStringLiteral("TAVRI_DRIVES"), QStringLiteral(TAVRI_PROGRAM_FOLDER "/drive"));
    env.insert(QStringLiteral("TAVRI_CLOSE_WHEN_READY"), QStringLiteral("1"));
    if (!speechAddress.isEmpty())
        env.insert(QStringLiteral("SPEECHD_ADDRESS"), QString::fromLocal8Bit(speechAddress));

    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    const bool finished = process.waitForFinished(60000);
    const qint64 end = steadyNow();
    double seconds = timer.nsecsElapsed() / 1e9;
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        state.SkipWithError("the program did not start and close cleanly");
    } else if (fromClose) {
        const QByteArray closed = process.readAllStandardOutput().trimmed();
        if (!closed.startsWith("closed "))
            state.SkipWithError("the window did not say when it closed");
        seconds = (end - closed.mid(7).toLongLong()) / 1e9;
    }
    return seconds;
}

void BM_StartToMenu(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(timeProcess(state, QStringLiteral(TAVRI_PROGRAM), {}));
}

void BM_StartToMenu_Baseline(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(timeProcess(state, QStringLiteral(TAVRI_MINIMAL_WINDOW), {}));
}

// For scale: the minimal window with one line of text, beside the minimal window.
void BM_FirstText(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(timeProcess(state, QStringLiteral(TAVRI_MINIMAL_WINDOW), {QStringLiteral("--text")}));
}

void BM_FirstText_Baseline(benchmark::State &state)
{
    BM_StartToMenu_Baseline(state);
}

void BM_ExitAfterSession(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray speech = muteSpeechDaemon(dir);
    const QString recording = QStringLiteral(TAVRI_PROGRAM_FOLDER "/drive/Tavri_Audio/audio voce sintetica/03-003-01V.mp3");
    for (auto _ : state) {
        const QString history = dir.filePath(QStringLiteral("storico.sqlite"));
        state.SetIterationTime(timeProcess(state, QCoreApplication::applicationFilePath(),
                                           {QStringLiteral("--session"), history, recording}, true, speech));
    }
}

void BM_ExitAfterSession_Baseline(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(timeProcess(state, QStringLiteral(TAVRI_MINIMAL_WINDOW), {}, true));
}

} // namespace

BENCHMARK(BM_StartToMenu)->UseManualTime()->Iterations(1)->Repetitions(25)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToMenu_Baseline)->UseManualTime()->Iterations(1)->Repetitions(25)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstText)->UseManualTime()->Iterations(1)->Repetitions(25)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstText_Baseline)->UseManualTime()->Iterations(1)->Repetitions(25)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExitAfterSession)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExitAfterSession_Baseline)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (argc == 4 && std::string(argv[1]) == "--session") {
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
        QApplication app(argc, argv);
        const int status = runSession(app, argv);
        return endProcess(status);
    }
    QCoreApplication app(argc, argv);
    // The starts of the program and of its baseline take turns in a random order, so a
    // spell of load on the machine falls on both alike rather than on one of them.
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    return runBenchmarks(count, args.data());
}

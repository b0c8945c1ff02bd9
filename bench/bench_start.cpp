// The time from starting the program to its usable menu (banks loaded, narration
// searched, wait banner gone) on the demo installation. The program is started as a
// process with TAVRI_CLOSE_WHEN_READY, which closes the menu as soon as it is usable, so
// the time runs from the start of the process to its end. Beside it, the baseline: the
// same process start for a minimal Qt window that closes as soon as it is shown (this
// benchmark program itself, started with --minimal-window).
#include "BaselineRatio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

class MinimalWindow : public QWidget
{
protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        QTimer::singleShot(0, this, &QWidget::close);
    }
};

int showMinimalWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    MinimalWindow window;
    window.show();
    return app.exec();
}

// Starts the program with the arguments and returns the seconds to its end; a failed
// run stops the benchmark.
double timeProcess(benchmark::State &state, const QString &program, const QStringList &args)
{
    QTemporaryDir runtime;
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TAVRI_HOME"), QStringLiteral(TAVRI_PROGRAM_FOLDER));
    env.insert(QStringLiteral("TAVRI_DRIVES"), QStringLiteral(TAVRI_PROGRAM_FOLDER "/drive"));
    env.insert(QStringLiteral("TAVRI_CLOSE_WHEN_READY"), QStringLiteral("1"));

    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    const bool finished = process.waitForFinished(60000);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        state.SkipWithError("the program did not start and close cleanly");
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
        state.SetIterationTime(timeProcess(state, QCoreApplication::applicationFilePath(), {QStringLiteral("--minimal-window")}));
}

} // namespace

BENCHMARK(BM_StartToMenu)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToMenu_Baseline)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (argc == 2 && std::string(argv[1]) == "--minimal-window")
        return showMinimalWindow(argc, argv);
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

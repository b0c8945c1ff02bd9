// The time from a click on "Prova d'esame" (AM) to the first statement on show: the
// draw, the exam screen built and scaled, shown and its first statement drawn. Beside
// it, the baseline: a click on a button that opens a bare full-screen dialog the same
// way and waits for its first activation.
#include "ScreenBenchmarkMain.h"

#include "app/MainMenu.h"
#include "core/AppState.h"
#include "exam/ExamSession.h"
#include "exam/ui/ExamScreen.h"
#include "platform/desktop/RealServices.h"
#include "widgets/FlatButton.h"
#include "widgets/FormBehaviour.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

// A bank filling every AM chapter: stems of four statements, a figure on every other.
QuestionBank amBank(const ChapterTable &table)
{
    QStringList records{QStringLiteral("banca")};
    for (int c = 0; c < table.count(); ++c) {
        const ChapterRange range = table.rangeAt(c);
        for (int i = range.first; i <= range.last; ++i) {
            const int offset = i - range.first;
            records << QStringLiteral("%1%2 %3 %4 V                 Affermazione di prova numero %5")
                           .arg(c + 1, 2, 10, QLatin1Char('0'))
                           .arg(offset / 4 + 1, 3, 10, QLatin1Char('0'))
                           .arg(offset % 4 + 1, 2, 10, QLatin1Char('0'))
                           .arg(i % 2 ? (i / 2) % 999 + 1 : 0, 3, 10, QLatin1Char('0'))
                           .arg(i);
        }
    }
    return QuestionBank(records);
}

// A full-screen dialog with nothing on it but its first activation.
class BareScreen : public QDialog
{
public:
    BareScreen()
    {
        coverScreen(this);
    }
    bool activated = false;

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        m_first.onShow(this, [this] { activated = true; });
    }

private:
    FirstActivation m_first;
};

// Clicks the button, stops the clock as soon as shown() holds for the modal screen the
// click opened, closes that screen, and returns the seconds.
double timeClick(FlatButton *button, const std::function<bool(QWidget *)> &shown)
{
    QElapsedTimer timer;
    double seconds = 0;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !shown(modal))
            return;
        seconds = timer.nsecsElapsed() / 1e9;
        poll.stop();
        static_cast<QDialog *>(modal)->reject();
    });
    poll.start();
    timer.start();
    button->click();
    return seconds;
}

struct Setup
{
    QTemporaryDir home;
    RealServices real;
    AppState state;
    std::unique_ptr<MainMenu> menu;

    Setup()
    {
        qputenv("TAVRI_HOME", home.path().toLocal8Bit());
        state.services = real.services();
        state.am.bank = amBank(state.am.chapters);
        menu = std::make_unique<MainMenu>(state);
    }
};

void BM_ClickToFirstStatement(benchmark::State &state)
{
    Setup s;
    auto *button = s.menu->findChild<FlatButton *>(QStringLiteral("EsamePp(0)"));
    for (auto _ : state) {
        state.SetIterationTime(timeClick(button, [](QWidget *w) {
            auto *exam = qobject_cast<ExamScreen *>(w);
            return exam && exam->session().currentSlot() == 0;
        }));
    }
}

void BM_ClickToFirstStatement_Baseline(benchmark::State &state)
{
    Setup s;
    FlatButton button;
    QObject::connect(&button, &FlatButton::clicked, [] {
        BareScreen screen;
        screen.exec();
    });
    for (auto _ : state) {
        state.SetIterationTime(timeClick(&button, [](QWidget *w) {
            auto *bare = dynamic_cast<BareScreen *>(w);
            return bare && bare->activated;
        }));
    }
}

} // namespace

BENCHMARK(BM_ClickToFirstStatement)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickToFirstStatement_Baseline)->UseManualTime()->Unit(benchmark::kMillisecond);

TAVRI_SCREEN_BENCHMARK_MAIN()

#include "app/MainMenu.h"
#include "app/Translations.h"
#include "core/AppState.h"
#include "core/UserFolder.h"
#include "platform/HeapGrowth.h"
#include "platform/ProcessEnd.h"
#include "platform/SingleInstance.h"
#include "platform/desktop/FontWarmUp.h"
#include "platform/desktop/RealServices.h"
#include "widgets/DialogFrame.h"

#include "ToolUsage.h"

#include <QApplication>
#include <optional>

namespace {

// The whole program, which is made and gone again while the application object lives.
int runProgram(QApplication &app)
{
    FontWarmUp fonts;

    RealServices real;
    real.dialogs().setDressing(dressLaidOutDialog);
    SingleInstance instance;
    QString error;
    switch (instance.acquire(&error)) {
    case SingleInstance::Outcome::AlreadyRunning:
        return 0;
    case SingleInstance::Outcome::Failed:
        real.services().dialogs->message(nullptr, Dialogs::Icon::Error, error);
        return 1;
    case SingleInstance::Outcome::Acquired:
        break;
    }

    if (!makeProgramFolderReady(&error)) {
        real.services().dialogs->message(nullptr, Dialogs::Icon::Error,
                                         error + QStringLiteral("\n\nIl programma verrà chiuso."));
        return 1;
    }

    AppState state;
    state.services = real.services();

    MainMenu menu(state);
    // For the start-up benchmark and the installation test: close as soon as the menu
    // is usable, the way a user's Esc would. Usable means drawn: what is still waiting
    // to be drawn (the menus shown at the end of the first activation) is drawn first.
    if (qEnvironmentVariableIsSet("TAVRI_CLOSE_WHEN_READY")) {
        QObject::connect(
            &menu, &MainMenu::menuReady, &menu,
            [&menu] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
                menu.close();
            },
            Qt::QueuedConnection);
    }
    menu.show();
    return app.exec();
}

// --help and --version are answered as the tools answer them, before the application
// object exists: that one wants a display and would open the full-screen menu.
std::optional<int> answerStandardOptions(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ToolUsage usage(
        QStringLiteral("tavri"), {QStringLiteral("[OPZIONI-QT]")},
        QStringLiteral("Quiz per la teoria della patente (A, B e AM): apre il menu principale a tutto schermo.\n"
                       "OPZIONI-QT sono quelle di ogni programma Qt, per esempio \"-platform xcb\".\n"
                       "Variabili d'ambiente: TAVRI_HOME, la cartella del programma (domande, figure, schede);\n"
                       "TAVRI_DRIVES, le radici in cui cercare la cartella del parlato, separate da \":\"."));
    return usage.answerStandardOptions(arguments);
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> done = answerStandardOptions(argc, argv))
        return *done;
    growHeapsInLargeSteps();
    // Qt 6.4's FFmpeg media backend crashes without a sound card; GStreamer plays into a silent sink.
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TAVRI"));
    installItalianTranslations(app);
    const int status = runProgram(app);
    return endProcess(status);
}

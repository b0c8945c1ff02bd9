#include "app/MainMenu.h"
#include "app/Translations.h"
#include "core/AppState.h"
#include "core/UserFolder.h"
#include "platform/HeapGrowth.h"
#include "platform/ProcessEnd.h"
#include "platform/SingleInstance.h"
#include "platform/desktop/FontWarmUp.h"
#include "platform/desktop/RealServices.h"

#include <QApplication>

namespace {

// The whole program, which is made and gone again while the application object lives.
int runProgram(QApplication &app)
{
    FontWarmUp fonts;

    RealServices real;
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

} // namespace

int main(int argc, char *argv[])
{
    growHeapsInLargeSteps();
    // Qt 6.4's FFmpeg media backend crashes without a sound card; GStreamer plays into a silent sink.
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TAVRI"));
    installItalianTranslations(app);
    const int status = runProgram(app);
    return endProcess(status);
}

#include "app/MainMenu.h"
#include "app/Translations.h"
#include "core/AppState.h"
#include "platform/SingleInstance.h"
#include "platform/desktop/RealServices.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Qt 6.4's FFmpeg media backend crashes without a sound card; GStreamer plays into a silent sink.
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TAVRI"));
    installItalianTranslations(app);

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

    AppState state;
    state.services = real.services();

    MainMenu menu(state);
    menu.show();
    return app.exec();
}

#include "platform/desktop/SoundModuleLoader.h"

#include "platform/desktop/SoundModule.h"

#include <QDebug>
#include <QDir>
#include <QLibrary>

SoundModuleLoader::SoundModuleLoader(QString path) : m_path(std::move(path)) {}

SoundModule *SoundModuleLoader::module()
{
    if (m_tried)
        return m_module;
    m_tried = true;
    QLibrary library(m_path);
    // Never unloaded: a voice still connecting at exit runs the module's code on its
    // thread until the process ends.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    QString problem;
    if (!library.load()) {
        problem = library.errorString();
    } else if (const auto entry = reinterpret_cast<SoundModuleEntry>(library.resolve(kSoundModuleEntry)); !entry) {
        problem = QStringLiteral("manca la funzione %1").arg(QLatin1String(kSoundModuleEntry));
    } else {
        m_module = entry(SoundModule::kVersion);
        if (!m_module)
            problem = QStringLiteral("è di un'altra versione del programma");
    }
    if (!problem.isEmpty()) {
        qWarning().noquote() << QStringLiteral("TAVRI: modulo dei suoni \"%1\" non caricato (%2); il programma funziona "
                                               "senza suoni né voce.")
                                    .arg(QDir::toNativeSeparators(m_path), problem);
    }
    return m_module;
}

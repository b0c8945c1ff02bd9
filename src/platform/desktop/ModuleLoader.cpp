#include "platform/desktop/ModuleLoader.h"

#include <QDebug>
#include <QDir>
#include <QLibrary>

ModuleLoader::ModuleLoader(QString path, const char *entry, int version, QString kind, QString without)
    : m_path(std::move(path)), m_entry(entry), m_version(version), m_kind(std::move(kind)), m_without(std::move(without))
{
}

void *ModuleLoader::load()
{
    if (m_tried)
        return m_module;
    m_tried = true;
    QLibrary library(m_path);
    // Never unloaded: a module may still run code on a thread of its own (the voice,
    // connecting) until the process ends.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    using Entry = void *(*)(int version);
    QString problem;
    if (!library.load()) {
        problem = library.errorString();
    } else if (const auto entry = reinterpret_cast<Entry>(library.resolve(m_entry)); !entry) {
        problem = QStringLiteral("manca la funzione %1").arg(QLatin1String(m_entry));
    } else {
        m_module = entry(m_version);
        if (!m_module)
            problem = QStringLiteral("è di un'altra versione del programma");
    }
    if (!problem.isEmpty()) {
        qWarning().noquote() << QStringLiteral("TAVRI: modulo %1 \"%2\" non caricato (%3); %4.")
                                    .arg(m_kind, QDir::toNativeSeparators(m_path), problem, m_without);
    }
    return m_module;
}

#include "platform/desktop/ModuleLoader.h"

#include <QDebug>
#include <QDir>
#include <QLibrary>

ModuleLoader::ModuleLoader(QString path, const char *entry, int version, QString kind, QString without)
    : m_path(std::move(path)), m_entry(entry), m_version(version), m_kind(std::move(kind)), m_without(std::move(without))
{
}

QFunctionPointer ModuleLoader::resolveEntry()
{
    QLibrary library(m_path);
    // Never unloaded: a module may still run code on a thread of its own (the voice,
    // connecting) until the process ends.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        leftOut(library.errorString());
        return nullptr;
    }
    const QFunctionPointer entry = library.resolve(m_entry);
    if (!entry)
        leftOut(QStringLiteral("manca la funzione %1").arg(QLatin1String(m_entry)));
    return entry;
}

void ModuleLoader::leftOut(const QString &problem) const
{
    qWarning().noquote() << QStringLiteral("TAVRI: modulo %1 \"%2\" non caricato (%3); %4.")
                                .arg(m_kind, QDir::toNativeSeparators(m_path), problem, m_without);
}

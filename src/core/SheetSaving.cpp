#include "core/SheetSaving.h"

#include "core/TextFile.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace SheetSaving {

bool isUsableName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString save(Dialogs &dialogs, QWidget *parent, const QString &folder, const QString &extension,
             const QStringList &lines)
{
    QString name;
    QString path;
    for (;;) {
        const std::optional<QString> typed = dialogs.input(parent, QStringLiteral("Nome del file da salvare ?"), name);
        name = typed ? typed->trimmed() : QString();
        if (name.isEmpty())
            return QString();
        path = QDir(folder).filePath(name + extension);
        if (!isUsableName(name) || !QFileInfo::exists(path))
            break;
        const Dialogs::Button overwrite = dialogs.message(parent, Dialogs::Icon::Question,
                                                          QStringLiteral("File già esistente. Devo sovrascriverlo ?"),
                                                          Dialogs::Yes | Dialogs::No, Dialogs::No);
        if (overwrite == Dialogs::Yes)
            break;
    }
    QString error;
    if (!isUsableName(name) || QFileInfo(path).isDir() || !TextFile::write(path, lines, &error)) {
        dialogs.message(parent, Dialogs::Icon::Error,
                        QStringLiteral("Impossibile salvare il file con nome \"%1\"").arg(name));
        return QString();
    }
    dialogs.message(parent, Dialogs::Icon::Information, QStringLiteral("Dati salvati"));
    return path;
}

} // namespace SheetSaving

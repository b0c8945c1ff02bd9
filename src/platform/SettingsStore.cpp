/*
 * Maps each key into the "TAVRI2" group of a QSettings opened anew for each call; reads return
 * strings and writes are flushed at once.
 */
#include "platform/SettingsStore.h"

#include <QSettings>

namespace {

QString groupKey(const QString &key)
{
    // Key "X" becomes "TAVRI2/X", which QSettings keeps in the section TAVRI2.
    return QStringLiteral("TAVRI2/") + key;
}

QSettings store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("MDS"), QStringLiteral("MDS"));
}

} // namespace

namespace SettingsStore {

QStringList read(const QStringList &keys)
{
    const QSettings s = store();
    QStringList values;
    values.reserve(keys.size());
    for (const QString &key : keys)
        values.append(s.value(groupKey(key)).toString());
    return values;
}

void write(const QList<QPair<QString, QString>> &values)
{
    QSettings s = store();
    for (const auto &[key, value] : values)
        s.setValue(groupKey(key), value);
    // sync writes to disk now rather than when the object is destroyed.
    s.sync();
}

} // namespace SettingsStore

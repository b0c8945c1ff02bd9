#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The per-user switches: application "MDS", section "TAVRI2", string values. A key the
// user never stored is read from the system-wide file (MDS/MDS.conf or MDS.conf under
// the folders of XDG_CONFIG_DIRS, /etc/xdg by default), so a school can switch every
// user of a classroom PC at once; a value the user stored wins.
//
// Each call opens the store once for all the keys it names: opening it looks for its
// file in every configuration folder of the desktop, which costs more than reading it.
namespace SettingsStore {

// The stored strings of the keys, in their order; the empty string for a key never
// written.
QStringList read(const QStringList &keys);
// Writes the values and saves the store once.
void write(const QList<QPair<QString, QString>> &values);

inline QString read(const QString &key)
{
    return read(QStringList{key}).constFirst();
}

inline void write(const QString &key, const QString &value)
{
    write({{key, value}});
}

} // namespace SettingsStore

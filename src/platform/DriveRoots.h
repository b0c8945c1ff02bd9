#pragma once

#include <QStringList>

// The ordered roots that stand for the drives C: to Z:: "/", the user's home folder,
// the other mounted file systems in alphabetical order of their paths, and last the
// given shared data folder of an installed program when it exists, so that the
// narration folder installed with the program ("share/tavri/Tavri_Audio") is found when
// no drive has one. TAVRI_DRIVES (roots separated by ":") replaces the whole list.
QStringList driveRoots(const QString &sharedFolder);

// The same with the shared data folder of this program (sharedDataFolder()).
QStringList driveRoots();

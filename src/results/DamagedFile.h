#pragma once

#include <QString>

// Moves a damaged SQLite file aside, with its journal files, to "NAME.guasto-DATE"
// (today's date, then "-2", "-3", ... when that name is taken), so that the next
// opening begins a new file while the old one stays for whoever may rescue it. The
// journal goes with the file: one left behind would be replayed into the new file.
// The new path, or empty when the file could not be moved.
QString moveDamagedAside(const QString &path);

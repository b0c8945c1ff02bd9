#pragma once

#include <QString>

// Empties the program's scratch folder "\TMP": deletes the regular files directly
// inside it. A missing folder or a file that cannot be deleted is ignored. Nothing is
// followed through a symbolic link: a "TMP" that is a link is left alone, and links
// and subfolders inside it are not touched, so no file outside the folder can go.
void emptyTempFolder(const QString &folder);

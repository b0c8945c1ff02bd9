#pragma once

#include <QString>

// The user's own program folder of an installed program ("~/.local/share/TAVRI"), so that
// every user's saved sheets stay in the user's home and the shared installation is never
// written to.
//
// It is prepared once, on the first start: each file of the shared data folder (banks,
// picture archive, data files) is linked into it, or copied where a link cannot be made,
// and the save folders and "TMP" are created. It is built under a temporary name beside
// its final place and renamed at the end, so a failure leaves no half-prepared folder.
// After that the folder is the user's: nothing is added back, so a feature the user
// switched off by removing its file or folder stays off; removing the whole folder has it
// prepared afresh on the next start. The narration folder is not linked: the program
// finds it in the shared data folder, which it searches after the drives.
//
// Later starts check that the folder is a folder the program can write into, and point
// the links whose shared file has gone at the same file of the present installation
// (installed elsewhere, or reinstalled); a link that cannot be mended gives the usual
// message of a missing bank. On failure *error holds an Italian message naming the
// folder and nothing is left behind.
bool prepareUserFolder(const QString &folder, const QString &sharedFolder, QString *error);

// Makes the program folder of this process ready: nothing to do for TAVRI_HOME or the
// executable's own folder; the user's data folder is prepared or checked as above.
bool makeProgramFolderReady(QString *error);

#pragma once

#include <QString>

// The program folder holds the banks, the archive, the data files, the save folders and
// "TMP". It is, in this order:
// - the folder named by TAVRI_HOME, when that is set (tests, special set-ups);
// - the executable's folder, when it holds "TAVRI.SET" (a school's own copy, the build);
// - otherwise the user's own data folder, which an installed program prepares on its
//   first start from the shared installed data (core/UserFolder.h).
struct ProgramFolderChoice
{
    QString path;
    // True for the user's data folder, which must be ready before the program starts.
    bool isUserFolder = false;
};

ProgramFolderChoice chooseProgramFolder(const QString &tavriHome, const QString &executableFolder,
                                        const QString &userFolder);

// The choice for this process: TAVRI_HOME, the executable's folder, userDataFolder().
ProgramFolderChoice currentProgramFolder();
QString programFolder();

// The user's data folder: "TAVRI" in the user's data location ($XDG_DATA_HOME, by default
// ~/.local/share), which is what QStandardPaths::AppDataLocation gives the program
// (application "TAVRI", no organisation). It is named here rather than asked of
// QStandardPaths so that the tools, whose application names differ, find the same folder.
// Empty when the user has no home folder.
QString userDataFolder();

// The installed, shared data: "share/tavri" beside the "bin" folder of the executable
// (/usr/share/tavri for /usr/bin/tavri). It holds the demo banks, the archive, the data
// files and the narration folder "Tavri_Audio"; the program never writes into it.
QString sharedDataFolder();

// The program's modules (desktop/ModuleLoader.h) in executableFolder: the file beside the
// executable when it is there (the build's program folder, a school's own copy),
// otherwise where the installation keeps it, "lib/tavri" beside the "bin" folder of the
// executable (CMake's library folder). The sound module (desktop/SoundModule.h) and the
// print module (desktop/PrintModule.h), and those of this process's executable.
QString soundModulePath(const QString &executableFolder);
QString soundModulePath();
QString printModulePath(const QString &executableFolder);
QString printModulePath();

// The candidates' guide (Markdown pages, with the pictures they show in "../screenshots"):
// "docs/guida" beside the executable when it is there (the build's program folder, a
// school's own copy), otherwise "docs/guida" in the installed, shared data folder.
QString guideFolder(const QString &executableFolder);
QString guideFolder();

// A path written the Windows way relative to the program folder ("\TMP\STAMPA.HTM")
// becomes the program folder followed by the same path with "/" separators.
QString programPath(const QString &windowsPath);

#pragma once

#include <QString>

// A version as the program shows it: major and minor joined by ".", then "." and the
// revision when the revision is not 0 ("5.3", "5.3.2").
QString versionText(int major, int minor, int revision);

// This build's version.
QString programVersion();

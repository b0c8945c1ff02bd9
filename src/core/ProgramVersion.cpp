/*
 * Formats version numbers the way the program shows them and gives this build's from the
 * TAVRI_VERSION values.
 */
#include "core/ProgramVersion.h"

QString versionText(int major, int minor, int revision)
{
    QString text = QStringLiteral("%1.%2").arg(major).arg(minor);
    // The minor number is always shown: versionText(1, 0, 0) gives "1.0".
    if (revision != 0)
        text += QStringLiteral(".%1").arg(revision);
    return text;
}

QString programVersion()
{
    return versionText(TAVRI_VERSION_MAJOR, TAVRI_VERSION_MINOR, TAVRI_VERSION_PATCH);
}

#pragma once

#include "platform/Desktop.h"

// Opens files through QDesktopServices (xdg-open on Linux).
class ShellDesktop : public Desktop
{
public:
    bool openFile(const QString &path) override;
};

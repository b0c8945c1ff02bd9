#pragma once

#include "platform/desktop/ModuleLoader.h"

class SoundModule;

// Loads the sound module (SoundModule.h) the first time a sound asks for it, and only
// once. A module that is missing, cannot be loaded or comes from another build leaves
// the program without sound and voice: module() is then nullptr, and one Italian line
// on stderr names the file.
class SoundModuleLoader
{
public:
    explicit SoundModuleLoader(QString path);

    SoundModule *module() { return m_loader.module<SoundModule>(); }

private:
    ModuleLoader m_loader;
};

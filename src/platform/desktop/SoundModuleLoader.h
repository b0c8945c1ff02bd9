#pragma once

#include <QString>

class SoundModule;

// Loads the sound module (SoundModule.h) the first time a sound asks for it, and only
// once. A module that is missing, cannot be loaded or comes from another build leaves
// the program without sound and voice: module() is then nullptr, and one Italian line
// on stderr names the file.
class SoundModuleLoader
{
public:
    explicit SoundModuleLoader(QString path);

    SoundModule *module();

private:
    QString m_path;
    bool m_tried = false;
    SoundModule *m_module = nullptr;
};

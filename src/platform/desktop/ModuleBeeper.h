#pragma once

#include "platform/Beeper.h"
#include "platform/desktop/SoundModule.h"

#include <QUrl>

#include <memory>

class SoundModuleLoader;

// The beep of the program: the sound module's (SoundEffectBeeper), made on the first
// beep from the short sound compiled into the program. Without the module it is silent.
class ModuleBeeper : public Beeper
{
public:
    explicit ModuleBeeper(SoundModuleLoader &sound, QUrl beep = QUrl(QStringLiteral("qrc:/sounds/beep.wav")));
    ~ModuleBeeper() override;

    void beep() override;
    // Null until a beep was played through the module, then how its sound has loaded.
    BeepSound::Status status() const;

private:
    SoundModuleLoader &m_sound;
    QUrl m_url;
    std::unique_ptr<BeepSound> m_beep;
};

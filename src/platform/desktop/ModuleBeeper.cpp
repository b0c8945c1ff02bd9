/*
 * Makes the module's beep sound on the first beep() and plays it on each call; without the module
 * every beep is silent.
 */
#include "platform/desktop/ModuleBeeper.h"

#include "platform/desktop/SoundModuleLoader.h"

ModuleBeeper::ModuleBeeper(SoundModuleLoader &sound, QUrl beep) : m_sound(sound), m_url(std::move(beep)) {}

ModuleBeeper::~ModuleBeeper() = default;

void ModuleBeeper::beep()
{
    if (!m_beep) {
        SoundModule *module = m_sound.module();
        if (!module)
            return;
        m_beep = module->beep(m_url);
    }
    m_beep->beep();
}

BeepSound::Status ModuleBeeper::status() const
{
    return m_beep ? m_beep->status() : BeepSound::Status::Null;
}

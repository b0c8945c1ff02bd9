#pragma once

#include "platform/Clock.h"
#include "platform/Pause.h"
#include "platform/ProgramFolder.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/SharedSoundChannel.h"
#include "platform/desktop/DesktopSpeech.h"
#include "platform/desktop/ModuleBeeper.h"
#include "platform/desktop/ModulePlayer.h"
#include "platform/desktop/QtDialogs.h"
#include "platform/desktop/ModulePrinter.h"
#include "platform/desktop/ShellDesktop.h"
#include "platform/desktop/SoundModuleLoader.h"

// Owns the services the program runs on: the system clock, a pause that drops input, a
// generator seeded from the clock (or from TAVRI_DRAW_SEED), Qt's dialogs, the media
// player and the desktop's speech on one sound channel, the beep on a channel of its own, Qt's printing and the
// desktop's shell. The player, the voice and the beep are handed out at once, and
// load the sound module from soundModule when the first sound asks for it; the printer
// loads the print module from printModule on the first print.
class RealServices
{
public:
    explicit RealServices(const QString &soundModule = soundModulePath(),
                          const QString &printModule = printModulePath());
    Services &services() { return m_services; }
    QtDialogs &dialogs() { return m_dialogs; }

private:
    SystemClock m_clock;
    EventLoopPause m_pause;
    MersenneRandom m_random;
    QtDialogs m_dialogs;
    SoundModuleLoader m_sound;
    ModulePlayer m_player{m_sound};
    DesktopSpeech m_speech{m_sound};
    SharedSoundChannel m_media{m_player, m_speech};
    ModuleBeeper m_beeper{m_sound};
    ModulePrinter m_printer;
    ShellDesktop m_desktop;
    Services m_services;
};

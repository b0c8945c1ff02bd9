#pragma once

#include "platform/Clock.h"
#include "platform/Pause.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/SharedSoundChannel.h"
#include "platform/desktop/DesktopSpeech.h"
#include "platform/desktop/PlayerChannel.h"
#include "platform/desktop/QtDialogs.h"
#include "platform/desktop/QtPrinter.h"
#include "platform/desktop/ShellDesktop.h"
#include "platform/desktop/SoundEffectBeeper.h"

// Owns the services the program runs on: the system clock, a pause that drops input, a
// generator seeded from the clock, Qt's dialogs, the media player and the desktop's
// speech on one sound channel, the beep on a channel of its own, Qt's printing and the
// desktop's shell.
class RealServices
{
public:
    RealServices();
    Services &services() { return m_services; }

private:
    SystemClock m_clock;
    EventLoopPause m_pause;
    MersenneRandom m_random;
    QtDialogs m_dialogs;
    PlayerChannel m_player;
    DesktopSpeech m_speech;
    SharedSoundChannel m_media{m_player, m_speech};
    SoundEffectBeeper m_beeper;
    QtPrinter m_printer{m_dialogs};
    ShellDesktop m_desktop;
    Services m_services;
};

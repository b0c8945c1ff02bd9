#pragma once

class Clock;
class Pause;
class Random;
class Dialogs;
class MediaChannel;
class Speech;
class Beeper;
class Printer;
class Desktop;

// The platform services a screen may reach. The program runs on the real ones
// (RealServices); tests hand in doubles (tests/support). Nothing else is mocked.
struct Services
{
    Clock *clock = nullptr;
    Pause *pause = nullptr;
    Random *random = nullptr;
    Dialogs *dialogs = nullptr;
    // Every sound: recordings and beeps, and the voice through speech.
    MediaChannel *media = nullptr;
    Speech *speech = nullptr;
    Beeper *beeper = nullptr;
    Printer *printer = nullptr;
    Desktop *desktop = nullptr;
};

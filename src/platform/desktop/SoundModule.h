#pragma once

#include "platform/Beeper.h"
#include "platform/MediaChannel.h"
#include "platform/Utterance.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>

// The program's sounds live in a module of their own, the only part of TAVRI that links
// Qt Multimedia and Qt TextToSpeech. The program loads it on the first sound
// (SoundModuleLoader), so a start that plays nothing does not load the fifteen libraries
// behind those two (PulseAudio, sndfile and its codecs).
//
// The program and the module share nothing but the plain classes below. No QObject
// class crosses between them: one compiled into both (Speech, say) would have a
// meta-object in each, and a signal connected through one copy to an object made with
// the other is silently never delivered. The module reports through callbacks instead,
// which the program turns into its own signals. The other way out, an executable that
// exports its symbols for the module to bind to, costs no start-up time that can be
// measured (1,800 more dynamic symbols), but it ties the module to that one executable:
// the tests and benchmarks, which load the module too, would each have to export the
// same classes, and a module would silently bind to whatever its host happens to hold.

// The beep on its own channel, and how its sound has loaded.
class BeepSound : public Beeper
{
public:
    enum class Status
    {
        Null,    // no beep asked for yet
        Loading,
        Ready,
        Error,   // not a WAV file that can be played
    };

    virtual Status status() const = 0;
};

// The desktop's voice, connected on a thread of its own. Each say() and stop() takes the
// next request number; the engine drops a request whose number is no longer the latest,
// so a stop overtakes the speech it cancels. The callbacks come on the thread that made
// the voice, through its event loop, and never after the voice is deleted.
class VoiceEngine
{
public:
    struct Callbacks
    {
        // The engine answered: ready when it has an Italian voice.
        std::function<void(bool ready)> opened;
        // It began to speak the request.
        std::function<void(int request)> began;
        // It said the whole request, or dropped it.
        std::function<void(int request)> ended;
    };

    virtual ~VoiceEngine() = default;
    // Says the pieces in place of whatever it says; returns the request's number.
    virtual int say(const QList<Utterance> &pieces, SpeechRate rate) = 0;
    virtual void stop() = 0;
};

class SoundModule
{
public:
    // Raised whenever a class above changes, so that a module of another build is
    // refused rather than called wrongly.
    static constexpr int kVersion = 1;

    virtual ~SoundModule() = default;
    // The media player behind the command strings; playedToEnd is called when the sound
    // under the alias has played to its end.
    virtual std::unique_ptr<MediaChannel> player(std::function<void()> playedToEnd) = 0;
    virtual std::unique_ptr<BeepSound> beep(const QUrl &sound) = 0;
    // Starts connecting to speech-dispatcher; nullptr when Qt has no engine for it.
    virtual std::unique_ptr<VoiceEngine> voice(VoiceEngine::Callbacks callbacks) = 0;
};

// The module's one exported function, extern "C" tavri_sound_module: its SoundModule, or
// nullptr when the module was built for another version of the classes above.
using SoundModuleEntry = SoundModule *(*)(int version);
constexpr char kSoundModuleEntry[] = "tavri_sound_module";

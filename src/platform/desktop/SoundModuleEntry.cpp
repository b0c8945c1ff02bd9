/*
 * Builds the module side of SoundModule: a player channel, a QSoundEffect beep and the
 * speech-dispatcher voice, all reached through the one exported function, which checks the version
 * first.
 */
#include "platform/desktop/PlayerChannel.h"
#include "platform/desktop/SoundEffectBeeper.h"
#include "platform/desktop/SoundModule.h"
#include "platform/desktop/SpeechdVoice.h"

namespace {

class QtSoundModule : public SoundModule
{
public:
    std::unique_ptr<MediaChannel> player(std::function<void()> playedToEnd) override
    {
        auto channel = std::make_unique<PlayerChannel>();
        // The channel is the connection's context, so the callback stops being called once the
        // channel is deleted.
        QObject::connect(channel.get(), &PlayerChannel::playedToEnd, channel.get(), std::move(playedToEnd));
        return channel;
    }

    std::unique_ptr<BeepSound> beep(const QUrl &sound) override { return std::make_unique<SoundEffectBeeper>(sound); }

    std::unique_ptr<VoiceEngine> voice(VoiceEngine::Callbacks callbacks) override
    {
        return SpeechdVoice::start(std::move(callbacks));
    }
};

} // namespace

extern "C" Q_DECL_EXPORT SoundModule *tavri_sound_module(int version)
{
    // One module object serves the whole process and is made on the first call; any version other
    // than kVersion gets nullptr.
    static QtSoundModule module;
    return version == SoundModule::kVersion ? &module : nullptr;
}

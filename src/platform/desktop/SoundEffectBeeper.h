#pragma once

#include "platform/desktop/SoundModule.h"

#include <QUrl>

#include <memory>

class QSoundEffect;

// The beep through Qt Multimedia's QSoundEffect (the X bell that QApplication::beep
// rings is muted by desktops and missing on Wayland). The effect is made on the first
// beep, so a session without one never opens the audio device.
class SoundEffectBeeper : public BeepSound
{
public:
    explicit SoundEffectBeeper(QUrl sound);
    ~SoundEffectBeeper() override;

    void beep() override;
    // Null before the first beep, then Loading, Ready, or Error for a sound that is not
    // a WAV file QSoundEffect can play.
    Status status() const override;

private:
    QUrl m_sound;
    std::unique_ptr<QSoundEffect> m_effect;
};

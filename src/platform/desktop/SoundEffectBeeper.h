#pragma once

#include "platform/Beeper.h"

#include <QSoundEffect>
#include <QUrl>

#include <memory>

// The beep through Qt Multimedia's QSoundEffect, from the sound compiled into the
// program (the X bell that QApplication::beep rings is muted by desktops and missing
// on Wayland). The effect is made on the first beep, so a session without one never
// opens the audio device.
class SoundEffectBeeper : public Beeper
{
public:
    explicit SoundEffectBeeper(QUrl sound = QUrl(QStringLiteral("qrc:/sounds/beep.wav")));
    ~SoundEffectBeeper() override;

    void beep() override;

    // Null before the first beep, then Loading, Ready, or Error for a sound that is not
    // a WAV file QSoundEffect can play.
    QSoundEffect::Status status() const;

private:
    QUrl m_sound;
    std::unique_ptr<QSoundEffect> m_effect;
};

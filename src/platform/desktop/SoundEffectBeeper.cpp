#include "platform/desktop/SoundEffectBeeper.h"

#include <QSoundEffect>

SoundEffectBeeper::SoundEffectBeeper(QUrl sound) : m_sound(std::move(sound)) {}

SoundEffectBeeper::~SoundEffectBeeper() = default;

// A beep while the last one still plays starts it again from the beginning; one asked
// for while the sound is still loading plays as soon as it is loaded.
void SoundEffectBeeper::beep()
{
    if (!m_effect) {
        m_effect = std::make_unique<QSoundEffect>();
        m_effect->setSource(m_sound);
    }
    m_effect->stop();
    m_effect->play();
}

BeepSound::Status SoundEffectBeeper::status() const
{
    if (!m_effect)
        return Status::Null;
    switch (m_effect->status()) {
    case QSoundEffect::Null:
        return Status::Null;
    case QSoundEffect::Loading:
        return Status::Loading;
    case QSoundEffect::Ready:
        return Status::Ready;
    case QSoundEffect::Error:
        break;
    }
    return Status::Error;
}

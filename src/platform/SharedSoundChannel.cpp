/*
 * Silences speech, then passes each command unchanged to the player.
 */
#include "platform/SharedSoundChannel.h"

#include "platform/Speech.h"

void SharedSoundChannel::send(const QString &command)
{
    m_speech.stop();
    m_player.send(command);
}

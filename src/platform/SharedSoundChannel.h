#pragma once

#include "platform/MediaChannel.h"

class Speech;

// The program's one sound channel: recordings, the beep and the synthetic voice take
// turns on it. Every media command silences the voice before it goes to the player, so
// a recording or a beep replaces speech, and every stop of narration ("close
// signorina") stops speech too. Speech replaces a sound by closing the alias first.
class SharedSoundChannel : public MediaChannel
{
public:
    SharedSoundChannel(MediaChannel &player, Speech &speech) : m_player(player), m_speech(speech) {}

    void send(const QString &command) override;

private:
    MediaChannel &m_player;
    Speech &m_speech;
};

#pragma once

#include "platform/MediaChannel.h"

#include <QObject>

#include <memory>

class SoundModuleLoader;

// The media channel of the program: the sound module's player (PlayerChannel), made
// when the first sound is opened. What comes before (a "close" when a screen opens, a
// "play" with nothing open) would change nothing, and loads nothing. Without the module
// every command is ignored.
class ModulePlayer : public QObject, public MediaChannel
{
    Q_OBJECT
public:
    explicit ModulePlayer(SoundModuleLoader &sound, QObject *parent = nullptr);
    ~ModulePlayer() override;

    void send(const QString &command) override;

signals:
    // The sound under the alias has played to its end.
    void playedToEnd();

private:
    SoundModuleLoader &m_sound;
    std::unique_ptr<MediaChannel> m_player;
};

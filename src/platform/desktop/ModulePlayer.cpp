/*
 * Forwards media commands to the module's player, which is made only when an open command arrives,
 * so earlier commands load nothing; playedToEnd is relayed from the player's callback.
 */
#include "platform/desktop/ModulePlayer.h"

#include "platform/MediaCommand.h"
#include "platform/desktop/SoundModule.h"
#include "platform/desktop/SoundModuleLoader.h"

ModulePlayer::ModulePlayer(SoundModuleLoader &sound, QObject *parent) : QObject(parent), m_sound(sound) {}

ModulePlayer::~ModulePlayer() = default;

void ModulePlayer::send(const QString &command)
{
    if (!m_player) {
        if (MediaCommand::parse(command).kind != MediaCommand::Open)
            return;
        SoundModule *module = m_sound.module();
        if (!module)
            return;
        m_player = module->player([this] { emit playedToEnd(); });
    }
    m_player->send(command);
}

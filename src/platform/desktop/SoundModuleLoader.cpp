/*
 * Sets up the loader with the module's path, its entry name, the version it must accept and two
 * Italian phrases that describe this module.
 */
#include "platform/desktop/SoundModuleLoader.h"

#include "platform/desktop/SoundModule.h"

SoundModuleLoader::SoundModuleLoader(QString path)
    : m_loader(std::move(path), kSoundModuleEntry, SoundModule::kVersion, QStringLiteral("dei suoni"),
               QStringLiteral("il programma funziona senza suoni né voce"))
{
}

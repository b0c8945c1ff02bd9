/*
 * Builds the real services and fills m_services with pointers to them, so these must outlive any
 * use of m_services.
 */
#include "platform/desktop/RealServices.h"

#include <QDateTime>

RealServices::RealServices(const QString &soundModule, const QString &printModule)
    : m_random(drawSeed(qEnvironmentVariable("TAVRI_DRAW_SEED"), static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch()))),
      m_sound(soundModule),
      m_printer(printModule, m_dialogs)
{
    m_services.clock = &m_clock;
    m_services.pause = &m_pause;
    m_services.random = &m_random;
    m_services.dialogs = &m_dialogs;
    m_services.media = &m_media;
    m_services.speech = &m_speech;
    m_services.beeper = &m_beeper;
    m_services.printer = &m_printer;
    m_services.desktop = &m_desktop;
}

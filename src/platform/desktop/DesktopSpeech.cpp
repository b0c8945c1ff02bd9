/*
 * Drives the sound module's voice engine. The first status() starts it, the engine answers through
 * callbacks, and m_speaking ties started and ended reports to the latest say(), so reports about
 * earlier requests are ignored.
 */
#include "platform/desktop/DesktopSpeech.h"

#include "platform/desktop/SoundModule.h"
#include "platform/desktop/SoundModuleLoader.h"

DesktopSpeech::DesktopSpeech(SoundModuleLoader &sound, QObject *parent) : Speech(parent), m_sound(sound) {}

DesktopSpeech::~DesktopSpeech() = default;

Speech::Status DesktopSpeech::status()
{
    if (!m_started)
        start();
    return m_status;
}

void DesktopSpeech::start()
{
    m_started = true;
    if (SoundModule *module = m_sound.module()) {
        m_voice = module->voice({[this](bool ready) { opened(ready); },
                                 [this](int request) {
                                     // Only the latest request's start is reported; a request
                                     // replaced by a newer say() emits nothing.
                                     if (request == m_speaking)
                                         emit started();
                                 },
                                 [this](int request) { ended(request); }});
    }
    // No module, or no engine from it: Unavailable at once, without waiting for an answer.
    if (!m_voice)
        m_status = Status::Unavailable;
}

void DesktopSpeech::opened(bool ready)
{
    m_status = ready ? Status::Ready : Status::Unavailable;
    emit statusKnown();
}

void DesktopSpeech::say(const QList<Utterance> &pieces, SpeechRate rate)
{
    // Calling status() here starts the engine on a first say(). While it is Starting, m_voice
    // already exists and takes the request.
    if (status() == Status::Unavailable)
        return;
    m_speaking = m_voice->say(pieces, rate);
}

void DesktopSpeech::stop()
{
    // Nothing under way: no stop and no finished signal.
    if (m_speaking == 0)
        return;
    // Cleared before stopping, so a later ended() for this request finds no match and finished is
    // not emitted twice.
    m_speaking = 0;
    m_voice->stop();
    emit finished();
}

void DesktopSpeech::ended(int request)
{
    if (request != m_speaking)
        return;
    m_speaking = 0;
    emit finished();
}

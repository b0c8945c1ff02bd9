#pragma once

#include "platform/desktop/SoundModule.h"

#include <QObject>

#include <atomic>
#include <memory>

class QThread;
class SpeechEngine;

// The desktop's voice through Qt TextToSpeech and speech-dispatcher. The engine lives on
// a thread of its own: connecting to speech-dispatcher and reading its voices takes from
// a fraction of a second to several seconds, and nothing of it may hold up the window.
// What is said meanwhile waits for it.
class SpeechdVoice : public VoiceEngine
{
public:
    // Starts connecting; nullptr when Qt has no speech-dispatcher engine.
    static std::unique_ptr<SpeechdVoice> start(Callbacks callbacks);
    ~SpeechdVoice() override;

    int say(const QList<Utterance> &pieces, SpeechRate rate) override;
    void stop() override;

private:
    explicit SpeechdVoice(Callbacks callbacks);

    Callbacks m_callbacks;
    // The context of the engine's reports on this voice's thread; deleted with the voice,
    // it takes the reports still queued with it.
    QObject m_receiver;
    bool m_opened = false;
    // The number of the latest request, read by the engine on its thread.
    std::shared_ptr<std::atomic<int>> m_latest = std::make_shared<std::atomic<int>>(0);
    QThread *m_thread = nullptr;
    SpeechEngine *m_engine = nullptr;
};

#pragma once

#include "platform/Speech.h"

#include <memory>

class SoundModuleLoader;
class VoiceEngine;

// The desktop's speech synthesis through Qt TextToSpeech and speech-dispatcher, in the
// sound module. It starts on the first status(), which loads the module, and answers
// Ready or Unavailable through the event loop; what is said meanwhile waits for it.
// Without the module it is Unavailable.
class DesktopSpeech : public Speech
{
    Q_OBJECT
public:
    explicit DesktopSpeech(SoundModuleLoader &sound, QObject *parent = nullptr);
    ~DesktopSpeech() override;

    Status status() override;
    void say(const QList<Utterance> &pieces, SpeechRate rate) override;
    void stop() override;

signals:
    // The engine answered: status() is Ready or Unavailable from now on.
    void statusKnown();

private:
    void start();
    void opened(bool ready);
    void ended(int request);

    SoundModuleLoader &m_sound;
    Status m_status = Status::Starting;
    bool m_started = false;
    // The say() whose speech has not ended yet; 0 for none.
    int m_speaking = 0;
    std::unique_ptr<VoiceEngine> m_voice;
};

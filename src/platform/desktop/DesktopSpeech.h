#pragma once

#include "platform/Speech.h"

#include <atomic>
#include <memory>

class QThread;
class SpeechEngine;

// The desktop's speech synthesis through Qt TextToSpeech and speech-dispatcher. The
// engine lives on a thread of its own: connecting to speech-dispatcher and reading its
// voices takes from a fraction of a second to several seconds, and nothing of it may
// hold up the window. It starts on the first status() and answers Ready or
// Unavailable through the event loop; what is said meanwhile waits for it.
class DesktopSpeech : public Speech
{
    Q_OBJECT
public:
    explicit DesktopSpeech(QObject *parent = nullptr);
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

    Status m_status = Status::Starting;
    bool m_started = false;
    // The say() whose speech has not ended yet; 0 for none.
    int m_speaking = 0;
    // Each say() and stop() takes the next number; the engine drops a request whose
    // number is no longer the latest, so a stop overtakes the speech it cancels.
    std::shared_ptr<std::atomic<int>> m_latest = std::make_shared<std::atomic<int>>(0);
    QThread *m_thread = nullptr;
    SpeechEngine *m_engine = nullptr;
};

#pragma once

#include "platform/Utterance.h"

#include <QList>
#include <QObject>

// The desktop's speech synthesis (the voice the user chose for the desktop, the one a
// screen reader uses). The program runs on the desktop's engine; tests record what is
// said. Nothing here waits for the engine: what is asked while it starts is said once
// it has started.
class Speech : public QObject
{
    Q_OBJECT
public:
    enum class Status
    {
        Starting,    // asked to start, not answered yet
        Ready,       // an engine answered and has an Italian voice
        Unavailable, // no engine, or none with an Italian voice
    };

    using QObject::QObject;

    // Whether an engine answers. The first call starts it.
    virtual Status status() = 0;
    // Says the pieces one after the other, in place of whatever it was saying.
    virtual void say(const QList<Utterance> &pieces, SpeechRate rate) = 0;
    // Silences what it says; does nothing when it says nothing.
    virtual void stop() = 0;

signals:
    // The engine began to speak what say() asked for.
    void started();
    // It said everything, or was stopped.
    void finished();
};

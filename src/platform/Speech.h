#pragma once

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>

// One piece of what the voice says: a text in a language. When the desktop has no
// voice for that language, italianText is said in Italian instead.
struct Utterance
{
    QString text;
    QLocale::Language language = QLocale::Italian;
    QString italianText;

    bool operator==(const Utterance &other) const
    {
        return text == other.text && language == other.language && italianText == other.italianText;
    }
};

// The piece the desktop says, given which languages it has a voice for: the text in its
// own language, or the Italian text in Italian.
Utterance sayable(const Utterance &wanted, const std::function<bool(QLocale::Language)> &hasVoice);

enum class SpeechRate { Slow, Normal, Fast };

// The engine's rate for a speaking rate, from -1 (slowest) to 1 (fastest).
double engineRate(SpeechRate rate);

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

#pragma once

#include <QLocale>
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

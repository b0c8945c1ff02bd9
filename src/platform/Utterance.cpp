/*
 * Chooses the spoken form of a piece and turns a speaking rate into the engine's rate.
 */
#include "platform/Utterance.h"

Utterance sayable(const Utterance &wanted, const std::function<bool(QLocale::Language)> &hasVoice)
{
    if (wanted.language == QLocale::Italian || hasVoice(wanted.language))
        return wanted;
    // Fallback: italianText becomes both the text and the Italian text, spoken in Italian.
    return {wanted.italianText, QLocale::Italian, wanted.italianText};
}

double engineRate(SpeechRate rate)
{
    switch (rate) {
    case SpeechRate::Slow:
        return -0.3;
    case SpeechRate::Fast:
        return 0.3;
    case SpeechRate::Normal:
        break;
    }
    return 0.0;
}

/*
 * Two readers of decimal text: leadingNumber keeps whatever number a text starts with, and
 * wholeNumber accepts a text only when it is a number throughout. Both cap the digits they take,
 * so the result fits an int.
 */
#include "core/LeadingNumber.h"

int leadingNumber(QStringView text)
{
    qsizetype i = 0;
    // Only spaces are skipped, not tabs.
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    long long value = 0;
    // Digits stop once the value reaches 100000000, so at most nine are read: "1234567890" gives
    // 123456789.
    while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9') && value < 100000000) {
        value = value * 10 + (text[i].unicode() - '0');
        ++i;
    }
    return static_cast<int>(negative ? -value : value);
}

std::optional<int> wholeNumber(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == QLatin1Char('-') || trimmed[i] == QLatin1Char('+'))) {
        negative = trimmed[i] == QLatin1Char('-');
        ++i;
    }
    // A text that is empty or only a sign has no digits.
    if (i == trimmed.size())
        return std::nullopt;
    constexpr int kCeiling = 1000000000;
    int value = 0;
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Once the value has nine digits, the next digit sets it to the billion, and it stays
        // there for any further digits.
        value = value >= kCeiling / 10 ? kCeiling : value * 10 + (c.unicode() - '0');
    }
    return negative ? -value : value;
}

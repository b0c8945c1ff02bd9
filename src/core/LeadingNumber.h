#pragma once

#include <QStringView>

#include <optional>

// The numeric value of a text as bank fields and stored settings are read: leading
// blanks skipped, then an optional sign and digits; anything else ends the number,
// and a text without digits is 0 ("12ab" is 12, "abc" and "" are 0).
int leadingNumber(QStringView text);

// The value of a text that holds a whole number and nothing else, as the numbers of a
// saved sheet are read: blanks around it, an optional sign, then digits. Beyond nine
// digits the value stays at a billion (with its sign), more than any count or index a
// file holds. Nothing for any other text ("3.6", "12ab", "", "-").
std::optional<int> wholeNumber(QStringView text);

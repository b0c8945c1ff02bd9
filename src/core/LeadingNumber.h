#pragma once

#include <QStringView>

// The numeric value of a text as bank fields and stored settings are read: leading
// blanks skipped, then an optional sign and digits; anything else ends the number,
// and a text without digits is 0 ("12ab" is 12, "abc" and "" are 0).
int leadingNumber(QStringView text);

#pragma once

#include <QString>
#include <optional>

// Asks for a secret (a PIN) on the terminal: the prompt on standard error, the answer
// typed without being shown. When standard input is not a terminal (a pipe, a script),
// its next line is read instead. Nothing when the input has ended.
std::optional<QString> readSecret(const QString &prompt);

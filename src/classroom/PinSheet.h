#pragma once

#include <QString>

// The sheet an instructor hands a candidate with their new PIN: a small HTML page with
// the school's code for the candidate, their name and the PIN, in Italian. Codes and
// names are written as text, whatever characters they hold.
namespace PinSheet {

QString html(const QString &code, const QString &name, const QString &pin);

} // namespace PinSheet

#pragma once

#include <QString>

class SheetBanks;

// The line of a saved exam sheet (".tve"): file name, errors, "IDONEO" or "RESPINTO" and
// the time left as saved, separated by tabs. The sheet is read against the AM bank
// when it lies under "datiAM", the AB bank otherwise (unless --bank says), with the
// reader and the correction of the exam screens. False with an Italian message naming
// the file in *error when it is not a sheet of that bank.
bool examSheetLine(const QString &path, SheetBanks &banks, QString *line, QString *error);

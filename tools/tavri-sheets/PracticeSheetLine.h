#pragma once

#include <QString>

class SheetBanks;

// The line of a saved practice sheet (".tvp"): file name, statements in the list,
// answered, right, wrong, and the block on show "/" the blocks ("2/14"), separated by
// tabs. The sheet is read against the AM bank when it lies under "datiAM", the AB bank
// otherwise (unless --bank says), with the reader of the practice sheets. False with an
// Italian message naming the file and the line in *error when it is not a sheet of
// that bank.
bool practiceSheetLine(const QString &path, SheetBanks &banks, QString *line, QString *error);

#pragma once

// The statements of the school's database versions that live outside SchoolSchema.cpp.

#include "classroom/SchoolSchema.h"

#include <QStringList>

namespace SchoolSchema {

// Version 4: results only through functions that check the candidate's proof of PIN
// and the row.
QStringList checkedWritesSteps();

} // namespace SchoolSchema

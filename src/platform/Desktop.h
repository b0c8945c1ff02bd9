#pragma once

#include <QString>

// The desktop's shell: opens a file in the program the user has chosen for its kind
// (a page in the default browser). The program asks the real shell; tests record.
class Desktop
{
public:
    virtual ~Desktop() = default;
    // False when no program could be started for the file.
    virtual bool openFile(const QString &path) = 0;
};

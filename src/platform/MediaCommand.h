#pragma once

#include <QString>

// One command of the media channel, read from its text. Words are matched without
// regard to case; only the alias "signorina" and the type MPEGVideo are known.
struct MediaCommand
{
    enum Kind { Invalid, Open, Play, Close };
    Kind kind = Invalid;
    // Open: the file. A quoted path is taken between its quotes; an unquoted one
    // (the exam screens send paths with blanks unquoted) runs up to " type ".
    QString path;
    // Play: where to start, in milliseconds.
    qint64 fromMs = 0;

    static MediaCommand parse(const QString &text);
};

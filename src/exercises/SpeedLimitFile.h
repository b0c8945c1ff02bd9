#pragma once

#include "core/FileProblem.h"

#include <QString>
#include <QVector>

// One question of the speed-limit exercise.
struct SpeedQuestion
{
    int category = 0; // 1-16
    int speed = 0;    // the right answer, km/h
    // The question as written; "$" stands for a line break.
    QString text;
    int line = 0; // 1-based line in the file
};

// The speed-limit questions, "limiti vel.txt": Windows-1252 text, lines ended by CR LF,
// at most 32768 bytes. Columns 1-2 hold the category code "01"-"16", columns 7-9 the
// right speed, the text runs from column 11. The lines of a category come in one run.
//
// Faults are reported with their line and leave the line out: a line without that
// layout, a code outside 01-16, a speed that has no sign, an empty text, and the lines
// of a category that appears again after another one (only its first run counts). A
// category with no question is reported without a line.
class SpeedLimitFile
{
public:
    static constexpr int kCategories = 16;
    static constexpr qint64 kMaxBytes = 32768;

    // The speeds that have a sign on the exercise, in the order of the signs.
    static const QVector<int> &signedSpeeds();

    // The questions and problems of the file's text. A final CR LF ends the last line; a
    // last line without it keeps all its characters; an end-of-file character (0x1A) at
    // the very end is ignored.
    static SpeedLimitFile parse(const QString &text);

    // Reads the file; false with an Italian message naming the file when it is missing,
    // unreadable or larger than kMaxBytes.
    static bool read(const QString &path, SpeedLimitFile *file, QString *error);

    const QVector<SpeedQuestion> &questions() const { return m_questions; }
    // The questions of category 1-16, in file order.
    QVector<SpeedQuestion> questionsOf(int category) const;
    const QVector<FileProblem> &problems() const { return m_problems; }

private:
    QVector<SpeedQuestion> m_questions;
    QVector<FileProblem> m_problems;
};

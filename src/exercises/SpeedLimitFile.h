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
// right speed (blanks around it allowed), the text runs from column 11. The lines of a
// category come in one run; a blank line holds no question and ends the run before it.
//
// Faults are reported with their line: a line without that layout or with a lone CR or
// LF inside, a code outside 01-16, a speed that has no sign, an empty text. A category
// whose lines come back after other lines (a blank line, or a line of another or of no
// category, ends a run) is reported once, at the first line of its second run. A
// category with no line, or a file with no question at all, is reported without a line.
//
// A faulty line whose code names a category, and a category in two runs, leave that
// whole category out of the exercise, so no candidate meets a question with a missing or
// doubtful answer; a line whose code names no category leaves out only itself. The
// other categories are offered.
class SpeedLimitFile
{
public:
    static constexpr int kCategories = 16;
    static constexpr qint64 kMaxBytes = 32768;

    // The speeds that have a sign on the exercise, in the order of the signs.
    static const QVector<int> &signedSpeeds();

    // The questions and problems of the file's text. A final CR LF ends the last line; a
    // last line without it keeps all its characters, a lone CR at its end excepted; an
    // end-of-file character (0x1A) at the very end is ignored.
    static SpeedLimitFile parse(const QString &text);

    // Reads the file; false with an Italian message naming the file when it is missing,
    // unreadable or larger than kMaxBytes.
    static bool read(const QString &path, SpeedLimitFile *file, QString *error);

    // What a category's picture shows, for messages: "autostrade".
    static QString categoryName(int category);

    // The questions of the categories offered.
    const QVector<SpeedQuestion> &questions() const { return m_questions; }
    // The questions of category 1-16, in file order; none for a category left out.
    QVector<SpeedQuestion> questionsOf(int category) const;
    const QVector<FileProblem> &problems() const { return m_problems; }
    // The categories left out, in order: those with a fault and those without a line.
    const QVector<int> &leftOut() const { return m_leftOut; }

private:
    QVector<SpeedQuestion> m_questions;
    QVector<FileProblem> m_problems;
    QVector<int> m_leftOut;
};

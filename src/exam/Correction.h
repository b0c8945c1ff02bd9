#pragma once

#include <QString>
#include <QVector>

class QuestionBank;
struct Category;
enum class PaperKind;

// The correction of an exam paper: every answer against the CorrectAnswer of its
// statement. Marks hold "V" right, "R" wrong, "B" unanswered, one per slot.
struct Correction
{
    QString marks;
    // The answers with every unanswered slot filled with its right answer.
    QString answers;
    // Wrong and unanswered statements.
    int errors = 0;

    // The most errors that still pass, on every paper.
    static constexpr int kErrorsAllowed = 3;
    bool passed() const { return errors <= kErrorsAllowed; }
    // "Numero errori: 4" (or "Nessun errore"), a line break, then "IDONEO" or "RESPINTO".
    QString resultText() const;
};

// Corrects answers ("V", "F" or a space per slot; a short string counts as unanswered
// at the end) for the paper's statements in bank.
Correction correctExam(const QVector<qint16> &paper, const QuestionBank &bank, const QString &answers);

// Moves the statements whose mark is not "V" to the front, each group keeping its
// order, and applies the same order to the paper, the answers and the marks.
void putErrorsFirst(QVector<qint16> &paper, QString &answers, QString &marks);

// The rules of a paper in one line, for the exam's help: its statements, the time the
// category allows, the errors that still pass, and what the time-out does.
QString examRulesLine(PaperKind kind, const Category &category);

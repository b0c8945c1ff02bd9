/*
 * Corrects an exam paper slot by slot, reorders a corrected paper so its errors come first, and
 * builds the one-line rules text for the exam's help.
 */
#include "exam/Correction.h"

#include "core/Category.h"
#include "core/PaperKind.h"
#include "core/QuestionBank.h"
#include "core/QuestionRecord.h"


QString Correction::resultText() const
{
    const QString count = errors == 0 ? QStringLiteral("Nessun errore") : QStringLiteral("Numero errori: %1").arg(errors);
    return count + QLatin1Char('\n') + (passed() ? QStringLiteral("IDONEO") : QStringLiteral("RESPINTO"));
}

Correction correctExam(const QVector<qint16> &paper, const QuestionBank &bank, const QString &answers)
{
    Correction c;
    const int slotCount = int(paper.size());
    // With truncation on, a short answer string is padded with spaces, which count as unanswered,
    // and a long one is cut. Answers and marks then hold exactly one character per slot.
    c.answers = answers.leftJustified(slotCount, QLatin1Char(' '), true);
    c.marks = QString(slotCount, QLatin1Char(' '));
    for (int q = 0; q < slotCount; ++q) {
        const int index = paper.at(q);
        // An index missing from the bank gives a null right answer. A "V", "F" or space never
        // equals it, so that slot counts as an error.
        const QChar right = bank.contains(index) ? QuestionRecord(bank.record(index)).correctAnswer() : QChar();
        const QChar given = c.answers.at(q);
        c.marks[q] = given == right ? QLatin1Char('V') : QLatin1Char('R');
        // An unanswered slot is marked B over V or R and shows the right answer instead of the
        // blank. The error test below still compares the original given answer.
        if (given == QLatin1Char(' ')) {
            c.answers[q] = right.isNull() ? QLatin1Char(' ') : right;
            c.marks[q] = QLatin1Char('B');
        }
        if (given != right)
            ++c.errors;
    }
    return c;
}

void putErrorsFirst(QVector<qint16> &paper, QString &answers, QString &marks)
{
    QVector<qint16> newPaper;
    QString newAnswers;
    QString newMarks;
    // There are two passes over marks: the first takes the non-V slots, the second the V ones. For
    // example, marks VRVB become RBVV, and the paper and answers move the same way.
    for (const bool takeErrors : {true, false}) {
        for (int q = 0; q < marks.size(); ++q) {
            if ((marks.at(q) != QLatin1Char('V')) != takeErrors)
                continue;
            newPaper << paper.at(q);
            newAnswers += answers.at(q);
            newMarks += marks.at(q);
        }
    }
    paper = newPaper;
    answers = newAnswers;
    marks = newMarks;
}

QString examRulesLine(PaperKind kind, const Category &category)
{
    // examSeconds 1230 gives 20 and 30, which read "20 minuti e 30 secondi"; 60 reads "1 minuto".
    const int minutes = category.examSeconds / 60;
    const int seconds = category.examSeconds % 60;
    QString time = minutes == 1 ? QStringLiteral("1 minuto") : QStringLiteral("%1 minuti").arg(minutes);
    if (seconds > 0)
        time += QStringLiteral(" e %1 secondi").arg(seconds);
    return QStringLiteral("%1: %2 affermazioni, %3, al massimo %4 errori per essere idonei (una domanda senza "
                          "risposta è un errore); allo scadere del tempo la scheda è corretta così com'è.")
        .arg(paperName(kind))
        .arg(kPaperSlots)
        .arg(time)
        .arg(Correction::kErrorsAllowed);
}

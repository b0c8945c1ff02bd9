#include "practice/PracticeSheetFile.h"

#include "core/LeadingNumber.h"
#include "core/QuestionBank.h"
#include "core/TextFile.h"

#include <QDir>

namespace PracticeSheetFile {

namespace {

// The lines of the text: a line break is CR LF (or a bare LF, as an editor may leave
// it); a final break ends the last line.
QStringList splitLines(const QString &text)
{
    QStringList result = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        result.removeLast();
    for (QString &line : result) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return result;
}

bool isMarkPair(QStringView pair)
{
    static const QStringList pairs = {QStringLiteral("  "), QStringLiteral("VV"), QStringLiteral("VR"),
                                      QStringLiteral("FV"), QStringLiteral("FR")};
    return pairs.contains(pair.toString());
}

bool fail(FileProblem *problem, int line, const QString &reason)
{
    *problem = {line, reason};
    return false;
}

} // namespace

QStringList lines(const SavedPracticeSheet &sheet)
{
    QStringList result;
    result << QString::number(sheet.list.size());
    for (const qint16 index : sheet.list)
        result << QString::number(index);
    result << sheet.answerMarks << QString::number(sheet.pageOffset) << QString::number(sheet.blockNumber)
           << QString::number(sheet.blockCount) << QString::number(sheet.position) << QString::number(sheet.answered)
           << QString::number(sheet.right);
    return result;
}

bool parse(const QString &text, const QuestionBank &bank, SavedPracticeSheet *sheet, FileProblem *problem)
{
    if (text.isEmpty())
        return fail(problem, 0, QStringLiteral("il file è vuoto"));
    const QStringList all = splitLines(text);
    const auto number = [&all](int line) { return leadingNumber(all.at(line - 1)); };

    const int n = number(1);
    if (n < 1)
        return fail(problem, 1, QStringLiteral("il numero delle domande (%1) dev'essere almeno 1").arg(n));
    if (n > bank.lastIndex()) {
        return fail(problem, 1, QStringLiteral("la scheda dichiara %1 domande, più di quelle del file delle domande (%2)")
                                    .arg(n)
                                    .arg(bank.lastIndex()));
    }
    // Lines 1 to n + 6 must be there; the two totals after them may be missing.
    const int marksLine = n + 2;
    const int positionLine = n + 6;
    if (all.size() < positionLine) {
        return fail(problem, int(all.size()) + 1,
                    QStringLiteral("il file finisce prima: con %1 domande servono almeno %2 righe, ne ha %3")
                        .arg(n)
                        .arg(positionLine)
                        .arg(all.size()));
    }

    SavedPracticeSheet s;
    for (int line = 2; line <= n + 1; ++line) {
        const int index = number(line);
        if (!bank.contains(index)) {
            return fail(problem, line, QStringLiteral("%1 non è una domanda del file delle domande (da 1 a %2)")
                                           .arg(index)
                                           .arg(bank.lastIndex()));
        }
        s.list << qint16(index);
    }

    s.answerMarks = all.at(marksLine - 1);
    if (s.answerMarks.size() != 2 * n) {
        return fail(problem, marksLine, QStringLiteral("la riga delle risposte ha %1 caratteri invece di %2")
                                            .arg(s.answerMarks.size())
                                            .arg(2 * n));
    }
    for (int k = 0; k < n; ++k) {
        const QStringView pair = QStringView(s.answerMarks).mid(2 * k, 2);
        if (!isMarkPair(pair)) {
            return fail(problem, marksLine,
                        QStringLiteral("le risposte della domanda %1 (\"%2\") non sono due spazi né una risposta "
                                       "(V o F) seguita dall'esito (V o R)")
                            .arg(k + 1)
                            .arg(pair.toString()));
        }
    }

    s.pageOffset = number(n + 3);
    if (s.pageOffset < 0 || s.pageOffset >= n) {
        return fail(problem, n + 3, QStringLiteral("l'inizio del blocco in vista (%1) è fuori dalla scheda (da 0 a %2)")
                                        .arg(s.pageOffset)
                                        .arg(n - 1));
    }
    s.blockNumber = number(n + 4);
    s.blockCount = number(n + 5);
    if (s.blockCount < 1 || s.blockCount > n) {
        return fail(problem, n + 5, QStringLiteral("il numero dei blocchi (%1) dev'essere da 1 a %2")
                                        .arg(s.blockCount)
                                        .arg(n));
    }
    if (s.blockNumber < 1 || s.blockNumber > s.blockCount) {
        return fail(problem, n + 4, QStringLiteral("il blocco in vista (%1) dev'essere da 1 a %2")
                                        .arg(s.blockNumber)
                                        .arg(s.blockCount));
    }
    PracticeSheet layout(bank, s.list);
    layout.openBlock(s.pageOffset);
    s.position = number(positionLine);
    if (s.position < 1 || s.position > layout.blockLength()) {
        return fail(problem, positionLine, QStringLiteral("la domanda in vista (%1) è fuori dal blocco (da 1 a %2)")
                                               .arg(s.position)
                                               .arg(layout.blockLength()));
    }

    s.answered = all.size() > positionLine ? number(positionLine + 1) : 0;
    s.right = all.size() > positionLine + 1 ? number(positionLine + 2) : 0;
    if (s.answered < 0 || s.answered > n) {
        return fail(problem, positionLine + 1, QStringLiteral("le risposte date (%1) devono essere da 0 a %2")
                                                   .arg(s.answered)
                                                   .arg(n));
    }
    if (s.right < 0 || s.right > s.answered) {
        return fail(problem, positionLine + 2, QStringLiteral("le risposte esatte (%1) devono essere da 0 a %2")
                                                   .arg(s.right)
                                                   .arg(s.answered));
    }
    *sheet = s;
    return true;
}

bool read(const QString &path, const QuestionBank &bank, SavedPracticeSheet *sheet, QString *error)
{
    QString text;
    if (!TextFile::read(path, kMaxBytes, &text, error))
        return false;
    FileProblem problem;
    if (!parse(text, bank, sheet, &problem)) {
        *error = problem.describe(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

QString summary(const QString &fileName, const SavedPracticeSheet &sheet)
{
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6/%7")
        .arg(fileName)
        .arg(sheet.list.size())
        .arg(sheet.answered)
        .arg(sheet.right)
        .arg(sheet.answered - sheet.right)
        .arg(sheet.blockNumber)
        .arg(sheet.blockCount);
}

} // namespace PracticeSheetFile

/*
 * Reads and writes a saved practice sheet as text. The lines are the entry count, one bank index
 * per line, the marks line, the block's start, the block number, the block count, the position and
 * the two totals. lines writes them in that order, and parse checks them one by one against the
 * bank and the list's own blocks, recording the first fault's line and an Italian reason in a
 * FileProblem. read loads the file within kMaxBytes and turns a fault into a message that names
 * the file. choose asks for a file in the category's folder and shows that message on failure, and
 * summary makes one tab-separated row.
 */
#include "practice/PracticeSheetFile.h"

#include "core/Category.h"
#include "core/LeadingNumber.h"
#include "core/QuestionBank.h"
#include "core/SheetSaving.h"
#include "core/TextFile.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"

#include <QDir>

namespace PracticeSheetFile {

namespace {

// The lines of the text: a line break is CR LF (or a bare LF, as an editor may leave
// it); a final break ends the last line.
QStringList splitLines(const QString &text)
{
    // Splitting on LF alone leaves a CR at the end of each line, which is removed below:
    // "a\r\nb\r\n" splits into "a\r", "b\r" and "", and ends up as "a" and "b".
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
    // There are five allowed pairs: two blanks, or an answer V or F followed by a result V or R.
    static const QStringList pairs = {QStringLiteral("  "), QStringLiteral("VV"), QStringLiteral("VR"),
                                      QStringLiteral("FV"), QStringLiteral("FR")};
    return pairs.contains(pair.toString());
}

// It always returns false, so that a check can end with return fail(...).
bool fail(FileProblem *problem, int line, const QString &reason)
{
    *problem = {line, reason};
    return false;
}

} // namespace

QStringList lines(const SavedPracticeSheet &sheet)
{
    QStringList result;
    // The count comes first, so that a reader knows the list ends at line n + 1 and the marks
    // follow on line n + 2.
    result << QString::number(sheet.list.size());
    for (const qint16 index : sheet.list)
        result << QString::number(index);
    // The marks go out as one line of 2n characters; parse reads that line exactly as it is, so
    // blanks at its ends count.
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
    // A number line holds a whole number and nothing else; a fault quotes the line as
    // it is written.
    const auto written = [&all](int line) { return all.at(line - 1).trimmed(); };
    const auto number = [&](int line, int *value) {
        const std::optional<int> read = wholeNumber(all.at(line - 1));
        if (!read)
            return fail(problem, line, QStringLiteral("\"%1\" non è un numero intero").arg(all.at(line - 1)));
        *value = *read;
        return true;
    };

    int n = 0;
    if (!number(1, &n))
        return false;
    if (n < 1)
        return fail(problem, 1, QStringLiteral("il numero delle domande (%1) dev'essere almeno 1").arg(written(1)));
    // A count above kMaxPracticeEntries is refused before any line after the first is read.
    if (n > kMaxPracticeEntries) {
        return fail(problem, 1, QStringLiteral("la scheda dichiara %1 domande, più delle %2 che una scheda può contenere")
                                    .arg(written(1))
                                    .arg(kMaxPracticeEntries));
    }
    // Lines 1 to n + 6 must be there; the two totals after them may be missing.
    const int marksLine = n + 2;
    const int offsetLine = n + 3;
    const int blockNumberLine = n + 4;
    const int blockCountLine = n + 5;
    const int positionLine = n + 6;
    // With n = 3 the file needs 9 lines: the count, three indices, the marks, the offset, the
    // block number, the block count and the position.
    if (all.size() < positionLine) {
        // The fault points at the first line that is missing.
        return fail(problem, int(all.size()) + 1,
                    QStringLiteral("il file finisce prima: con %1 domande servono almeno %2 righe, ne ha %3")
                        .arg(n)
                        .arg(positionLine)
                        .arg(all.size()));
    }

    SavedPracticeSheet s;
    for (int line = 2; line <= n + 1; ++line) {
        int index = 0;
        if (!number(line, &index))
            return false;
        // Each index must be one the bank holds before it is stored as a qint16.
        if (!bank.contains(index)) {
            return fail(problem, line, QStringLiteral("%1 non è una domanda del file delle domande (da 1 a %2)")
                                           .arg(written(line))
                                           .arg(bank.lastIndex()));
        }
        s.list << qint16(index);
    }

    s.answerMarks = all.at(marksLine - 1);
    // The marks line is not trimmed, so a blank pair at its end counts toward its length.
    if (s.answerMarks.size() != 2 * n) {
        return fail(problem, marksLine, QStringLiteral("la riga delle risposte ha %1 caratteri invece di %2")
                                            .arg(s.answerMarks.size())
                                            .arg(2 * n));
    }
    int answered = 0;
    int right = 0;
    for (int k = 0; k < n; ++k) {
        const QStringView pair = QStringView(s.answerMarks).mid(2 * k, 2);
        if (!isMarkPair(pair)) {
            return fail(problem, marksLine,
                        QStringLiteral("le risposte della domanda %1 (\"%2\") non sono due spazi né una risposta "
                                       "(V o F) seguita dall'esito (V o R)")
                            .arg(k + 1)
                            .arg(pair.toString()));
        }
        // A pair counts as answered when its answer is not blank and as right when its result is
        // V; isMarkPair has already ruled out a blank answer with a result.
        answered += pair[0] != QLatin1Char(' ') ? 1 : 0;
        right += pair[1] == QLatin1Char('V') ? 1 : 0;
    }

    // The block on show, its number and the count are the ones the list makes.
    if (!number(offsetLine, &s.pageOffset))
        return false;
    // The offset is a 0-based list index, so it must lie between 0 and n - 1.
    if (s.pageOffset < 0 || s.pageOffset >= n) {
        return fail(problem, offsetLine, QStringLiteral("l'inizio del blocco in vista (%1) è fuori dalla scheda (da 0 a %2)")
                                             .arg(written(offsetLine))
                                             .arg(n - 1));
    }
    int blockStart = s.pageOffset;
    // Walks back over earlier entries with the same key; if it moves at all, the offset lies
    // inside a block rather than at its start.
    while (blockStart > 0 && blockKeyOf(bank, s.list[blockStart - 1]) == blockKeyOf(bank, s.list[blockStart]))
        --blockStart;
    if (blockStart != s.pageOffset) {
        return fail(problem, offsetLine, QStringLiteral("l'inizio del blocco in vista (%1) è a metà di un blocco, che "
                                                        "comincia da %2")
                                             .arg(written(offsetLine))
                                             .arg(blockStart));
    }
    if (!number(blockNumberLine, &s.blockNumber) || !number(blockCountLine, &s.blockCount))
        return false;
    const int blocks = countBlocks(s.list, bank);
    if (s.blockCount != blocks) {
        return fail(problem, blockCountLine, QStringLiteral("il numero dei blocchi (%1) non è quello della scheda (%2)")
                                                 .arg(written(blockCountLine))
                                                 .arg(blocks));
    }
    // The block number is the count of blocks among the entries up to and including the offset:
    // with keys A A B B C and an offset of 2, the prefix A A B holds 2 blocks.
    const int blockOnShow = countBlocks(s.list.mid(0, s.pageOffset + 1), bank);
    if (s.blockNumber != blockOnShow) {
        return fail(problem, blockNumberLine, QStringLiteral("il numero del blocco in vista (%1) dev'essere %2, quello del "
                                                             "blocco che comincia da %3")
                                                  .arg(written(blockNumberLine))
                                                  .arg(blockOnShow)
                                                  .arg(s.pageOffset));
    }
    // A temporary sheet lays out the block at the offset to learn how many positions it shows: at
    // most 50, and 1 for a block of one statement.
    PracticeSheet layout(bank, s.list);
    layout.openBlock(s.pageOffset);
    if (!number(positionLine, &s.position))
        return false;
    if (s.position < 1 || s.position > layout.blockLength()) {
        return fail(problem, positionLine, QStringLiteral("la domanda in vista (%1) è fuori dal blocco (da 1 a %2)")
                                               .arg(written(positionLine))
                                               .arg(layout.blockLength()));
    }

    // The totals are those of the marks; a file without them gets them from the marks.
    const struct
    {
        int line;
        int counted;
        int *value;
        const char *what;
    } totals[] = {{positionLine + 1, answered, &s.answered, "le risposte date"},
                  {positionLine + 2, right, &s.right, "le risposte esatte"}};
    // The counted value is stored before its line is looked at, so a missing or blank line keeps
    // it, and a written number overwrites it and must then equal it.
    for (const auto &total : totals) {
        *total.value = total.counted;
        if (all.size() < total.line || all.at(total.line - 1).trimmed().isEmpty())
            continue;
        if (!number(total.line, total.value))
            return false;
        // For example, marks with 4 answers and a total line of 5 fail on that line, and the
        // message names the marks line and the count 4.
        if (*total.value != total.counted) {
            return fail(problem, total.line, QStringLiteral("%1 (%2) non sono quelle segnate nella riga %3 (%4)")
                                                 .arg(QLatin1String(total.what), written(total.line))
                                                 .arg(marksLine)
                                                 .arg(total.counted));
        }
    }
    *sheet = s;
    // This point is reached only after every check, and *sheet is assigned just above, so a failed
    // parse leaves the caller's sheet untouched.
    return true;
}

bool read(const QString &path, const QuestionBank &bank, SavedPracticeSheet *sheet, QString *error)
{
    QString text;
    // Any failure of TextFile::read returns false with the error it filled in.
    if (!TextFile::read(path, kMaxBytes, &text, error))
        return false;
    FileProblem problem;
    // The fault is described with the path written in the platform's own separators.
    if (!parse(text, bank, sheet, &problem)) {
        *error = problem.describe(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

QString folder(const Category &category)
{
    return programPath(QLatin1Char('\\') + category.practiceSaveFolder);
}

std::optional<SavedPracticeSheet> choose(Dialogs &dialogs, QWidget *parent, const Category &category)
{
    const QString path = SheetSaving::chooseToReopen(dialogs, parent, folder(category), QStringLiteral("Apri una scheda salvata"),
                                                     QStringLiteral("File tavri (*.TVP *.tvp)"), category);
    // An empty path returns nothing, and no message is shown.
    if (path.isEmpty())
        return std::nullopt;
    SavedPracticeSheet sheet;
    QString error;
    if (!read(path, category.bank, &sheet, &error)) {
        // A file that fails to read or parse is reported in an error dialog and returns nothing.
        dialogs.message(parent, Dialogs::Icon::Error, error);
        return std::nullopt;
    }
    return sheet;
}

QString summary(const QString &fileName, const SavedPracticeSheet &sheet)
{
    // Six tab-separated fields, the last one a fraction: 20 entries, 8 answered, 6 right and block
    // 3 of 5 give "a.tvp\t20\t8\t6\t2\t3/5".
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

/*
 * Converts a corrected exam to and from the saved sheet format and puts a sheet back into a
 * session. ExamSheet::of takes the session's paper and answers and the correction's marks, and
 * lines() turns a sheet into the file's lines. parse() checks a text line by line against the
 * category's bank and fills the sheet only when all of it passes. read() and choose() wrap parse()
 * with the file and the open dialog, turning its problem into a message.
 */
#include "exam/ExamSheetFile.h"

#include "core/Category.h"
#include "core/SheetSaving.h"
#include "core/TextFile.h"
#include "exam/ExamDraw.h"
#include "exam/ExamSession.h"
#include "exam/ReviewState.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"

#include <QDir>

namespace {

// One-based line numbers of the three lines after the paper (31, 32 and 33); subtract one to index
// the split lines.
constexpr int kAnswersLine = kPaperSlots + 1;
constexpr int kMarksLine = kPaperSlots + 2;
constexpr int kTimeLine = kPaperSlots + 3;

// Checks that text is kPaperSlots characters of alphabet; the reason when it is not.
std::optional<QString> badLetters(const QString &text, const QString &alphabet, const QString &what,
                                  const QString &allowed)
{
    // The length is checked before the letters, so a short line reports its length, not a bad
    // character. Positions in the message count from 1.
    if (text.size() != kPaperSlots)
        return QStringLiteral("%1 devono essere %2 caratteri (%3), la riga ne ha %4.")
            .arg(what)
            .arg(kPaperSlots)
            .arg(allowed)
            .arg(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (!alphabet.contains(text.at(i)))
            return QStringLiteral("il carattere \"%1\" in posizione %2 non va bene: %3 possono essere solo %4.")
                .arg(text.at(i))
                .arg(i + 1)
                .arg(what, allowed);
    }
    return std::nullopt;
}

bool isTimeText(const QString &text)
{
    const auto digit = [&text](int i) { return text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); };
    // The size test comes first, so digit() never reads past the text. The seconds' tens digit is
    // at most 5, so "12 : 59" passes and "12 : 60" fails; the minutes may be any two digits.
    return text.size() == 7 && digit(0) && digit(1) && text.mid(2, 3) == QLatin1String(" : ") && digit(5) && digit(6)
        && text.at(5) <= QLatin1Char('5');
}

} // namespace

ExamSheet ExamSheet::of(const ReviewState &review)
{
    const ExamSession &session = review.session();
    return {session.paper(), session.answers(), review.correction().marks, session.savedTimeText()};
}

QString ExamSheet::answersToCorrect() const
{
    QString restored = answers;
    for (int i = 0; i < marks.size() && i < restored.size(); ++i) {
        if (marks.at(i) == QLatin1Char('B'))
            restored[i] = QLatin1Char(' ');
    }
    return restored;
}

void ExamSheet::reopenIn(ExamSession &session) const
{
    // The reopened sheet's non-empty time text is what makes a later ReviewState::correct treat it
    // as not sat just now, so it is not recorded again.
    session.replace(paper, answersToCorrect());
    session.stopClock();
    session.setSavedTimeText(timeText);
}

namespace ExamSheetFile {

QStringList lines(const ExamSheet &sheet)
{
    QStringList result;
    for (const qint16 index : sheet.paper)
        result << QString::number(index);
    result << sheet.answers << sheet.marks << sheet.timeText;
    return result;
}

std::optional<FileProblem> parse(const QString &text, const Category &category, ExamSheet *sheet)
{
    if (text.isEmpty())
        return FileProblem{0, QStringLiteral("il file è vuoto, non è una scheda d'esame.")};
    // "1\r\n2\r\n" splits into "1", "2" and an empty string, which the check below drops. A text
    // ending without a break keeps its last line.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // The break after the last line ends it; it does not start another.
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    // Only missing lines are an error; the message says "una riga" for a single line.
    if (lines.size() < kTimeLine) {
        const QString count = lines.size() == 1 ? QStringLiteral("una riga") : QStringLiteral("%1 righe").arg(lines.size());
        return FileProblem{0, QStringLiteral("non è una scheda d'esame: ha %1, ne servono %2.").arg(count).arg(kTimeLine)};
    }

    const QuestionBank &bank = category.bank;
    ExamSheet read;
    for (int slot = 0; slot < kPaperSlots; ++slot) {
        const QString &line = lines.at(slot);
        // One to five digits only, so a sign, a space or a number too long for toInt() cannot
        // pass: "0042" reads as 42, and "123456" is refused.
        bool digitsOnly = !line.isEmpty() && line.size() <= 5;
        for (const QChar c : line)
            digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digitsOnly)
            return FileProblem{slot + 1, QStringLiteral("\"%1\" non è il numero di una domanda.").arg(line)};
        const int index = line.toInt();
        // The message names the category's bank file and the bank's last index.
        if (!bank.contains(index))
            return FileProblem{slot + 1, QStringLiteral("la domanda %1 non è nella banca %2 (domande da 1 a %3).")
                                             .arg(index)
                                             .arg(category.bankFile)
                                             .arg(bank.lastIndex())};
        // A paper never holds a statement twice.
        const qsizetype earlier = read.paper.indexOf(qint16(index));
        // indexOf finds the earlier slot, which is reported as its one-based line.
        if (earlier >= 0)
            return FileProblem{slot + 1, QStringLiteral("la domanda %1 c'è già alla riga %2.").arg(index).arg(earlier + 1)};
        read.paper << qint16(index);
    }
    read.answers = lines.at(kAnswersLine - 1);
    if (const auto bad = badLetters(read.answers, QStringLiteral("VF "), QStringLiteral("le risposte"),
                                    QStringLiteral("V, F o spazio")))
        return FileProblem{kAnswersLine, *bad};
    read.marks = lines.at(kMarksLine - 1);
    if (const auto bad = badLetters(read.marks, QStringLiteral("VRB"), QStringLiteral("i segni della correzione"),
                                    QStringLiteral("V, R o B")))
        return FileProblem{kMarksLine, *bad};
    read.timeText = lines.at(kTimeLine - 1);
    if (!isTimeText(read.timeText))
        return FileProblem{kTimeLine,
                           QStringLiteral("il tempo rimasto \"%1\" non è nella forma \"mm : ss\".").arg(read.timeText)};
    // "05 : 30" gives 330 seconds. More than examSeconds is refused, while exactly the limit
    // passes.
    const int secondsLeft = read.timeText.left(2).toInt() * 60 + read.timeText.right(2).toInt();
    if (secondsLeft > category.examSeconds)
        return FileProblem{kTimeLine, QStringLiteral("il tempo rimasto \"%1\" è più dei %2 minuti dell'esame.")
                                          .arg(read.timeText)
                                          .arg(category.examSeconds / 60)};
    *sheet = read;
    return std::nullopt;
}

bool read(const QString &path, const Category &category, ExamSheet *sheet, QString *error)
{
    QString text;
    if (!TextFile::read(path, kMaxBytes, &text, error))
        return false;
    if (const auto problem = parse(text, category, sheet)) {
        *error = problem->describe(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

QString folder(const Category &category)
{
    return programPath(QLatin1Char('\\') + category.examSaveFolder);
}

QString dialogFilter()
{
    return QStringLiteral("File tavri (*.TVE *.tve)");
}

std::optional<ExamSheet> choose(Dialogs &dialogs, QWidget *parent, const Category &category)
{
    const QString path =
        SheetSaving::chooseToReopen(dialogs, parent, folder(category), QStringLiteral("Apri una scheda d'esame"), dialogFilter(), category);
    // An empty path means nothing was chosen, and no message is shown.
    if (path.isEmpty())
        return std::nullopt;
    ExamSheet sheet;
    QString error;
    // A file that fails to read is reported in an error box and gives nothing, so the caller never
    // gets a partly read sheet.
    if (!read(path, category, &sheet, &error)) {
        dialogs.message(parent, Dialogs::Icon::Error, error);
        return std::nullopt;
    }
    return sheet;
}

} // namespace ExamSheetFile

/*
 * Checks an installation folder by loading the AB bank and then the AM bank. For each bank that
 * loads, it checks the lines against the chapter table, checks whether every chapter can fill its
 * paper slots with blocks of distinct figures, checks the revised-exam groups (AB only) and checks
 * any custom topic list. noteFigures gathers the figure numbers used by the banks into m_figures
 * while the banks are walked; checkFigures then adds the crossing exercise's figures and looks
 * each one up in the archive, so noteFigures must run first. Every finding goes into m_problems as
 * one line through problem(), and run clears both members first, so one object can run again.
 */
#include "InstallationCheck.h"

#include "core/Category.h"
#include "core/FigureArchive.h"
#include "core/QuestionRecord.h"
#include "exam/ExamDraw.h"
#include "exercises/CrossingTable.h"
#include "exercises/SpeedLimitFile.h"
#include "practice/TopicList.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

namespace {

// Both names are joined to the installation folder and also head the problems found in those
// files.
const QString kArchive = QStringLiteral("TAVRI.IMG");
const QString kSpeedLimits = QStringLiteral("limiti vel.txt");

// A bank index i is line i + 1 of its file.
int fileLine(int bankIndex)
{
    return bankIndex + 1;
}

} // namespace

// Blocks holding a 0 count at once, since a statement without a figure fits beside any other;
// empty lists count for nothing. The rest go through augmenting-path matching. Example: {5}, {5},
// {7, 0}: the third is free, the first takes figure 5, the second finds 5 already seen and cannot
// move the first block, so the result is 1 + 1 = 2.
int distinctBlockSupply(const QList<QList<int>> &blockFigures)
{
    int free = 0;
    QList<QList<int>> figured;
    for (const QList<int> &figures : blockFigures) {
        if (figures.contains(0))
            ++free;
        else if (!figures.isEmpty())
            figured << figures;
    }
    // Each remaining block needs a figure of its own: a bipartite matching of blocks to
    // figures, grown one augmenting path at a time.
    QHash<int, int> blockOfFigure;
    // place gives block a figure: a free figure is taken at once, a taken one only if its current
    // block can move to another figure. seen is shared along one whole search, so no figure is
    // tried twice and the recursion ends.
    std::function<bool(int, QSet<int> &)> place = [&](int block, QSet<int> &seen) {
        for (int figure : figured[block]) {
            if (seen.contains(figure))
                continue;
            seen.insert(figure);
            if (!blockOfFigure.contains(figure) || place(blockOfFigure.value(figure), seen)) {
                // Reached both for a free figure and after the previous owner was moved, so the
                // figure ends with the block that asked for it.
                blockOfFigure.insert(figure, block);
                return true;
            }
        }
        return false;
    };
    // Each block gets one search with a fresh seen set; earlier matches are only moved, never
    // dropped, so matched is the size of the largest matching.
    int matched = 0;
    for (int block = 0; block < figured.size(); ++block) {
        QSet<int> seen;
        if (place(block, seen))
            ++matched;
    }
    return free + matched;
}

InstallationCheck::InstallationCheck(QString folder) : m_folder(std::move(folder)) {}

QStringList InstallationCheck::run()
{
    // Clearing both members makes a second run start from nothing instead of adding to the first
    // run's findings.
    m_problems.clear();
    m_figures.clear();
    // category is a copy that loadBank fills; a bank that does not load gives its one problem and
    // skips every other check of that category, while the other category still goes on.
    for (Category category : {Category::ab(), Category::am()}) {
        if (!loadBank(&category))
            continue;
        checkRecords(category);
        checkPaperSupply(category);
        // Only AB has revised groups.
        if (category.id == CategoryId::AB)
            checkRevisedGroups(category);
        noteFigures(category);
        checkTopicList(category);
    }
    checkFigures();
    checkSpeedLimits();
    return m_problems;
}

void InstallationCheck::problem(const QString &file, int line, const QString &reason)
{
    // Produces "file, riga N: reason"; the overload below leaves out the line for problems that
    // concern the whole file.
    m_problems << QStringLiteral("%1, riga %2: %3").arg(file).arg(line).arg(reason);
}

void InstallationCheck::problem(const QString &file, const QString &reason)
{
    m_problems << QStringLiteral("%1: %2").arg(file, reason);
}

bool InstallationCheck::loadBank(Category *category)
{
    QString error;
    if (!BankFile::load(QDir(m_folder).filePath(category->bankFile), &category->bank, &error)) {
        // Only the first line of the loader's message is kept, so the problem stays one line.
        problem(category->bankFile, error.section(QLatin1Char('\n'), 0, 0));
        return false;
    }
    return true;
}

void InstallationCheck::checkRecords(const Category &category)
{
    const QString &fileName = category.bankFile;
    const QuestionBank &bank = category.bank;
    const ChapterTable &table = category.chapters;
    // Chapter c, counted from 1, expects chapter code c + codeOffset in its records.
    const int codeOffset = category.chapterCodeOffset;
    // Five digits, two digits, three digits and V or F, each followed by a space, at the start of
    // the line.
    static const QRegularExpression layout(QStringLiteral("^\\d{5} \\d{2} \\d{3} [VF] "));
    const int last = table.lastIndex();
    if (bank.lastIndex() < last) {
        problem(fileName, QStringLiteral("ha %1 affermazioni, ma i capitoli arrivano alla %2")
                              .arg(bank.lastIndex())
                              .arg(last));
    } else if (bank.lastIndex() > last) {
        problem(fileName, fileLine(last + 1),
                QStringLiteral("le righe da qui in poi stanno oltre l'ultimo capitolo (%1 affermazioni in più)")
                    .arg(bank.lastIndex() - last));
    }
    for (int c = 0; c < table.count(); ++c) {
        const ChapterRange range = table.rangeAt(c);
        const int chapter = c + 1;
        // The bound is clamped to the bank so a short bank, already reported, is not read past its
        // end.
        for (int i = range.first; i <= std::min(range.last, bank.lastIndex()); ++i) {
            const QString &line = bank.record(i);
            const QuestionRecord record(line);
            if (!layout.match(line).hasMatch()) {
                problem(fileName, fileLine(i),
                        QStringLiteral("la riga non segue lo schema \"CCSSS NN FFF V\": codice, numero, figura e "
                                       "risposta V o F nelle loro colonne"));
                // A line of the wrong shape gets this one problem and none of the checks below.
                continue;
            }
            // The expected code is printed zero-padded to two digits, e.g. chapter 2 with offset 0
            // as 02.
            if (record.chapterCode() != chapter + codeOffset) {
                problem(fileName, fileLine(i),
                        QStringLiteral("il codice di capitolo %1 non è quello del capitolo %2 (%3), in cui la riga "
                                       "si trova (affermazioni %4-%5)")
                            .arg(record.chapterCodeText())
                            .arg(chapter)
                            .arg(chapter + codeOffset, 2, 10, QLatin1Char('0'))
                            .arg(range.first)
                            .arg(range.last));
            }
            // The first question text is the Italian one; when there is none, value(0) gives an
            // empty string, reported the same as blank text.
            if (record.questionTexts().value(0).trimmed().isEmpty())
                problem(fileName, fileLine(i), QStringLiteral("l'affermazione non ha il testo italiano"));
        }
    }
}

void InstallationCheck::checkPaperSupply(const Category &category)
{
    const QString &fileName = category.bankFile;
    const QuestionBank &bank = category.bank;
    const ChapterTable &table = category.chapters;
    // needed is how many slots of the paper kind name this chapter: a slot list holding chapter 4
    // three times needs three blocks from chapter 4.
    const QVector<int> &slotList = slotChapters(category.id == CategoryId::AB ? PaperKind::AB : PaperKind::AM);
    for (int c = 0; c < table.count(); ++c) {
        const int chapter = c + 1;
        const int needed = int(slotList.count(chapter));
        const ChapterRange range = table.rangeAt(c);
        QMap<QString, QList<int>> figuresOfBlock;
        for (int i = range.first; i <= std::min(range.last, bank.lastIndex()); ++i) {
            const QuestionRecord record(bank.record(i));
            // Statements are grouped by blockKey with each figure number listed once per block,
            // the shape distinctBlockSupply expects.
            QList<int> &figures = figuresOfBlock[record.blockKey()];
            if (!figures.contains(record.figureNumber()))
                figures << record.figureNumber();
        }
        const int supply = distinctBlockSupply(figuresOfBlock.values());
        if (supply < needed) {
            // Reported at the file line of the chapter's first statement.
            problem(fileName, fileLine(range.first),
                    QStringLiteral("il capitolo %1 (affermazioni %2-%3) dà solo %4 affermazioni con domande e "
                                   "figure diverse, ma una prova ne prende %5")
                        .arg(chapter)
                        .arg(range.first)
                        .arg(range.last)
                        .arg(supply)
                        .arg(needed));
        }
    }
}

void InstallationCheck::checkRevisedGroups(const Category &category)
{
    const QuestionBank &bank = category.bank;
    // For each group, the distinct question codes among records marked R whose block is in the
    // group are counted; repeats of one code count once, and fewer than 3 is a problem.
    for (int group = 1; group <= kRevisedGroups; ++group) {
        const QSet<QString> keys(revisedGroupKeys(group).begin(), revisedGroupKeys(group).end());
        QSet<QString> codes;
        for (int i = 1; i <= bank.lastIndex(); ++i) {
            const QuestionRecord record(bank.record(i));
            if (record.questionMark() == QLatin1Char('R') && keys.contains(record.blockKey()))
                codes.insert(record.questionCode());
        }
        if (codes.size() < 3) {
            problem(category.bankFile, QStringLiteral("il gruppo %1 della prova di revisione ha %2 affermazioni \"R\" con "
                                            "codici diversi, ne servono almeno 3")
                                 .arg(group)
                                 .arg(codes.size()));
        }
    }
}

void InstallationCheck::noteFigures(const Category &category)
{
    const QuestionBank &bank = category.bank;
    const QString &fileName = category.bankFile;
    // Indices start at 1. Only the first use of a figure is kept, and AB is noted before AM, so
    // when both banks load, a shared figure is attributed to its AB line.
    for (int i = 1; i <= bank.lastIndex(); ++i) {
        const int figure = QuestionRecord(bank.record(i)).figureNumber();
        if (figure > 0 && !m_figures.contains(figure))
            m_figures.insert(figure, {fileName, fileLine(i)});
    }
}

// A custom topic list is optional; when present, every topic must name blocks of the bank.
void InstallationCheck::checkTopicList(const Category &category)
{
    const QString path = QDir(m_folder).filePath(category.topicListFile);
    if (!QFileInfo::exists(path))
        return;
    TopicList list;
    QString error;
    if (!TopicList::read(path, category.bank, category.topicCapacity(), &list, &error)) {
        problem(category.topicListFile, error);
        return;
    }
    for (const FileProblem &p : list.problems())
        m_problems << p.describe(category.topicListFile);
}

void InstallationCheck::checkFigures()
{
    // Crossing-table figures get an empty FigureUse unless a bank already named them; the empty
    // file later selects the message naming the crossing exercise.
    for (int figure : CrossingTable::figures()) {
        if (!m_figures.contains(figure))
            m_figures.insert(figure, {});
    }
    const QString archive = QDir(m_folder).filePath(kArchive);
    // Without the archive no figure can be read, so a single problem stands in place of one per
    // figure.
    if (!QFile::exists(archive)) {
        problem(kArchive, QStringLiteral("l'archivio delle figure manca"));
        return;
    }
    QList<int> numbers = m_figures.keys();
    // Sorting makes the problems come out by ascending figure number, whatever the hash order.
    std::sort(numbers.begin(), numbers.end());
    for (int figure : numbers) {
        const FigureUse use = m_figures.value(figure);
        const QString namedBy = use.file.isEmpty()
                                    ? QStringLiteral("nominata dall'esercizio sugli incroci")
                                    : QStringLiteral("nominata da %1, riga %2").arg(use.file).arg(use.line);
        const QByteArray bytes = LoadFigureBytesFromArchive(archive, figure);
        // Missing or unreadable bytes and bytes that give no image are reported with different
        // reasons.
        if (isEmptyPicture(bytes)) {
            problem(kArchive, QStringLiteral("la figura %1 (%2) non c'è o non si può leggere").arg(figure).arg(namedBy));
        } else if (PictureFromBytes(bytes).isNull()) {
            problem(kArchive, QStringLiteral("la figura %1 (%2) non è un'immagine leggibile").arg(figure).arg(namedBy));
        }
    }
}

void InstallationCheck::checkSpeedLimits()
{
    SpeedLimitFile file;
    QString error;
    // A file that cannot be read gives its one error; otherwise every problem recorded while
    // reading is reported under the file's name.
    if (!SpeedLimitFile::read(QDir(m_folder).filePath(kSpeedLimits), &file, &error)) {
        problem(kSpeedLimits, error);
        return;
    }
    for (const FileProblem &p : file.problems())
        m_problems << p.describe(kSpeedLimits);
}

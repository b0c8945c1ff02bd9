/*
 * Builds, from a loaded category, the links between bank indices, question codes and 0-based
 * chapters, and the slot groups of each paper. The constructor walks each chapter's range once to
 * fill those maps, then picks the papers: AM alone, or AB and the revised AB. AB groups count how
 * many slots name each chapter. Revised groups weigh each group's "R" statements by chapter, and
 * fall back to the chapters that the group's keys name. groups() returns the stored vectors by
 * reference.
 */
#include "results/ExamBlueprint.h"

#include "core/QuestionRecord.h"

#include <QMap>
#include <algorithm>

namespace {

// One group per chapter that the paper draws from, with as many slots as it draws.
QVector<SlotGroup> chapterGroups(PaperKind kind, int chapterCount)
{
    // slotChapters lists one 1-based chapter per slot, so counting repeats gives the slots per
    // chapter; e.g. {3, 3, 5} gives 3→2 and 5→1, in chapter order.
    QMap<int, int> slotsOf;
    for (int chapter : slotChapters(kind))
        ++slotsOf[chapter];
    QVector<SlotGroup> groups;
    for (auto it = slotsOf.cbegin(); it != slotsOf.cend(); ++it) {
        // A slot chapter outside the category's chapters is dropped, and so are its slots.
        if (it.key() >= 1 && it.key() <= chapterCount)
            groups.append({it.value(), {{it.key() - 1, 1.0}}});
    }
    return groups;
}

// Each share is the chapter's count over the total; e.g. counts {2: 3, 4: 1} give 0.75 and 0.25.
// It is only called with non-empty counts, so the total is positive.
SlotGroup shares(int slotCount, const QMap<int, int> &counts)
{
    SlotGroup group{slotCount, {}};
    int total = 0;
    for (int n : counts)
        total += n;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        group.chapters.append({it.key(), double(it.value()) / total});
    return group;
}

} // namespace

ExamBlueprint::ExamBlueprint(const Category &category)
    : m_category(category.shortName), m_chapterStatements(category.chapters.count())
{
    const QuestionBank &bank = category.bank;
    // Index 0 never gets a code because ranges start at 1, and a lastIndex below 0 gives empty
    // vectors.
    m_codes.resize(std::max(bank.lastIndex() + 1, 0));
    m_chapterAt.fill(-1, m_codes.size());
    for (int c = 0; c < category.chapters.count(); ++c) {
        const ChapterRange range = category.chapters.rangeAt(c);
        // Ranges are clipped to 1..lastIndex. If the same code appears twice, insert keeps the
        // later index.
        for (int i = std::max(range.first, 1); i <= std::min(range.last, bank.lastIndex()); ++i) {
            const QString code = QuestionRecord(bank.record(i)).questionCode();
            m_codes[i] = code;
            m_chapterAt[i] = c;
            m_chapterStatements[c].append(i);
            m_indexOfCode.insert(code, i);
        }
    }

    if (category.id == CategoryId::AM) {
        m_papers = {PaperKind::AM};
        m_groups.insert(int(PaperKind::AM), chapterGroups(PaperKind::AM, chapterCount()));
        return;
    }
    m_papers = {PaperKind::AB, PaperKind::RevisedAB};
    m_groups.insert(int(PaperKind::AB), chapterGroups(PaperKind::AB, chapterCount()));

    // A revised-exam group's slot draws one of the group's "R" statements at random, so
    // its error rate is the mean of their chapters' rates. A bank without any of a
    // group's statements still names the group's chapters by its keys.
    QHash<QString, int> groupOfKey;
    for (int g = 1; g <= kRevisedGroups; ++g) {
        for (const QString &key : revisedGroupKeys(g))
            groupOfKey.insert(key, g);
    }
    QVector<QMap<int, int>> counts(kRevisedGroups + 1);
    for (int i = 1; i < m_codes.size(); ++i) {
        const QuestionRecord record(bank.record(i));
        // value() gives 0 for a key of no group, and the test below skips 0.
        const int g = groupOfKey.value(record.blockKey());
        if (g > 0 && m_chapterAt.at(i) >= 0 && record.questionMark() == QLatin1Char('R'))
            ++counts[g][m_chapterAt.at(i)];
    }
    const QVector<int> &groupOfSlot = slotChapters(PaperKind::RevisedAB);
    QVector<SlotGroup> revised;
    for (int g = 1; g <= kRevisedGroups; ++g) {
        if (counts.at(g).isEmpty()) {
            for (const QString &key : revisedGroupKeys(g)) {
                // The key's first two digits, less the category's offset and 1, give the 0-based
                // chapter; e.g. "07" with offset 2 gives 4.
                const int chapter = key.left(2).toInt() - category.chapterCodeOffset - 1;
                if (chapter >= 0 && chapter < chapterCount())
                    ++counts[g][chapter];
            }
        }
        // A group with neither statements nor a usable key gets no SlotGroup. Its slot count is
        // how many revised slots name g.
        if (!counts.at(g).isEmpty())
            revised.append(shares(int(std::count(groupOfSlot.begin(), groupOfSlot.end(), g)), counts.at(g)));
    }
    m_groups.insert(int(PaperKind::RevisedAB), revised);
}

const QVector<SlotGroup> &ExamBlueprint::groups(PaperKind kind) const
{
    // A paper the category lacks gets this empty static vector, so the returned reference stays
    // valid.
    static const QVector<SlotGroup> none;
    const auto it = m_groups.constFind(int(kind));
    return it == m_groups.cend() ? none : *it;
}

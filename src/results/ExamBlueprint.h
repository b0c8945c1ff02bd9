#pragma once

#include "core/Category.h"
#include "core/PaperKind.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <utility>

// Slots of a paper that share one error rate: the slots of one chapter, or those of a
// revised-exam group, whose rate is the mean over the group's statements of their
// chapters' rates.
struct SlotGroup
{
    int slotCount = 0;
    // 0-based chapter and its share of the group's statements; the shares add up to 1.
    QVector<std::pair<int, double>> chapters;
};

// What the pass estimate and the study plan need of a category's bank: the chapter of
// each statement, by QuestionCode, and how each of the category's papers draws its
// slots from the chapters.
class ExamBlueprint
{
public:
    // The category's bank must be loaded.
    explicit ExamBlueprint(const Category &category);

    const QString &category() const { return m_category; }
    int chapterCount() const { return int(m_chapterStatements.size()); }
    // AB, then the revised AB paper; or AM.
    const QVector<PaperKind> &papers() const { return m_papers; }
    // The paper the category's exam button draws: AB or AM.
    PaperKind mainPaper() const { return m_papers.first(); }
    const QVector<SlotGroup> &groups(PaperKind kind) const;

    // The bank index of a statement of a chapter; -1 for a code that no chapter holds.
    int indexOf(const QString &questionCode) const { return m_indexOfCode.value(questionCode, -1); }
    // The 0-based chapter of a bank index from indexOf().
    int chapterAt(int bankIndex) const { return m_chapterAt.at(bankIndex); }
    // The 0-based chapter of a statement; -1 for a code the bank does not hold.
    int chapterOf(const QString &questionCode) const
    {
        const int index = indexOf(questionCode);
        return index < 0 ? -1 : chapterAt(index);
    }
    int lastIndex() const { return int(m_codes.size()) - 1; }
    // The bank indices of a chapter's statements, in bank order.
    const QVector<int> &statements(int chapter) const { return m_chapterStatements.at(chapter); }
    const QString &codeAt(int bankIndex) const { return m_codes.at(bankIndex); }

private:
    QString m_category;
    QVector<PaperKind> m_papers;
    QHash<int, QVector<SlotGroup>> m_groups; // by PaperKind
    QHash<QString, int> m_indexOfCode;
    QVector<int> m_chapterAt; // by bank index, -1 outside the chapters
    QVector<QVector<int>> m_chapterStatements;
    QVector<QString> m_codes; // by bank index
};

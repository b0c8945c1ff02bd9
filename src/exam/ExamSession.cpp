/*
 * Holds an exam in progress. The constructor and replace() keep the paper and answers at
 * kPaperSlots entries, navigation works from the slot on show, and the clock reads the category's
 * limit through Countdown.
 */
#include "exam/ExamSession.h"

#include "core/Category.h"
#include "exam/Countdown.h"

#include <algorithm>

ExamSession::ExamSession(const Category &category, PaperKind kind, QVector<qint16> paper)
    : m_category(&category), m_kind(kind), m_paper(std::move(paper)), m_answers(kPaperSlots, QLatin1Char(' '))
{
    m_paper.resize(kPaperSlots);
}

QString ExamSession::record(int slot) const
{
    return m_category->bank.recordOrEmpty(m_paper.value(slot));
}

void ExamSession::setAnswer(int slot, QChar answer)
{
    if (slot >= 0 && slot < kPaperSlots)
        m_answers[slot] = answer;
}

void ExamSession::replace(QVector<qint16> paper, QString answers)
{
    m_paper = std::move(paper);
    m_paper.resize(kPaperSlots);
    // Padded with spaces or cut to kPaperSlots, so "VF" becomes "VF" followed by spaces.
    m_answers = answers.leftJustified(kPaperSlots, QLatin1Char(' '), true);
}

int ExamSession::slotAfter(Move move) const
{
    if (m_currentSlot < 0)
        return -1;
    switch (move) {
    case Move::Previous:
        return m_currentSlot > 0 ? m_currentSlot - 1 : -1;
    case Move::Next:
        return m_currentSlot < kPaperSlots - 1 ? m_currentSlot + 1 : -1;
    case Move::First:
        return 0;
    case Move::Last:
        return kPaperSlots - 1;
    }
    return -1;
}

int ExamSession::slotOfPage(int page) const
{
    // With slot 12 on show (page 1), page 2 gives 20 and page 1 gives -1. Before anything is shown
    // pageOf is -1, so every page gives its first slot.
    return pageOf(m_currentSlot) != page ? page * kSlotsPerPage : -1;
}

int ExamSession::limitSeconds() const
{
    return m_category->examSeconds;
}

int ExamSession::secondsLeft(const QDateTime &now) const
{
    return m_start.isValid() ? Countdown::remainingSeconds(m_start, now, limitSeconds()) : 0;
}

int ExamSession::secondsUsed(const QDateTime &now) const
{
    // A time-out (-1 left) counts as 0 left, so a stopped clock or a time-out both give the whole
    // limit.
    return limitSeconds() - std::max(0, secondsLeft(now));
}

QString ExamSession::timeText(const QDateTime &now) const
{
    if (!m_savedTimeText.isEmpty())
        return m_savedTimeText;
    return Countdown::text(secondsLeft(now));
}

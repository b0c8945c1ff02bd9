/*
 * Scrolls the review's four rows and runs the correction. The correction stops the session's
 * clock, marks the answers, puts errors first when there are any, and can then describe the exam
 * for the history when it was sat just now.
 */
#include "exam/ReviewState.h"

#include "core/Category.h"
#include "core/QuestionRecord.h"
#include "exam/ExamSession.h"

#include <algorithm>

bool ReviewState::scroll(int delta)
{
    const int top = m_topRow + delta;
    // A move past either end is refused whole: top 25 with delta 2 gives 27, past 26, so nothing
    // moves.
    if (top < 0 || top > kLastTopRow)
        return false;
    m_topRow = top;
    return true;
}

bool ReviewState::scrollPage(int pages)
{
    // Clamped instead: top 24 moved a page down gives 28, clamped to 26, a move of two.
    const int top = std::clamp(m_topRow + pages * kRows, 0, kLastTopRow);
    if (top == m_topRow)
        return false;
    m_topRow = top;
    return true;
}

void ReviewState::correct(const QDateTime &now)
{
    // A sheet carries a time text once corrected: one that has none was sat just now.
    m_satNow = m_session.savedTimeText().isEmpty();
    m_correctedAt = now;
    // The used seconds and the time text are read while the clock still runs, since a stopped
    // clock reports the whole time used and 00 : 00 left.
    m_secondsUsed = m_session.secondsUsed(now);
    const QString timeLeft = m_session.timeText(now);
    m_session.stopClock();
    m_session.setSavedTimeText(timeLeft);

    m_correction = correctExam(m_session.paper(), m_session.category().bank, m_session.answers());
    QVector<qint16> paper = m_session.paper();
    // With no errors the paper keeps its order and the top row stays where it was.
    if (m_correction.errors > 0) {
        putErrorsFirst(paper, m_correction.answers, m_correction.marks);
        m_topRow = 0;
    }
    m_session.replace(paper, m_correction.answers);
    m_corrected = true;
    m_result = ReviewResult::examOver();
}

QChar ReviewState::mark(int slot) const
{
    return m_corrected && slot >= 0 && slot < m_correction.marks.size() ? m_correction.marks.at(slot) : QChar();
}

std::optional<CorrectedExam> ReviewState::newlyCorrectedExam() const
{
    if (!m_corrected || !m_satNow)
        return std::nullopt;
    CorrectedExam exam;
    exam.when = m_correctedAt;
    exam.category = m_session.category().shortName;
    exam.kind = m_session.kind();
    exam.secondsUsed = m_secondsUsed;
    exam.errors = m_correction.errors;
    exam.passed = m_correction.passed();
    for (int slot = 0; slot < kPaperSlots; ++slot) {
        const QChar mark = this->mark(slot);
        // The correction filled unanswered slots with the right answer; the history
        // keeps what the candidate gave.
        const QChar answer = mark == QLatin1Char('B') ? QLatin1Char(' ') : m_session.answer(slot);
        exam.statements.append({QuestionRecord(m_session.record(slot)).questionCode(), answer, mark});
    }
    return exam;
}

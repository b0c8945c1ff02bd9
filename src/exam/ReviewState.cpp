#include "exam/ReviewState.h"

#include "core/Category.h"
#include "exam/ExamSession.h"

bool ReviewState::scroll(int delta)
{
    const int top = m_topRow + delta;
    if (top < 0 || top > kLastTopRow)
        return false;
    m_topRow = top;
    return true;
}

void ReviewState::correct(const QDateTime &now)
{
    const QString timeLeft = m_session.timeText(now);
    m_session.stopClock();
    m_session.setSavedTimeText(timeLeft);

    m_correction = correctExam(m_session.paper(), m_session.category().bank, m_session.answers());
    QVector<qint16> paper = m_session.paper();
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

#pragma once

#include "core/ResultsRecorder.h"
#include "exam/Correction.h"

#include <QDateTime>
#include <QString>
#include <optional>

class ExamSession;

// What the review screen returns to the exam screen.
struct ReviewResult
{
    enum class Kind { ShowSlot, Back, ExamOver };
    Kind kind = Kind::Back;
    int slot = -1; // ShowSlot: the slot to show

    static ReviewResult showSlot(int slot) { return {Kind::ShowSlot, slot}; }
    static ReviewResult back() { return {Kind::Back, -1}; }
    static ReviewResult examOver() { return {Kind::ExamOver, -1}; }
};

// The review of an exam: four rows of the paper from a top row, and after the
// correction the marks ("V" right, "R" wrong, "B" unanswered per slot), the errors and
// the verdict. The paper and the answers stay in the session; the correction reorders
// them with the errors first.
class ReviewState
{
public:
    static constexpr int kRows = 4;
    static constexpr int kLastTopRow = 26;

    explicit ReviewState(ExamSession &session) : m_session(session) {}

    ExamSession &session() { return m_session; }
    const ExamSession &session() const { return m_session; }

    // The slot shown in row 0 (0-26).
    int topRow() const { return m_topRow; }
    // Moves the rows by delta within 0-26; false when that would leave the range.
    bool scroll(int delta);
    // Moves the rows by up to a page of four, stopping at either end; false when they
    // are there already.
    bool scrollPage(int pages);

    // Corrects the session's answers: marks every slot, fills every unanswered slot
    // with its right answer and, when there are errors, puts them first and shows them
    // from the top. The clock stops for good at the time it shows at now (the exam is
    // over), and a saved sheet keeps that time text. May run again on a reopened sheet.
    void correct(const QDateTime &now);
    bool corrected() const { return m_corrected; }
    // The correction's marks (in the reordered paper's order), errors and verdict.
    const Correction &correction() const { return m_correction; }
    // The mark of a slot after the correction; a null character before it.
    QChar mark(int slot) const;
    // What the results history keeps of the exam the last correction closed; nothing
    // when that correction was of a reopened sheet or ran again on a corrected one
    // (the exam was recorded when it was sat).
    std::optional<CorrectedExam> newlyCorrectedExam() const;

    ReviewResult result() const { return m_result; }
    void setResult(ReviewResult result) { m_result = result; }

private:
    ExamSession &m_session;
    int m_topRow = 0;
    bool m_corrected = false;
    Correction m_correction;
    bool m_satNow = false;
    QDateTime m_correctedAt;
    int m_secondsUsed = 0;
    ReviewResult m_result;
};

#pragma once

#include "exam/ExamDraw.h"

#include <QDateTime>
#include <QString>
#include <QVector>

struct Category;

// An exam in progress: the paper, the candidate's answers, the statement on show and
// the clock. The exam screens draw it and change it; saving, printing and tests read it.
class ExamSession
{
public:
    ExamSession(const Category &category, PaperKind kind, QVector<qint16> paper);

    const Category &category() const { return *m_category; }
    PaperKind kind() const { return m_kind; }
    // The bank indices of slots 0-29, in the order shown.
    const QVector<qint16> &paper() const { return m_paper; }
    // The record of a slot; empty when the slot's index is not a statement of the bank.
    QString record(int slot) const;

    // "V", "F" or a space per slot: the answer string the review screen is given.
    const QString &answers() const { return m_answers; }
    QChar answer(int slot) const { return m_answers.at(slot); }
    bool answered(int slot) const { return m_answers.at(slot) != QLatin1Char(' '); }
    // Records "V" or "F" for a slot; the last answer given counts.
    void setAnswer(int slot, QChar answer);
    // Puts a reordered or reopened paper and its answers in place of the current ones.
    void replace(QVector<qint16> paper, QString answers);

    // The slot on show, -1 before the first statement is shown.
    int currentSlot() const { return m_currentSlot; }
    void setCurrentSlot(int slot) { m_currentSlot = slot; }

    // Where the candidate can go from the slot on show. The slots shown ten to a page,
    // three pages.
    enum class Move { Previous, Next, First, Last };
    static constexpr int kSlotsPerPage = 10;
    // The page of a slot; -1 for none.
    static int pageOf(int slot) { return slot < 0 ? -1 : slot / kSlotsPerPage; }
    // The slot a move leads to; -1 where there is none: before the first statement, and
    // after the last (where "next" opens the review instead).
    int slotAfter(Move move) const;
    // The first slot of a page, when the page is not the one on show; -1 when it is.
    int slotOfPage(int page) const;

    // The clock: started when the first statement is shown, stopped for good on a
    // time-out and when a saved sheet is reopened.
    void start(const QDateTime &now) { m_start = now; }
    void stopClock() { m_start = QDateTime(); }
    bool clockRunning() const { return m_start.isValid(); }
    int limitSeconds() const;
    // Seconds left at now; -1 once the time is over, 0 when the clock is stopped.
    int secondsLeft(const QDateTime &now) const;
    bool timedOut(const QDateTime &now) const { return secondsLeft(now) < 0; }
    // Seconds of the allowed time used by now: the whole time once the clock stopped.
    int secondsUsed(const QDateTime &now) const;

    // A time text saved with a reopened sheet, shown instead of the clock.
    void setSavedTimeText(const QString &text) { m_savedTimeText = text; }
    const QString &savedTimeText() const { return m_savedTimeText; }
    // What the clock shows at now: the saved time text when there is one, otherwise the
    // time left as "mm : ss" (00 : 00 when over or stopped).
    QString timeText(const QDateTime &now) const;

private:
    const Category *m_category;
    PaperKind m_kind;
    QVector<qint16> m_paper;
    QString m_answers;
    int m_currentSlot = -1;
    QDateTime m_start;
    QString m_savedTimeText;
};

#pragma once

#include "core/ResultsRecorder.h"
#include "results/SqliteResultsStore.h"

#include <QString>

// The program's results history: the ResultsRecorder that the screens feed, over a
// SqliteResultsStore at one path.
//
// On a driving school's classroom computer (the "Autoscuola" switch, read afresh each
// time) nothing is recorded and the history is not offered; at home it is on. The
// store opens at the first need and stays open. When it cannot be used (it cannot be
// opened, is damaged, is locked, fails while writing), the program goes on without
// it for the rest of the run, and notice() gives one Italian message for the user,
// once. A file of a newer version, or one the user may only read, is offered for
// reading, never written, and the notice says so when the history first opens.
class HistoryRecorder : public ResultsRecorder
{
public:
    explicit HistoryRecorder(const QString &path);

    // Whether the history is offered now: not a classroom, and the store readable.
    // Opens the store the first time it is asked at home.
    bool available();
    // Whether the history has been given up for the rest of the run. Until the store is
    // first opened, false: the history is expected to open.
    bool givenUp() const { return m_givenUp; }
    // The open store to read, when available(); nullptr otherwise.
    const ResultsStore *store();

    // The message about a problem with the history, once: empty afterwards and when
    // there is none.
    QString takeNotice();

    void recordExam(const CorrectedExam &exam) override;
    void recordPracticeAnswer(const PracticeAnswer &answer) override;

private:
    bool writable();
    void giveUp();

    SqliteResultsStore m_store;
    bool m_tried = false;
    bool m_givenUp = false;
    QString m_notice;
};

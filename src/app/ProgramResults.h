#pragma once

#include "core/ResultsRecorder.h"
#include "results/HistoryRecorder.h"

#include <QString>
#include <memory>

class Classroom;
class Clock;

// Where the program's results go, by where it runs:
// - at home ("Autoscuola" off): the results history, the SQLite file (HistoryRecorder);
// - in a school's classroom ("Autoscuola" on and libpq's service file defining the
//   school's service): the school's server, for the candidate signed in (Classroom);
// - "Autoscuola" on without the service: nowhere, as on any classroom PC before.
// The place is worked out again by refresh(), which the menu calls whenever it is back
// on screen (the settings form may have changed the switch).
class ProgramResults : public ResultsRecorder
{
public:
    enum class Place { Home, Classroom, Nowhere };

    ProgramResults(const Clock &clock, QString historyPath, QString outboxPath, QString service);
    ~ProgramResults() override;

    Place refresh();
    Place place() const { return m_place; }

    HistoryRecorder &home() { return m_home; }
    // The classroom, once school mode was on in this run; nullptr before.
    Classroom *classroom() { return m_classroom.get(); }

    // A problem of the place in use, for the user, once; empty otherwise.
    QString takeNotice();

    void recordExam(const CorrectedExam &exam) override;
    void recordPracticeAnswer(const PracticeAnswer &answer) override;
    std::optional<ExamCandidate> examCandidate() const override;

private:
    ResultsRecorder *recorder();

    const Clock &m_clock;
    HistoryRecorder m_home;
    QString m_outboxPath;
    QString m_service;
    std::unique_ptr<Classroom> m_classroom;
    Place m_place = Place::Home;
};

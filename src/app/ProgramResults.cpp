/*
 * Sends exams and practice answers to whichever recorder the last refresh() chose: the home
 * history, the school's classroom, or none. Call refresh() before recording, since the place
 * starts as Home. The classroom is made and started once, on the first refresh that finds school
 * mode with its service, and is then kept for the run.
 */
#include "app/ProgramResults.h"

#include "core/Settings.h"
#include "classroom/Classroom.h"
#include "classroom/ServerConnection.h"

ProgramResults::ProgramResults(const Clock &clock, QString historyPath, QString outboxPath, QString service)
    : m_clock(clock), m_home(historyPath), m_outboxPath(std::move(outboxPath)), m_service(std::move(service))
{
}

ProgramResults::~ProgramResults() = default;

ProgramResults::Place ProgramResults::refresh()
{
    if (!Settings::read().drivingSchool()) {
        m_place = Place::Home;
    } else if (ServerConnection::serviceFile(m_service).isEmpty()) {
        m_place = Place::Nowhere;
    } else {
        m_place = Place::Classroom;
        if (!m_classroom) {
            m_classroom = std::make_unique<Classroom>(m_clock, m_outboxPath, m_service);
            m_classroom->start();
        }
    }
    // Leaving the classroom for home or nowhere signs the candidate out but keeps the object, so a
    // later refresh back to Classroom reuses it without starting it again.
    if (m_place != Place::Classroom && m_classroom)
        m_classroom->signOut();
    return m_place;
}

QString ProgramResults::takeNotice()
{
    switch (m_place) {
    case Place::Home:
        return m_home.takeNotice();
    case Place::Classroom:
        return m_classroom->takeNotice();
    case Place::Nowhere:
        break;
    }
    return QString();
}

ResultsRecorder *ProgramResults::recorder()
{
    switch (m_place) {
    case Place::Home:
        return &m_home;
    case Place::Classroom:
        return m_classroom.get();
    case Place::Nowhere:
        break;
    }
    // With Place::Nowhere the two record calls below do nothing.
    return nullptr;
}

void ProgramResults::recordExam(const CorrectedExam &exam)
{
    if (ResultsRecorder *r = recorder())
        r->recordExam(exam);
}

void ProgramResults::recordPracticeAnswer(const PracticeAnswer &answer)
{
    if (ResultsRecorder *r = recorder())
        r->recordPracticeAnswer(answer);
}

std::optional<ExamCandidate> ProgramResults::examCandidate() const
{
    return m_place == Place::Classroom ? m_classroom->examCandidate() : std::nullopt;
}

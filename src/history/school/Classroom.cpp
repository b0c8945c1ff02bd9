/*
 * Tracks the candidate signed in at a classroom PC and routes their exams and practice answers
 * into a local outbox, which a Delivery object sends on to the school server. signIn returns
 * Failed with the outbox's message until start has succeeded. signIn asks the server first. When
 * the server cannot be opened, signIn falls back to the candidates the outbox remembers from
 * earlier online sign-ins. The waiting count and the server problem are mirrored from the outbox
 * and the delivery and re-emitted as this object's signals.
 */
#include "history/school/Classroom.h"

#include "history/school/ServerConnection.h"
#include "platform/Clock.h"

Classroom::Classroom(const Clock &clock, QString outboxPath, QString service, QObject *parent)
    : QObject(parent), m_clock(clock), m_service(service), m_outbox(outboxPath), m_delivery(outboxPath, std::move(service))
{
    connect(&m_delivery, &Delivery::waitingChanged, this, &Classroom::setWaiting);
    connect(&m_delivery, &Delivery::serverProblemChanged, this, [this](const QString &problem) {
        m_serverProblem = problem;
        emit serverProblemChanged(problem);
    });
}

Classroom::~Classroom()
{
    // Destruction signs out, which emits candidateChanged once more if someone was still signed
    // in.
    signOut();
}

bool Classroom::start()
{
    // Calling start again after it has succeeded changes nothing.
    if (m_outbox.isOpen())
        return true;
    if (!m_outbox.open()) {
        // The notice waits for takeNotice. The delivery is not started after a failed open.
        m_notice = m_outbox.problemMessage() + QStringLiteral(" In quest'aula per ora non si può accedere.");
        return false;
    }
    setWaiting(m_outbox.waitingCount());
    m_delivery.start();
    return true;
}

Candidates::SignIn Classroom::signIn(const QString &code, const QString &pin)
{
    // Any earlier candidate is signed out first, so a refused attempt leaves nobody signed in.
    signOut();
    Candidates::SignIn result;
    if (!isStarted()) {
        result.message = m_outbox.problemMessage();
        return result;
    }
    // A blank code or a malformed PIN is refused here, without contacting the server.
    if (code.isEmpty() || !Candidates::pinProblem(pin).isEmpty()) {
        result.outcome = Candidates::SignIn::Outcome::Refused;
        result.message = code.isEmpty() ? QStringLiteral("Scrivi il tuo codice.") : Candidates::pinProblem(pin);
        return result;
    }
    // The time is read once, so the remembered sign-in and the idle clock share the same moment.
    const QDateTime now = m_clock.now();
    ServerConnection server(m_service);
    if (server.open()) {
        result = Candidates::signIn(server.db(), code, pin);
        if (result.outcome == Candidates::SignIn::Outcome::SignedIn) {
            // Remembering the candidate together with the PIN is what lets knownCandidate admit
            // them later while the server is out of reach.
            m_outbox.rememberCandidate(result.candidate, pin, now);
            // Exams of this candidate still waiting here are not on the server yet.
            result.candidate.examsTaken += m_outbox.examsOf(result.candidate.id);
        }
    } else if (const std::optional<Candidate> known = m_outbox.knownCandidate(code, pin)) {
        // Offline sign-in uses the remembered candidate as stored. m_offline stays set until
        // sign-out or a later failed attempt.
        result.outcome = Candidates::SignIn::Outcome::SignedIn;
        result.candidate = *known;
        m_offline = true;
    } else {
        result.message = server.problem()
                         + QStringLiteral("\n\nSenza il server può accedere solo chi ha già avuto accesso da questo PC.");
    }
    if (result.outcome != Candidates::SignIn::Outcome::SignedIn) {
        m_offline = false;
        return result;
    }
    m_candidate = result.candidate;
    m_pin = pin;
    // This session's exam count restarts at zero, and examCandidate adds it to the examsTaken
    // figure obtained at sign-in.
    m_examsRecorded = 0;
    m_lastActivity = now;
    emit candidateChanged();
    return result;
}

void Classroom::signOut()
{
    if (!m_candidate)
        return;
    m_candidate.reset();
    m_pin.clear();
    m_offline = false;
    emit candidateChanged();
}

void Classroom::noteActivity()
{
    m_lastActivity = m_clock.now();
}

bool Classroom::idleTooLong() const
{
    // Only counts while someone is signed in: kIdleSeconds or more since the last noteActivity or
    // the sign-in.
    return m_candidate && m_lastActivity.secsTo(m_clock.now()) >= kIdleSeconds;
}

int Classroom::countWaiting()
{
    setWaiting(m_outbox.waitingCount());
    return m_waiting;
}

QString Classroom::takeNotice()
{
    // Hands out the pending notice once and leaves it empty.
    return std::exchange(m_notice, QString());
}

QVector<OutboxRecord> Classroom::waitingOfCandidate()
{
    return m_candidate ? m_outbox.waitingFor(m_candidate->id) : QVector<OutboxRecord>();
}

void Classroom::recordExam(const CorrectedExam &exam)
{
    if (!m_candidate)
        return;
    const bool ok = m_outbox.addExam(m_candidate->id, exam);
    if (ok) {
        ++m_examsRecorded;
        emit examRecorded(exam);
    }
    // Runs on success and failure alike, so a failed record still produces its one notice.
    recorded(ok);
}

void Classroom::recordPracticeAnswer(const PracticeAnswer &answer)
{
    if (!m_candidate)
        return;
    const bool ok = m_outbox.addPracticeAnswer(m_candidate->id, answer);
    if (ok)
        emit practiceAnswerRecorded(answer);
    recorded(ok);
}

// A record that could not be kept is told once per run; the candidate goes on.
void Classroom::recorded(bool ok)
{
    // The flag latches on the first failure for the whole run. Later failures never set a notice
    // again, even after the first one has been taken.
    if (!ok) {
        if (!m_noticeGiven)
            m_notice = m_outbox.problemMessage();
        m_noticeGiven = true;
        return;
    }
    setWaiting(m_outbox.waitingCount());
    // After each kept record, the waiting count is refreshed and the delivery is asked to send
    // soon.
    m_delivery.deliverSoon();
}

void Classroom::setWaiting(int count)
{
    // The signal is emitted only on a real change of the count.
    if (count == m_waiting)
        return;
    m_waiting = count;
    emit waitingChanged(count);
}

std::optional<ExamCandidate> Classroom::examCandidate() const
{
    if (!m_candidate)
        return std::nullopt;
    // The exam about to start is numbered after those taken plus this session's. For example, 4
    // taken and 1 recorded gives exam 6. Outbox exams were already added at an online sign-in, so
    // they are not counted twice.
    return ExamCandidate{m_candidate->name, m_candidate->examsTaken + m_examsRecorded + 1};
}

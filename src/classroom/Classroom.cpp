/*
 * Holds the signed-in candidate's state and sends each result into the outbox, which Delivery
 * drains on its own thread. signIn asks the server first, and falls back to the verifier kept in
 * the outbox only when the connection cannot open. readHistory re-checks the PIN and hands the
 * fresh proof to waiting records. It then builds the snapshot while delivery is held back, so a
 * record sent meanwhile is not read both from the server and from the outbox, or from neither.
 * Later records reach that snapshot through a weak pointer for as long as the history screen holds
 * it.
 */
#include "classroom/Classroom.h"

#include "classroom/ServerConnection.h"
#include "classroom/ServerResultsStore.h"
#include "platform/Clock.h"

// m_service is declared before m_delivery, so it copies service before the move hands that string
// to Delivery.
Classroom::Classroom(const Clock &clock, QString outboxPath, QString service, QObject *parent)
    : QObject(parent), m_clock(clock), m_service(service), m_outbox(outboxPath), m_delivery(outboxPath, std::move(service))
{
    connect(&m_delivery, &Delivery::waitingChanged, this, &Classroom::setWaiting);
    // The last problem is cached so serverProblem() answers between signals.
    connect(&m_delivery, &Delivery::serverProblemChanged, this, [this](const QString &problem) {
        m_serverProblem = problem;
        emit serverProblemChanged(problem);
    });
}

Classroom::~Classroom()
{
    signOut();
}

bool Classroom::start()
{
    // A second start is a no-op that succeeds.
    if (m_outbox.isOpen())
        return true;
    if (!m_outbox.open()) {
        m_notice = m_outbox.problemMessage() + QStringLiteral(" In quest'aula per ora non si può accedere.");
        return false;
    }
    // A damaged outbox moved aside still counts as started. Its notice is handed out once through
    // takeNotice.
    if (!m_outbox.movedAsidePath().isEmpty()) {
        m_movedAside = m_outbox.movedAsidePath();
        m_notice = m_outbox.damageNotice();
    }
    // The first count is shown before the delivery thread starts reporting its own.
    setWaiting(m_outbox.waitingCount());
    m_delivery.start();
    return true;
}

Candidates::SignIn Classroom::signIn(const QString &code, const QString &pin)
{
    // Any previous candidate goes first, so a failed sign-in leaves nobody signed in.
    signOut();
    Candidates::SignIn result;
    if (!isStarted()) {
        result.message = m_outbox.problemMessage();
        return result;
    }
    // Code and PIN are checked here before any server round trip.
    if (code.isEmpty() || !Candidates::pinProblem(pin).isEmpty()) {
        result.outcome = Candidates::SignIn::Outcome::Refused;
        result.message = code.isEmpty() ? QStringLiteral("Scrivi il tuo codice.") : Candidates::pinProblem(pin);
        return result;
    }
    const QDateTime now = m_clock.now();
    ServerConnection server(m_service);
    if (server.open()) {
        result = Candidates::signIn(server.db(), code, pin);
        if (result.outcome == Candidates::SignIn::Outcome::SignedIn) {
            // Remembering the PIN's verifier here is what lets this candidate sign in later
            // without the server.
            m_outbox.rememberCandidate(result.candidate, pin, now);
            // What waits here without a proof goes with this session's.
            m_outbox.giveProof(result.candidate.id, result.proof);
            m_delivery.deliverSoon();
            // Exams of this candidate still waiting here are not on the server yet.
            result.candidate.examsTaken += m_outbox.examsOf(result.candidate.id);
        }
    } else {
        // Only reached when the connection cannot open. A refusal from a reachable server is never
        // retried here.
        result = m_outbox.signInHere(code, pin, now);
        m_offline = result.outcome == Candidates::SignIn::Outcome::SignedIn;
        // Offline, "refused" only means unknown on this PC, so it is reported as a failure with
        // the server's problem.
        if (result.outcome == Candidates::SignIn::Outcome::Refused) {
            result.outcome = Candidates::SignIn::Outcome::Failed;
            result.message = server.problem()
                             + QStringLiteral("\n\nSenza il server può accedere solo chi ha già avuto accesso da questo PC.");
        }
    }
    if (result.outcome != Candidates::SignIn::Outcome::SignedIn) {
        m_offline = false;
        return result;
    }
    m_candidate = result.candidate;
    m_pin = pin;
    m_proof = result.proof;
    // m_examsRecorded counts only this session's exams, on top of examsTaken.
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
    m_proof.clear();
    m_history.reset();
    m_offline = false;
    emit candidateChanged();
}

void Classroom::noteActivity()
{
    m_lastActivity = m_clock.now();
}

bool Classroom::idleTooLong() const
{
    // True only with a candidate signed in and at least kIdleSeconds (600) since the last
    // noteActivity or sign-in.
    return m_candidate && m_lastActivity.secsTo(m_clock.now()) >= kIdleSeconds;
}

int Classroom::countWaiting()
{
    setWaiting(m_outbox.waitingCount());
    return m_waiting;
}

QString Classroom::takeNotice()
{
    return std::exchange(m_notice, QString());
}

std::shared_ptr<ResultsSnapshot> Classroom::readHistory(QString *problem)
{
    if (!m_candidate)
        return nullptr;
    ServerConnection server(m_service);
    if (!server.open()) {
        *problem = QStringLiteral("Lo storico non si può mostrare ora. ") + server.problem();
        return nullptr;
    }
    // The PIN may have changed on the server since the candidate signed in.
    const Candidates::SignIn still = Candidates::signIn(server.db(), m_candidate->code, m_pin);
    if (still.outcome != Candidates::SignIn::Outcome::SignedIn) {
        *problem = QStringLiteral("Lo storico non si può mostrare ora. ") + still.message;
        return nullptr;
    }
    // A candidate signed in without the server has a proof for their results now.
    m_proof = still.proof;
    m_outbox.giveProof(m_candidate->id, m_proof);
    std::shared_ptr<ResultsSnapshot> snapshot;
    const ServerResultsStore store(server.db(), *m_candidate, m_pin);
    // The work runs even when the lock is not obtained within kStopWaitMs; it just runs without
    // holding delivery back.
    m_delivery.whileHeldBack(
        [&] {
            snapshot = std::make_shared<ResultsSnapshot>(store);
            for (const OutboxRecord &r : m_outbox.waitingFor(m_candidate->id)) {
                // Records still waiting here are added on top of what the server returned.
                if (r.exam)
                    snapshot->recordExam(*r.exam);
                else
                    snapshot->recordPracticeAnswer(r.answer);
            }
        },
        Delivery::kStopWaitMs);
    // The store's problem is checked only after the snapshot is built. On failure the snapshot is
    // dropped and m_history stays as it was.
    if (!store.problemMessage().isEmpty()) {
        *problem = QStringLiteral("Lo storico non si può mostrare ora. ") + store.problemMessage();
        return nullptr;
    }
    // Kept weakly, so the snapshot lives only as long as the history screen holds it.
    m_history = snapshot;
    return snapshot;
}

void Classroom::recordExam(const CorrectedExam &exam)
{
    if (!m_candidate)
        return;
    // Added with the current proof, which after an offline sign-in stays whatever signInHere
    // returned until a server sign-in or readHistory supplies one.
    const bool ok = m_outbox.addExam(m_candidate->id, m_proof, exam);
    if (ok) {
        // Only exams count toward the number of the next exam.
        ++m_examsRecorded;
        if (const std::shared_ptr<ResultsSnapshot> history = m_history.lock())
            history->recordExam(exam);
    }
    recorded(ok);
}

void Classroom::recordPracticeAnswer(const PracticeAnswer &answer)
{
    if (!m_candidate)
        return;
    const bool ok = m_outbox.addPracticeAnswer(m_candidate->id, m_proof, answer);
    if (ok) {
        if (const std::shared_ptr<ResultsSnapshot> history = m_history.lock())
            history->recordPracticeAnswer(answer);
    }
    recorded(ok);
}

// A record that could not be kept is told once per run; the candidate goes on.
void Classroom::recorded(bool ok)
{
    if (!ok) {
        // Only the first failure of the run sets the notice; m_noticeGiven is never cleared.
        if (!m_noticeGiven)
            m_notice = m_outbox.problemMessage();
        m_noticeGiven = true;
        return;
    }
    // A kept record is recounted and wakes the delivery thread.
    setWaiting(m_outbox.waitingCount());
    m_delivery.deliverSoon();
}

void Classroom::setWaiting(int count)
{
    // Emits only on a real change.
    if (count == m_waiting)
        return;
    m_waiting = count;
    emit waitingChanged(count);
}

std::optional<ExamCandidate> Classroom::examCandidate() const
{
    if (!m_candidate)
        return std::nullopt;
    // With 4 exams known at sign-in and 2 recorded since, the next exam is number 7.
    return ExamCandidate{m_candidate->name, m_candidate->examsTaken + m_examsRecorded + 1};
}

#pragma once

#include "core/ResultsRecorder.h"
#include "results/ResultsSnapshot.h"
#include "classroom/Candidates.h"
#include "classroom/Delivery.h"
#include "classroom/Outbox.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class Clock;

// A classroom PC in school mode: who is signed in, and their results on the way to the
// school's server. Nobody signed in: nothing is recorded. A result is committed to the
// PC's outbox and the delivery thread sends it on, so recording never waits for the
// server; what is still waiting when the program ends goes at its next start.
//
// Signing in asks the server (a few seconds at most when it does not answer), which
// opens a session: its token, held in memory and given to each result in the outbox,
// proves the candidate's PIN to the server. While it is out of reach, a candidate who
// signed in on this PC before signs in against the PIN's verifier kept here; those
// results wait without a proof until the candidate signs in with the server again (or
// opens the history with it), and the waiting notice says so.
class Classroom : public QObject, public ResultsRecorder
{
    Q_OBJECT
public:
    // The candidate is signed out after this long without input on the menu.
    static constexpr int kIdleSeconds = 600;
    // A screen that waited for the server (signing in, reading the history) drops what
    // was typed meanwhile with a pause this long, long enough for it all to arrive.
    static constexpr int kSettleMs = 100;

    Classroom(const Clock &clock, QString outboxPath, QString service, QObject *parent = nullptr);
    ~Classroom() override;

    // Opens the outbox and starts delivering what waits. False when the outbox cannot
    // be opened: nobody can sign in then, and takeNotice() says why.
    bool start();
    bool isStarted() const { return m_outbox.isOpen(); }

    Candidates::SignIn signIn(const QString &code, const QString &pin);
    void signOut();
    const std::optional<Candidate> &candidate() const { return m_candidate; }
    // Signed in against this PC's verifier, the server being out of reach.
    bool signedInOffline() const { return m_offline; }
    const QString &pin() const { return m_pin; }

    // The menu saw input; whether it has seen none for kIdleSeconds with a candidate
    // signed in.
    void noteActivity();
    bool idleTooLong() const;

    // The records waiting for the server, as last counted, and counted afresh.
    int waiting() const { return m_waiting; }
    int countWaiting();
    // Why the server has not taken them, in Italian; empty when it takes them.
    const QString &serverProblem() const { return m_serverProblem; }
    // A problem with the outbox for the user, once; empty afterwards.
    QString takeNotice();
    // Where a damaged outbox was moved when this classroom started; empty when none was.
    const QString &movedAsidePath() const { return m_movedAside; }

    // The signed-in candidate's results as the history screen shows them: the
    // server's, asked now (a few seconds at most when it does not answer), with those
    // still waiting here for it; the snapshot then follows what the candidate records.
    // Nothing, with an Italian problem, when the server cannot tell.
    std::shared_ptr<ResultsSnapshot> readHistory(QString *problem);

    void recordExam(const CorrectedExam &exam) override;
    void recordPracticeAnswer(const PracticeAnswer &answer) override;
    std::optional<ExamCandidate> examCandidate() const override;

signals:
    void waitingChanged(int count);
    void serverProblemChanged(const QString &problem);
    void candidateChanged();

private:
    void recorded(bool ok);
    void setWaiting(int count);

    const Clock &m_clock;
    QString m_service;
    Outbox m_outbox;
    Delivery m_delivery;
    std::optional<Candidate> m_candidate;
    QString m_pin;
    QString m_proof;
    bool m_offline = false;
    int m_examsRecorded = 0;
    QDateTime m_lastActivity;
    int m_waiting = 0;
    QString m_serverProblem;
    QString m_notice;
    QString m_movedAside;
    bool m_noticeGiven = false;
    // The snapshot of the history screen, while it is open.
    std::weak_ptr<ResultsSnapshot> m_history;
};

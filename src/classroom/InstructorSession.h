#pragma once

#include "classroom/ClassReport.h"
#include "classroom/ServerConnection.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class QSqlError;

// An instructor at the front desk, signed in to the school's server with the role and
// password they typed. The connection is the service "tavri-istruttore" of the same
// service files as the classroom's (host, port, database, TLS), under the typed role;
// nothing typed is written anywhere, and the password is dropped when the session
// closes. The session closes by itself after kIdleSeconds without input.
//
// The actions are tavri-class's (Candidates), one statement and so one transaction
// each, every value bound. When the server has gone, an action says so in Italian and
// the next one connects again.
class InstructorSession
{
public:
    static QString defaultService() { return QStringLiteral("tavri-istruttore"); }
    // The role whose rights the instructors' area needs.
    static QString instructorRole() { return QStringLiteral("tavri_istruttore"); }
    static constexpr int kIdleSeconds = 300;
    static constexpr int kRefreshSeconds = 30;

    enum class Outcome {
        SignedIn,
        WrongPassword, // no such role, or another password
        NoRights,      // signed in, but the role is not one of the instructors'
        Unreachable,   // the server did not answer, or the service is unknown
    };
    struct SignIn
    {
        Outcome outcome = Outcome::Unreachable;
        QString message; // Italian, unless SignedIn
    };

    explicit InstructorSession(const Clock &clock, QString service = defaultService());
    ~InstructorSession();
    InstructorSession(const InstructorSession &) = delete;
    InstructorSession &operator=(const InstructorSession &) = delete;

    SignIn signIn(const QString &role, const QString &password);
    // Closes the connection and forgets the role and the password.
    void close();
    bool isSignedIn() const { return m_signedIn; }
    const QString &role() const { return m_role; }

    // Input was seen; whether none has come for kIdleSeconds.
    void noteActivity();
    bool idleTooLong() const;

    // The class as tavri-class report reads it, now.
    // With banks, each candidate's chance of passing is read too.
    std::optional<ClassReport> readReport(QString *problem, const ReportBanks &banks = ReportBanks());
    // Each false with an Italian problem; nothing changed then.
    bool addCandidate(const QString &code, const QString &name, const QString &pin, QString *problem);
    bool setPin(const QString &code, const QString &pin, QString *problem);
    bool removeCandidate(const QString &code, QString *problem);

    // The connection, opened afresh if it was lost; nullptr with problem when the
    // server is out of reach or the session is closed. For reading one candidate's
    // results (CandidateResults).
    QSqlDatabase *database(QString *problem);

    // A random PIN of six digits, from the system's secure generator.
    static QString generatePin();

    // The Italian message of a failed sign-in, from the driver's error.
    static SignIn classify(const QSqlError &error);

private:
    bool reconnect(QString *problem);
    // Runs work on the connection; when it fails and the server has gone meanwhile, the
    // problem says the connection was lost.
    bool run(const std::function<bool(QSqlDatabase &, QString *)> &work, QString *problem);

    const Clock &m_clock;
    std::unique_ptr<ServerConnection> m_server;
    QString m_role;
    bool m_signedIn = false;
    bool m_lost = false;
    QDateTime m_lastActivity;
};

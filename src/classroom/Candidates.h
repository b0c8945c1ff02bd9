#pragma once

#include <QString>
#include <QVector>
#include <optional>

class QSqlDatabase;
class QSqlError;

// A candidate of the school, as the server knows them.
struct Candidate
{
    int id = 0;
    QString code;
    QString name; // "Cognome Nome", as the school wrote it
    int examsTaken = 0;
};

// The candidates on the school's server: registering one (an instructor's tool) and
// signing one in (a classroom PC). Codes and names are any text without control
// characters; a PIN is 4 to 6 digits, which the server keeps only as a salted hash.
namespace Candidates {

constexpr int kMaxCodeLength = 40;
constexpr int kMaxNameLength = 120;

// What is wrong with a code, a name or a PIN, in Italian; empty when nothing is.
QString codeProblem(const QString &code);
QString nameProblem(const QString &name);
QString pinProblem(const QString &pin);

// The message of a statement the server refused: for want of the instructors' role
// ("Il server non permette di <notAllowed> ..."), or otherwise "<failed>: <the server's
// words>".
QString refusal(const QSqlError &error, const QString &notAllowed, const QString &failed);

// Registers a candidate. False with an Italian problem (a code already taken, no
// permission, the server out of reach).
bool add(const QSqlDatabase &db, const QString &code, const QString &name, const QString &pin, QString *problem);

// Gives a candidate a new PIN and clears any hold-back of wrong PINs. False with an
// Italian problem (no such candidate, a PIN that is not 4-6 digits, no permission).
bool setPin(const QSqlDatabase &db, const QString &code, const QString &pin, QString *problem);

// Removes a candidate from the school's lists: the results stay on the server, the
// code signs in no more and stays taken. False with an Italian problem.
bool remove(const QSqlDatabase &db, const QString &code, QString *problem);

// The school's candidates, removed ones left out, by code. Nothing, with an Italian
// problem, when the server cannot be read or holds a code or a name that is not one
// (empty, too long, with control characters), named by its row.
std::optional<QVector<Candidate>> list(const QSqlDatabase &db, QString *problem);

struct SignIn
{
    enum class Outcome {
        SignedIn,
        Refused, // no such code, or another PIN
        Locked,  // too many wrong PINs in a row: refused for a few minutes
        Failed,  // the server could not be asked
    };
    Outcome outcome = Outcome::Failed;
    Candidate candidate; // SignedIn
    QString message;     // the Italian message for the candidate, unless SignedIn
    // SignedIn on the server: the session token that proves the PIN was checked, which
    // every result of the session carries (valid for a day; kept in memory and in the
    // classroom PC's outbox only).
    QString proof;
};

// Checks the code and PIN on the server and opens a session. A server not yet brought
// to this program's schema version is Failed, with a message saying so.
SignIn signIn(const QSqlDatabase &db, const QString &code, const QString &pin);

} // namespace Candidates

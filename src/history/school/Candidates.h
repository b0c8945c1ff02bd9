#pragma once

#include <QString>

class QSqlDatabase;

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

// Registers a candidate. False with an Italian problem (a code already taken, no
// permission, the server out of reach).
bool add(const QSqlDatabase &db, const QString &code, const QString &name, const QString &pin, QString *problem);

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
};

// Checks the code and PIN on the server.
SignIn signIn(const QSqlDatabase &db, const QString &code, const QString &pin);

} // namespace Candidates

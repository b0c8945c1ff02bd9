#pragma once

#include <QString>

class QSqlDatabase;

// The school's database: schema "tavri" on the school's PostgreSQL server, laid out and
// brought up to date by `tavri-class init` (SchoolSchema.cpp holds every version's
// statements and says how the tables are meant to be read).
namespace SchoolSchema {

// The version this program lays out. A server at a higher version still serves it:
// versions only ever add.
constexpr int kVersion = 4;

// What the server takes of one candidate's results dated on one day (Italian time):
// past that a result is refused, so a stolen session token cannot flood the reports.
constexpr int kMaxExamsPerDay = 60;
constexpr int kMaxAnswersPerDay = 5000;

// The version of the schema on the server: 0 when it was never laid out, -1 when it
// cannot be read (problem says why, in Italian).
int serverVersion(const QSqlDatabase &db, QString *problem);

// Brings the server's schema up to toVersion (kVersion unless an older layout is
// wanted, as a test of the upgrade does) in one transaction, creating the roles
// tavri_aula and tavri_istruttore when the cluster has none yet. Needs a role that may
// create roles and the pgcrypto extension (a superuser, or the database's owner with
// CREATEROLE). Two runs at once wait for each other. False with an Italian problem on
// failure, and nothing is changed.
bool migrate(QSqlDatabase db, int *fromVersion, QString *problem, int toVersion = kVersion);

} // namespace SchoolSchema

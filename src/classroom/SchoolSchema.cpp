#include "classroom/SchoolSchema.h"
#include "classroom/SchoolSchemaSteps.h"

#include "classroom/ServerConnection.h"

#include <algorithm>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>

// How the school's database is laid out and meant to be read.
//
// Everything lives in the schema "tavri". The version is the one row of
// tavri.schema_version; migrations()[v] brings version v to v + 1, and versions only
// ever add (a table, a column with a default, an index, a function), so a classroom PC
// with an older program keeps working against a newer server.
//
// tavri.candidates: one row per candidate of the school. `code` is what the candidate
//   types to sign in (any text, unique); `full_name` is "Cognome Nome" as the school
//   wrote it; `pin_hash` is the PIN's bcrypt hash (pgcrypto's crypt(), salt included),
//   never the PIN; `failed_attempts` and `locked_until` hold back a PIN tried at random.
//   `removed_at` (version 2) is set when the school removed the candidate: the row and
//   the results stay, the code no longer signs in, and the instructors' lists and
//   reports leave the candidate out (WHERE removed_at IS NULL).
//
// tavri.exams: one row per corrected exam. `id` is the record's UUID, made on the PC
//   when the exam was corrected, so delivering it twice stores it once. `taken_at` is
//   when it was corrected (the PC's clock), `category` AB or AM, `paper` AB, AM or REV
//   (the revised AB exam, category AB), `seconds_used`, `errors` (0-30, an unanswered
//   statement is an error) and `passed` (at most 3 errors). `received` numbers the rows
//   in the order the server stored them.
//
// tavri.answers: one row per statement answered, in an exam (`exam_id` and `slot`
//   0-29 set) or on a practice sheet (both null; only the first answer to a statement
//   on a sheet is kept). The statement is `category` with its `question_code`
//   (characters 1-8 of its bank record, never its place in the bank); `chapter` is the
//   code's first two digits, the chapter code: AM chapters are 1-10, AB chapters are
//   their number + 10 (11-35), so a chapter code alone also tells the category. `mark`
//   is V right, R wrong, B left blank in an exam (wrong as well); `answer` is V or F, or
//   null when left blank. A statement's latest answer is its row with the highest
//   `received`.
//
// Typical readings (the indexes below serve them):
//   a candidate's exams of the last 30 days:
//     SELECT ... FROM tavri.exams WHERE candidate_id = $1 AND taken_at > now() - interval '30 days'
//   the last five:      ... WHERE candidate_id = $1 ORDER BY taken_at DESC LIMIT 5
//   share wrong per chapter of a candidate:
//     SELECT chapter, count(*), count(*) FILTER (WHERE mark <> 'V') FROM tavri.answers
//     WHERE candidate_id = $1 GROUP BY chapter
//   the whole class by chapter: the same without the candidate, GROUP BY chapter
//   statements to drill (latest answer wrong):
//     SELECT DISTINCT ON (category, question_code) ... ORDER BY category, question_code, received DESC
//
// Roles: tavri_aula (the classroom PCs) calls the functions below and reads nothing
// directly; up to version 3 it inserted exams and answers itself, from version 4 they
// go through the checking functions of SchoolSchemaWrites.cpp.
// tavri_istruttore reads every table (the candidates without their PIN hash) and
// manages candidates (insert, update, delete; tavri.pin_hash() makes a PIN's hash).
// Both are login roles without a password: the administrator gives them one, or grants
// them to the school's own login roles.
//
// Functions for the classroom, each checking code and PIN (SECURITY DEFINER, so they
// read what tavri_aula may not): tavri.sign_in(code, pin) -> status ('ok', 'wrong' or
// 'locked'), candidate_id, full_name, exams_taken; tavri.candidate_exams(code, pin,
// category), tavri.candidate_chapters(code, pin, category) and
// tavri.candidate_mistakes(code, pin, category) and (version 3)
// tavri.candidate_answers(code, pin, category) read that candidate's own results (a null
// category: both). A wrong PIN reads nothing and counts as a failed attempt; the fifth
// in a row locks the candidate out for five minutes.

namespace {

const QVector<QStringList> &migrations()
{
    static const QVector<QStringList> steps = {
        {
            QStringLiteral("DO $$ BEGIN"
                           " IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'tavri_aula') THEN CREATE ROLE tavri_aula LOGIN; END IF;"
                           " IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'tavri_istruttore') THEN CREATE ROLE tavri_istruttore LOGIN; END IF;"
                           " END $$"),
            QStringLiteral("CREATE EXTENSION IF NOT EXISTS pgcrypto WITH SCHEMA tavri"),

            QStringLiteral("CREATE TABLE tavri.candidates ("
                           " id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
                           " code text NOT NULL UNIQUE CHECK (length(code) BETWEEN 1 AND 40),"
                           " full_name text NOT NULL CHECK (length(full_name) BETWEEN 1 AND 120),"
                           " pin_hash text NOT NULL,"
                           " failed_attempts integer NOT NULL DEFAULT 0,"
                           " locked_until timestamptz,"
                           " created_at timestamptz NOT NULL DEFAULT now())"),
            QStringLiteral("CREATE TABLE tavri.exams ("
                           " id uuid PRIMARY KEY,"
                           " candidate_id integer NOT NULL REFERENCES tavri.candidates (id) ON DELETE CASCADE,"
                           " taken_at timestamptz NOT NULL,"
                           " category text NOT NULL CHECK (category IN ('AB', 'AM')),"
                           " paper text NOT NULL CHECK (paper IN ('AB', 'AM', 'REV')),"
                           " seconds_used integer NOT NULL CHECK (seconds_used BETWEEN 0 AND 86400),"
                           " errors smallint NOT NULL CHECK (errors BETWEEN 0 AND 30),"
                           " passed boolean NOT NULL,"
                           " received bigint GENERATED ALWAYS AS IDENTITY,"
                           " received_at timestamptz NOT NULL DEFAULT now())"),
            QStringLiteral("CREATE INDEX exams_by_candidate ON tavri.exams (candidate_id, taken_at)"),
            QStringLiteral("CREATE TABLE tavri.answers ("
                           " id uuid PRIMARY KEY,"
                           " candidate_id integer NOT NULL REFERENCES tavri.candidates (id) ON DELETE CASCADE,"
                           " answered_at timestamptz NOT NULL,"
                           " category text NOT NULL CHECK (category IN ('AB', 'AM')),"
                           " question_code text NOT NULL CHECK (question_code ~ '^[0-9]{2}.{6}$'),"
                           " chapter smallint NOT NULL GENERATED ALWAYS AS (substr(question_code, 1, 2)::smallint) STORED,"
                           " answer char(1) CHECK (answer IN ('V', 'F')),"
                           " mark char(1) NOT NULL CHECK (mark IN ('V', 'R', 'B')),"
                           " exam_id uuid REFERENCES tavri.exams (id) ON DELETE CASCADE,"
                           " slot smallint CHECK (slot BETWEEN 0 AND 29),"
                           " received bigint GENERATED ALWAYS AS IDENTITY,"
                           " CHECK ((exam_id IS NULL) = (slot IS NULL)))"),
            QStringLiteral("CREATE INDEX answers_by_chapter ON tavri.answers (candidate_id, chapter) INCLUDE (mark)"),
            QStringLiteral("CREATE INDEX answers_by_statement ON tavri.answers (candidate_id, category, question_code, received)"),
            QStringLiteral("CREATE INDEX answers_by_exam ON tavri.answers (exam_id) WHERE exam_id IS NOT NULL"),

            // The PIN's hash, for the instructors' tools; refuses what is not 4-6 digits.
            QStringLiteral("CREATE FUNCTION tavri.pin_hash(p_pin text) RETURNS text LANGUAGE plpgsql"
                           " SET search_path = tavri, pg_temp AS $$ BEGIN"
                           " IF p_pin IS NULL OR p_pin !~ '^[0-9]{4,6}$' THEN"
                           "  RAISE EXCEPTION 'il PIN deve essere di 4-6 cifre' USING ERRCODE = '22023';"
                           " END IF;"
                           " RETURN crypt(p_pin, gen_salt('bf', 8));"
                           " END $$"),
            // The candidate with this code and PIN, and the outcome: 'ok', 'wrong' (no such
            // code or another PIN) or 'locked'. Wrong PINs are counted; every fifth in a
            // row locks the candidate out for five minutes. The row lock keeps two tries
            // at once from counting as one.
            QStringLiteral("CREATE FUNCTION tavri.check_pin(p_code text, p_pin text, OUT candidate integer, OUT outcome text)"
                           " LANGUAGE plpgsql SECURITY DEFINER SET search_path = tavri, pg_temp AS $$"
                           " DECLARE c tavri.candidates%ROWTYPE;"
                           " BEGIN"
                           " SELECT * INTO c FROM tavri.candidates WHERE code = p_code FOR NO KEY UPDATE;"
                           " IF NOT FOUND THEN outcome := 'wrong'; RETURN; END IF;"
                           " IF c.locked_until > now() THEN outcome := 'locked'; RETURN; END IF;"
                           " IF p_pin IS NOT NULL AND c.pin_hash = crypt(p_pin, c.pin_hash) THEN"
                           "  IF c.failed_attempts > 0 THEN"
                           "   UPDATE tavri.candidates SET failed_attempts = 0, locked_until = NULL WHERE id = c.id;"
                           "  END IF;"
                           "  candidate := c.id; outcome := 'ok'; RETURN;"
                           " END IF;"
                           " UPDATE tavri.candidates SET failed_attempts = failed_attempts + 1,"
                           "  locked_until = CASE WHEN (failed_attempts + 1) % 5 = 0 THEN now() + interval '5 minutes' END"
                           "  WHERE id = c.id;"
                           " outcome := 'wrong';"
                           " END $$"),
            QStringLiteral("CREATE FUNCTION tavri.sign_in(p_code text, p_pin text)"
                           " RETURNS TABLE (status text, candidate_id integer, full_name text, exams_taken bigint)"
                           " LANGUAGE plpgsql SECURITY DEFINER SET search_path = tavri, pg_temp AS $$"
                           " DECLARE k record;"
                           " BEGIN"
                           " SELECT * INTO k FROM tavri.check_pin(p_code, p_pin);"
                           " IF k.candidate IS NULL THEN RETURN QUERY SELECT k.outcome, NULL::integer, NULL::text, NULL::bigint; RETURN; END IF;"
                           " RETURN QUERY SELECT 'ok'::text, c.id, c.full_name,"
                           "  (SELECT count(*) FROM tavri.exams e WHERE e.candidate_id = c.id)"
                           "  FROM tavri.candidates c WHERE c.id = k.candidate;"
                           " END $$"),
            QStringLiteral("CREATE FUNCTION tavri.candidate_exams(p_code text, p_pin text, p_category text)"
                           " RETURNS TABLE (taken_at bigint, paper text, seconds_used integer, errors integer, passed boolean)"
                           " LANGUAGE plpgsql SECURITY DEFINER SET search_path = tavri, pg_temp AS $$"
                           " DECLARE k record;"
                           " BEGIN"
                           " SELECT * INTO k FROM tavri.check_pin(p_code, p_pin);"
                           " RETURN QUERY SELECT extract(epoch FROM e.taken_at)::bigint, e.paper, e.seconds_used, e.errors::integer, e.passed"
                           "  FROM tavri.exams e WHERE e.candidate_id = k.candidate AND (p_category IS NULL OR e.category = p_category)"
                           "  ORDER BY e.taken_at, e.received;"
                           " END $$"),
            QStringLiteral("CREATE FUNCTION tavri.candidate_chapters(p_code text, p_pin text, p_category text)"
                           " RETURNS TABLE (chapter integer, answered bigint, wrong bigint)"
                           " LANGUAGE plpgsql SECURITY DEFINER SET search_path = tavri, pg_temp AS $$"
                           " DECLARE k record;"
                           " BEGIN"
                           " SELECT * INTO k FROM tavri.check_pin(p_code, p_pin);"
                           " RETURN QUERY SELECT a.chapter::integer, count(*), count(*) FILTER (WHERE a.mark <> 'V')"
                           "  FROM tavri.answers a WHERE a.candidate_id = k.candidate AND (p_category IS NULL OR a.category = p_category)"
                           "  GROUP BY a.chapter ORDER BY a.chapter;"
                           " END $$"),
            QStringLiteral("CREATE FUNCTION tavri.candidate_mistakes(p_code text, p_pin text, p_category text)"
                           " RETURNS TABLE (category text, question_code text)"
                           " LANGUAGE plpgsql SECURITY DEFINER SET search_path = tavri, pg_temp AS $$"
                           " DECLARE k record;"
                           " BEGIN"
                           " SELECT * INTO k FROM tavri.check_pin(p_code, p_pin);"
                           " RETURN QUERY SELECT l.category, l.question_code FROM ("
                           "  SELECT DISTINCT ON (a.category, a.question_code) a.category, a.question_code, a.mark"
                           "  FROM tavri.answers a WHERE a.candidate_id = k.candidate AND (p_category IS NULL OR a.category = p_category)"
                           "  ORDER BY a.category, a.question_code, a.received DESC) l"
                           "  WHERE l.mark <> 'V' ORDER BY l.category, l.question_code;"
                           " END $$"),
            // pgcrypto may have been installed in another schema before: the functions that
            // hash find it there.
            QStringLiteral("DO $$ DECLARE s text := (SELECT n.nspname FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace"
                           " WHERE e.extname = 'pgcrypto');"
                           " BEGIN"
                           " EXECUTE format('ALTER FUNCTION tavri.pin_hash(text) SET search_path = tavri, %I, pg_temp', s);"
                           " EXECUTE format('ALTER FUNCTION tavri.check_pin(text, text) SET search_path = tavri, %I, pg_temp', s);"
                           " END $$"),

            QStringLiteral("REVOKE ALL ON FUNCTION tavri.pin_hash(text), tavri.check_pin(text, text), tavri.sign_in(text, text),"
                           " tavri.candidate_exams(text, text, text), tavri.candidate_chapters(text, text, text),"
                           " tavri.candidate_mistakes(text, text, text) FROM PUBLIC"),
            QStringLiteral("GRANT USAGE ON SCHEMA tavri TO tavri_aula, tavri_istruttore"),
            QStringLiteral("GRANT SELECT ON tavri.schema_version TO tavri_aula, tavri_istruttore"),
            QStringLiteral("GRANT INSERT ON tavri.exams, tavri.answers TO tavri_aula"),
            QStringLiteral("GRANT EXECUTE ON FUNCTION tavri.sign_in(text, text), tavri.candidate_exams(text, text, text),"
                           " tavri.candidate_chapters(text, text, text), tavri.candidate_mistakes(text, text, text)"
                           " TO tavri_aula, tavri_istruttore"),
            QStringLiteral("GRANT SELECT ON tavri.exams, tavri.answers TO tavri_istruttore"),
            QStringLiteral("GRANT SELECT (id, code, full_name, failed_attempts, locked_until, created_at) ON tavri.candidates"
                           " TO tavri_istruttore"),
            QStringLiteral("GRANT INSERT (code, full_name, pin_hash), UPDATE (code, full_name, pin_hash, failed_attempts, locked_until),"
                           " DELETE ON tavri.candidates TO tavri_istruttore"),
            QStringLiteral("GRANT EXECUTE ON FUNCTION tavri.pin_hash(text) TO tavri_istruttore"),
        },
        {
            // A candidate who leaves the school is removed (`tavri-class remove`): the row
            // and the results stay, the instructors' lists leave them out and the code no
            // longer signs in.
            QStringLiteral("ALTER TABLE tavri.candidates ADD COLUMN removed_at timestamptz"),
            QStringLiteral("GRANT SELECT (removed_at), UPDATE (removed_at) ON tavri.candidates TO tavri_istruttore"),
            QStringLiteral("DO $do$ DECLARE s text := (SELECT n.nspname FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace"
                           " WHERE e.extname = 'pgcrypto');"
                           " BEGIN"
                           " EXECUTE format($f$CREATE OR REPLACE FUNCTION tavri.check_pin(p_code text, p_pin text,"
                           "  OUT candidate integer, OUT outcome text)"
                           "  LANGUAGE plpgsql SECURITY DEFINER SET search_path = tavri, %I, pg_temp AS $b$"
                           "  DECLARE c tavri.candidates%%ROWTYPE;"
                           "  BEGIN"
                           "  SELECT * INTO c FROM tavri.candidates WHERE code = p_code FOR NO KEY UPDATE;"
                           "  IF NOT FOUND OR c.removed_at IS NOT NULL THEN outcome := 'wrong'; RETURN; END IF;"
                           "  IF c.locked_until > now() THEN outcome := 'locked'; RETURN; END IF;"
                           "  IF p_pin IS NOT NULL AND c.pin_hash = crypt(p_pin, c.pin_hash) THEN"
                           "   IF c.failed_attempts > 0 THEN"
                           "    UPDATE tavri.candidates SET failed_attempts = 0, locked_until = NULL WHERE id = c.id;"
                           "   END IF;"
                           "   candidate := c.id; outcome := 'ok'; RETURN;"
                           "  END IF;"
                           "  UPDATE tavri.candidates SET failed_attempts = failed_attempts + 1,"
                           "   locked_until = CASE WHEN (failed_attempts + 1) %% 5 = 0 THEN now() + interval '5 minutes' END"
                           "   WHERE id = c.id;"
                           "  outcome := 'wrong';"
                           "  END $b$$f$, s);"
                           " END $do$"),
        },
        {
            // Every answer of the candidate with its time, for the pass estimate: seconds
            // since 1970, in the order the server received them.
            QStringLiteral("CREATE FUNCTION tavri.candidate_answers(p_code text, p_pin text, p_category text)"
                           " RETURNS TABLE (answered_at bigint, question_code text, wrong boolean)"
                           " LANGUAGE plpgsql SECURITY DEFINER SET search_path = tavri, pg_temp AS $$"
                           " DECLARE k record;"
                           " BEGIN"
                           " SELECT * INTO k FROM tavri.check_pin(p_code, p_pin);"
                           " RETURN QUERY SELECT floor(extract(epoch FROM a.answered_at))::bigint, a.question_code, a.mark <> 'V'"
                           "  FROM tavri.answers a WHERE a.candidate_id = k.candidate AND (p_category IS NULL OR a.category = p_category)"
                           "  ORDER BY a.received;"
                           " END $$"),
            QStringLiteral("REVOKE ALL ON FUNCTION tavri.candidate_answers(text, text, text) FROM PUBLIC"),
            QStringLiteral("GRANT EXECUTE ON FUNCTION tavri.candidate_answers(text, text, text) TO tavri_aula, tavri_istruttore"),
        },
        SchoolSchema::checkedWritesSteps(),
    };
    return steps;
}

// Holds back a second `tavri-class init` until the first one is done.
constexpr qint64 kMigrationLock = 0x74617672; // "tavr"

QString failure(const QSqlError &error)
{
    return QStringLiteral("il server ha rifiutato la preparazione del database: %1").arg(ServerConnection::describe(error));
}

} // namespace

namespace SchoolSchema {

int serverVersion(const QSqlDatabase &db, QString *problem)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT to_regclass('tavri.schema_version') IS NOT NULL")) || !q.next()) {
        *problem = ServerConnection::describe(q.lastError());
        return -1;
    }
    if (!q.value(0).toBool())
        return 0;
    if (!q.exec(QStringLiteral("SELECT max(version) FROM tavri.schema_version")) || !q.next()) {
        *problem = ServerConnection::describe(q.lastError());
        return -1;
    }
    return q.value(0).toInt();
}

bool migrate(QSqlDatabase db, int *fromVersion, QString *problem, int toVersion)
{
    if (!db.transaction()) {
        *problem = failure(db.lastError());
        return false;
    }
    QSqlQuery q(db);
    const auto fail = [&](const QSqlError &error) {
        *problem = failure(error);
        db.rollback();
        return false;
    };
    q.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
    q.addBindValue(kMigrationLock);
    if (!q.exec())
        return fail(q.lastError());
    const int version = serverVersion(db, problem);
    if (version < 0) {
        db.rollback();
        return false;
    }
    *fromVersion = version;
    if (version == 0) {
        if (!q.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS tavri"))
            || !q.exec(QStringLiteral("CREATE TABLE tavri.schema_version (version integer NOT NULL)"))
            || !q.exec(QStringLiteral("INSERT INTO tavri.schema_version VALUES (0)")))
            return fail(q.lastError());
    }
    const QVector<QStringList> &steps = migrations();
    for (int v = version; v < std::min(toVersion, int(steps.size())); ++v) {
        for (const QString &statement : steps.at(v)) {
            if (!q.exec(statement))
                return fail(q.lastError());
        }
        q.prepare(QStringLiteral("UPDATE tavri.schema_version SET version = ?"));
        q.addBindValue(v + 1);
        if (!q.exec())
            return fail(q.lastError());
    }
    if (!db.commit())
        return fail(db.lastError());
    return true;
}

} // namespace SchoolSchema

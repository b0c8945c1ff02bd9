#include "classroom/SchoolSchemaSteps.h"

// Version 4: results arrive only through functions that check them.
//
// tavri_aula loses INSERT on tavri.exams and tavri.answers. A classroom PC opens a
// session with tavri.begin_session(code, PIN): the same check of the PIN as sign_in,
// and on success a random token (32 bytes, hex) that the server keeps only as its
// SHA-256 in tavri.sessions, valid for a day. Each result then goes through
// tavri.deliver_exam or tavri.deliver_answer with that token and the candidate's id;
// they refuse:
//   - a token that is missing, unknown, of another candidate or expired (SQLSTATE
//     28000: the PC keeps the result until the candidate signs in again);
//   - a row that cannot be right, with one Italian reason (SQLSTATE 22023: the PC
//     keeps the result as refused, with the reason): a removed candidate, errors
//     outside 0-30 or not the number of wrong marks, passed other than errors <= 3,
//     a paper of another category, other than 30 statements or a slot twice, a
//     question code outside the category's chapters, a date more than a day ahead,
//     more than kMaxExamsPerDay exams or kMaxAnswersPerDay answers of a candidate on
//     one day (Italian time).
// A result already stored (its UUID) is taken again without a word, before any limit,
// so a PC that sends twice never sees a refusal. The candidate's row is locked while a
// result is checked, so two PCs cannot both slip under a limit.
// check_pin hashes a fixed dummy for an unknown or removed code, so that the time of
// an answer does not tell which codes exist.

namespace {

// Functions are made with search_path = tavri, pg_temp; the last step adds the schema
// of pgcrypto, wherever it was installed.
const char *const kPgcryptoUsers[] = {
    "tavri.check_pin(text, text)",
    "tavri.begin_session(text, text)",
    "tavri.proven_candidate(text, integer)",
};

} // namespace

namespace SchoolSchema {

QStringList checkedWritesSteps()
{
    QStringList steps = {
        QStringLiteral("CREATE TABLE tavri.sessions ("
                       " token_hash bytea PRIMARY KEY,"
                       " candidate_id integer NOT NULL REFERENCES tavri.candidates (id) ON DELETE CASCADE,"
                       " issued_at timestamptz NOT NULL DEFAULT now(),"
                       " valid_until timestamptz NOT NULL)"),
        QStringLiteral("CREATE INDEX answers_by_day ON tavri.answers (candidate_id, answered_at)"),

        QStringLiteral("CREATE OR REPLACE FUNCTION tavri.check_pin(p_code text, p_pin text, OUT candidate integer, OUT outcome text)"
                       " LANGUAGE plpgsql SECURITY DEFINER SET search_path = tavri, pg_temp AS $$"
                       " DECLARE c tavri.candidates%ROWTYPE;"
                       " BEGIN"
                       " SELECT * INTO c FROM tavri.candidates WHERE code = p_code FOR NO KEY UPDATE;"
                       " IF NOT FOUND OR c.removed_at IS NOT NULL THEN"
                       "  PERFORM crypt(coalesce(p_pin, ''), '$2a$08$TAVRIdummysaltforunkno');"
                       "  outcome := 'wrong'; RETURN;"
                       " END IF;"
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

        QStringLiteral("CREATE FUNCTION tavri.begin_session(p_code text, p_pin text)"
                       " RETURNS TABLE (status text, candidate_id integer, full_name text, exams_taken bigint, token text)"
                       " LANGUAGE plpgsql SECURITY DEFINER SET search_path = tavri, pg_temp AS $$"
                       " #variable_conflict use_column\n"
                       " DECLARE k record; t bytea;"
                       " BEGIN"
                       " SELECT * INTO k FROM tavri.check_pin(p_code, p_pin);"
                       " IF k.candidate IS NULL THEN"
                       "  RETURN QUERY SELECT k.outcome, NULL::integer, NULL::text, NULL::bigint, NULL::text; RETURN;"
                       " END IF;"
                       " DELETE FROM tavri.sessions s WHERE s.valid_until < now();"
                       " t := gen_random_bytes(32);"
                       " INSERT INTO tavri.sessions (token_hash, candidate_id, valid_until)"
                       "  VALUES (digest(t, 'sha256'), k.candidate, now() + interval '1 day');"
                       " RETURN QUERY SELECT 'ok'::text, c.id, c.full_name,"
                       "  (SELECT count(*) FROM tavri.exams e WHERE e.candidate_id = c.id), encode(t, 'hex')"
                       "  FROM tavri.candidates c WHERE c.id = k.candidate;"
                       " END $$"),

        // The candidate whose PIN the token proves, locked until the end of the
        // transaction; raises when the token proves nothing for them.
        QStringLiteral("CREATE FUNCTION tavri.proven_candidate(p_token text, p_candidate integer) RETURNS void"
                       " LANGUAGE plpgsql SECURITY DEFINER SET search_path = tavri, pg_temp AS $$"
                       " DECLARE s tavri.sessions%ROWTYPE; removed timestamptz;"
                       " BEGIN"
                       " IF p_token IS NULL OR p_token !~ '^[0-9a-f]{64}$' THEN"
                       "  RAISE EXCEPTION 'il risultato non porta la prova del PIN dell''allievo' USING ERRCODE = '28000';"
                       " END IF;"
                       " SELECT * INTO s FROM tavri.sessions WHERE token_hash = digest(decode(p_token, 'hex'), 'sha256');"
                       " IF NOT FOUND OR s.candidate_id IS DISTINCT FROM p_candidate THEN"
                       "  RAISE EXCEPTION 'la prova del PIN non vale per questo allievo' USING ERRCODE = '28000';"
                       " END IF;"
                       " SELECT c.removed_at INTO removed FROM tavri.candidates c WHERE c.id = p_candidate FOR NO KEY UPDATE;"
                       " IF removed IS NOT NULL THEN"
                       "  RAISE EXCEPTION 'l''allievo è stato rimosso dalla scuola' USING ERRCODE = '22023';"
                       " END IF;"
                       " IF s.valid_until < now() THEN"
                       "  RAISE EXCEPTION 'la prova del PIN è scaduta: serve un nuovo accesso dell''allievo' USING ERRCODE = '28000';"
                       " END IF;"
                       " END $$"),

        // A question code of the category's chapters: AM 1-10, AB 11-35.
        QStringLiteral("CREATE FUNCTION tavri.code_of_category(p_code text, p_category text) RETURNS boolean"
                       " LANGUAGE sql IMMUTABLE SET search_path = tavri, pg_temp AS $$"
                       " SELECT CASE WHEN p_code !~ '^[0-9]{2}.{6}$' THEN false"
                       "  WHEN p_category = 'AM' THEN substr(p_code, 1, 2)::integer BETWEEN 1 AND 10"
                       "  WHEN p_category = 'AB' THEN substr(p_code, 1, 2)::integer BETWEEN 11 AND 35"
                       "  ELSE false END"
                       " $$"),

        // The date and the day's limits of a result of a candidate about to get
        // new_exams exams and new_answers answers dated p_when.
        QStringLiteral("CREATE FUNCTION tavri.check_day(p_candidate integer, p_when timestamptz, p_new_exams integer, p_new_answers integer)"
                       " RETURNS void LANGUAGE plpgsql SET search_path = tavri, pg_temp SET TimeZone = 'Europe/Rome' AS $$"
                       " DECLARE day_start timestamptz; day_end timestamptz;"
                       " BEGIN"
                       " IF p_when IS NULL OR p_when > now() + interval '1 day' THEN"
                       "  RAISE EXCEPTION 'la data del risultato (%) è più di un giorno nel futuro',"
                       "   to_char(p_when, 'DD/MM/YYYY HH24:MI') USING ERRCODE = '22023';"
                       " END IF;"
                       " day_start := date_trunc('day', p_when); day_end := day_start + interval '1 day';"
                       " IF p_new_exams > 0 AND (SELECT count(*) FROM tavri.exams e WHERE e.candidate_id = p_candidate"
                       "  AND e.taken_at >= day_start AND e.taken_at < day_end) + p_new_exams > %1 THEN"
                       "  RAISE EXCEPTION 'troppi esami per l''allievo il %: al massimo %1 in un giorno',"
                       "   to_char(day_start, 'DD/MM/YYYY') USING ERRCODE = '22023';"
                       " END IF;"
                       " IF (SELECT count(*) FROM tavri.answers a WHERE a.candidate_id = p_candidate"
                       "  AND a.answered_at >= day_start AND a.answered_at < day_end) + p_new_answers > %2 THEN"
                       "  RAISE EXCEPTION 'troppe risposte per l''allievo il %: al massimo %2 in un giorno',"
                       "   to_char(day_start, 'DD/MM/YYYY') USING ERRCODE = '22023';"
                       " END IF;"
                       " END $$")
            .arg(kMaxExamsPerDay)
            .arg(kMaxAnswersPerDay),

        QStringLiteral("CREATE FUNCTION tavri.deliver_exam(p_token text, p_candidate integer, p_id uuid, p_taken_at timestamptz,"
                       " p_category text, p_paper text, p_seconds integer, p_errors integer, p_passed boolean,"
                       " p_slots integer[], p_codes text[], p_answers text[], p_marks text[])"
                       " RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = tavri, pg_temp AS $$"
                       " DECLARE bad text; wrong integer;"
                       " BEGIN"
                       " PERFORM tavri.proven_candidate(p_token, p_candidate);"
                       " IF EXISTS (SELECT FROM tavri.exams WHERE id = p_id) THEN RETURN; END IF;"
                       " IF p_category IS NULL OR p_category NOT IN ('AB', 'AM') THEN"
                       "  RAISE EXCEPTION 'la categoria \"%\" non esiste', p_category USING ERRCODE = '22023';"
                       " END IF;"
                       " IF p_paper IS NULL OR NOT ((p_category = 'AB' AND p_paper IN ('AB', 'REV')) OR (p_category = 'AM' AND p_paper = 'AM')) THEN"
                       "  RAISE EXCEPTION 'la scheda \"%\" non è della categoria %', p_paper, p_category USING ERRCODE = '22023';"
                       " END IF;"
                       " IF p_errors IS NULL OR p_errors NOT BETWEEN 0 AND 30 THEN"
                       "  RAISE EXCEPTION 'gli errori (%) non sono fra 0 e 30', p_errors USING ERRCODE = '22023';"
                       " END IF;"
                       " IF p_passed IS NULL OR p_passed <> (p_errors <= 3) THEN"
                       "  RAISE EXCEPTION 'l''esito non corrisponde agli errori (%): promosso solo con al massimo 3', p_errors"
                       "   USING ERRCODE = '22023';"
                       " END IF;"
                       " IF p_seconds IS NULL OR p_seconds NOT BETWEEN 0 AND 86400 THEN"
                       "  RAISE EXCEPTION 'il tempo impiegato (% secondi) non è valido', p_seconds USING ERRCODE = '22023';"
                       " END IF;"
                       " IF coalesce(cardinality(p_slots), 0) <> 30 OR cardinality(p_codes) IS DISTINCT FROM 30"
                       "  OR cardinality(p_answers) IS DISTINCT FROM 30 OR cardinality(p_marks) IS DISTINCT FROM 30 THEN"
                       "  RAISE EXCEPTION 'l''esame ha % risposte invece di 30', coalesce(cardinality(p_slots), 0) USING ERRCODE = '22023';"
                       " END IF;"
                       " IF EXISTS (SELECT FROM unnest(p_slots) s WHERE s IS NULL OR s NOT BETWEEN 0 AND 29)"
                       "  OR (SELECT count(DISTINCT s) FROM unnest(p_slots) s) <> 30 THEN"
                       "  RAISE EXCEPTION 'le risposte dell''esame ripetono una posizione o ne hanno una fuori da 1-30' USING ERRCODE = '22023';"
                       " END IF;"
                       " SELECT c INTO bad FROM unnest(p_codes) c WHERE NOT coalesce(tavri.code_of_category(c, p_category), false) LIMIT 1;"
                       " IF FOUND THEN"
                       "  RAISE EXCEPTION 'il quesito \"%\" non è dei capitoli della categoria %', bad, p_category USING ERRCODE = '22023';"
                       " END IF;"
                       " IF EXISTS (SELECT FROM unnest(p_answers, p_marks) x (a, m) WHERE m IS NULL OR m NOT IN ('V', 'R', 'B')"
                       "  OR (a IS NOT NULL AND a NOT IN ('V', 'F')) OR (a IS NULL) <> (m = 'B')) THEN"
                       "  RAISE EXCEPTION 'una risposta dell''esame non è valida' USING ERRCODE = '22023';"
                       " END IF;"
                       " SELECT count(*) INTO wrong FROM unnest(p_marks) m WHERE m <> 'V';"
                       " IF wrong <> p_errors THEN"
                       "  RAISE EXCEPTION 'gli errori (%) non sono quelli delle risposte (%)', p_errors, wrong USING ERRCODE = '22023';"
                       " END IF;"
                       " PERFORM tavri.check_day(p_candidate, p_taken_at, 1, 30);"
                       " INSERT INTO tavri.exams (id, candidate_id, taken_at, category, paper, seconds_used, errors, passed)"
                       "  VALUES (p_id, p_candidate, p_taken_at, p_category, p_paper, p_seconds, p_errors, p_passed);"
                       " INSERT INTO tavri.answers (id, candidate_id, answered_at, category, question_code, answer, mark, exam_id, slot)"
                       "  SELECT md5(p_id::text || '/' || x.s)::uuid, p_candidate, p_taken_at, p_category, x.c, x.a, x.m, p_id, x.s"
                       "  FROM unnest(p_slots, p_codes, p_answers, p_marks) x (s, c, a, m) ORDER BY x.s;"
                       " END $$"),

        QStringLiteral("CREATE FUNCTION tavri.deliver_answer(p_token text, p_candidate integer, p_id uuid, p_answered_at timestamptz,"
                       " p_category text, p_code text, p_answer text, p_right boolean)"
                       " RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = tavri, pg_temp AS $$"
                       " BEGIN"
                       " PERFORM tavri.proven_candidate(p_token, p_candidate);"
                       " IF EXISTS (SELECT FROM tavri.answers WHERE id = p_id) THEN RETURN; END IF;"
                       " IF p_category IS NULL OR p_category NOT IN ('AB', 'AM') THEN"
                       "  RAISE EXCEPTION 'la categoria \"%\" non esiste', p_category USING ERRCODE = '22023';"
                       " END IF;"
                       " IF NOT coalesce(tavri.code_of_category(p_code, p_category), false) THEN"
                       "  RAISE EXCEPTION 'il quesito \"%\" non è dei capitoli della categoria %', p_code, p_category USING ERRCODE = '22023';"
                       " END IF;"
                       " IF p_answer IS NULL OR p_answer NOT IN ('V', 'F') OR p_right IS NULL THEN"
                       "  RAISE EXCEPTION 'la risposta non è valida' USING ERRCODE = '22023';"
                       " END IF;"
                       " PERFORM tavri.check_day(p_candidate, p_answered_at, 0, 1);"
                       " INSERT INTO tavri.answers (id, candidate_id, answered_at, category, question_code, answer, mark)"
                       "  VALUES (p_id, p_candidate, p_answered_at, p_category, p_code, p_answer, CASE WHEN p_right THEN 'V' ELSE 'R' END);"
                       " END $$"),

        QStringLiteral("REVOKE INSERT ON tavri.exams, tavri.answers FROM tavri_aula"),
        QStringLiteral("REVOKE ALL ON FUNCTION tavri.begin_session(text, text), tavri.proven_candidate(text, integer),"
                       " tavri.code_of_category(text, text), tavri.check_day(integer, timestamptz, integer, integer),"
                       " tavri.deliver_exam(text, integer, uuid, timestamptz, text, text, integer, integer, boolean,"
                       " integer[], text[], text[], text[]),"
                       " tavri.deliver_answer(text, integer, uuid, timestamptz, text, text, text, boolean) FROM PUBLIC"),
        QStringLiteral("GRANT EXECUTE ON FUNCTION tavri.begin_session(text, text),"
                       " tavri.deliver_exam(text, integer, uuid, timestamptz, text, text, integer, integer, boolean,"
                       " integer[], text[], text[], text[]),"
                       " tavri.deliver_answer(text, integer, uuid, timestamptz, text, text, text, boolean) TO tavri_aula"),
    };
    QString pgcrypto = QStringLiteral("DO $$ DECLARE s text := (SELECT n.nspname FROM pg_extension e JOIN pg_namespace n"
                                      " ON n.oid = e.extnamespace WHERE e.extname = 'pgcrypto'); BEGIN");
    for (const char *function : kPgcryptoUsers)
        pgcrypto += QStringLiteral(" EXECUTE format('ALTER FUNCTION %1 SET search_path = tavri, %I, pg_temp', s);")
                        .arg(QLatin1String(function));
    steps << pgcrypto + QStringLiteral(" END $$");
    return steps;
}

} // namespace SchoolSchema

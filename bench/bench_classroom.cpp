// Recording on a classroom PC while the school's server answers 100 ms late (a delay
// added on the server's side to every statement that stores a result): an exam of 30
// statements and a practice answer recorded by the program, which commits them to the
// PC's outbox while its delivery thread waits on the server, beside the same rows
// inserted on a bare local SQLite connection with the outbox's journal and
// synchronisation.
// Then the server's side, without the delay: an exam delivered through the function
// that checks the candidate's proof and the row, beside the plain inserts of the same
// rows that classroom PCs made before; and a sign-in with an unknown code beside one
// with a known code and a wrong PIN, which should cost the same.
#include "BaselineRatio.h"
#include "BenchSchoolServer.h"

#include "classroom/Classroom.h"
#include "classroom/ServerConnection.h"
#include "classroom/ServerResultsStore.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QUuid>
#include <QTemporaryDir>

namespace {

CorrectedExam anExam()
{
    CorrectedExam e;
    e.when = QDateTime::currentDateTime();
    e.category = QStringLiteral("AB");
    e.kind = PaperKind::AB;
    e.secondsUsed = 900;
    for (int slot = 0; slot < 30; ++slot) {
        const bool wrong = slot % 9 == 0;
        e.statements.append({QStringLiteral("%1%2 01").arg(11 + slot % 25).arg(slot + 1, 3, 10, QLatin1Char('0')), QLatin1Char('V'),
                             wrong ? QLatin1Char('R') : QLatin1Char('V')});
        e.errors += wrong ? 1 : 0;
    }
    e.passed = e.errors <= 3;
    return e;
}

const PracticeAnswer kAnswer{QDateTime::currentDateTime(), QStringLiteral("AB"), QStringLiteral("12003 02"), QLatin1Char('F'), true};

// The run's classroom PC, signed in, its delivery thread busy with a slow server.
Classroom *g_classroom = nullptr;
QTemporaryDir *g_dir = nullptr;
ServerConnection *g_admin = nullptr;

void BM_RecordExam(benchmark::State &state)
{
    const CorrectedExam exam = anExam();
    for (auto _ : state)
        g_classroom->recordExam(exam);
    if (!g_classroom->takeNotice().isEmpty())
        state.SkipWithError("recording failed");
}

void BM_RecordPracticeAnswer(benchmark::State &state)
{
    for (auto _ : state)
        g_classroom->recordPracticeAnswer(kAnswer);
    if (!g_classroom->takeNotice().isEmpty())
        state.SkipWithError("recording failed");
}

// The same rows on a bare connection: one transaction, prepared inserts.
class BareInsert
{
public:
    explicit BareInsert(const QString &name) : m_name(name)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(g_dir->filePath(m_name + QStringLiteral(".sqlite")));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS records (uuid TEXT, candidate_id INTEGER, recorded_at INTEGER, category TEXT,"
                              " paper TEXT, seconds_used INTEGER, errors INTEGER, passed INTEGER, question_code TEXT, answer TEXT, right INTEGER)"));
        q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS exam_statements (record_id INTEGER, slot INTEGER, question_code TEXT,"
                              " answer TEXT, mark TEXT)"));
    }
    ~BareInsert() { QSqlDatabase::removeDatabase(m_name); }

    bool insert(const CorrectedExam *exam, const PracticeAnswer &answer)
    {
        QSqlDatabase db = QSqlDatabase::database(m_name);
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO records (uuid, candidate_id, recorded_at, category, paper, seconds_used, errors, passed,"
                                 " question_code, answer, right) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
        q.addBindValue((exam ? exam->when : answer.when).toSecsSinceEpoch());
        q.addBindValue(exam ? exam->category : answer.category);
        q.addBindValue(exam ? paperCode(exam->kind) : QVariant());
        q.addBindValue(exam ? QVariant(exam->secondsUsed) : QVariant());
        q.addBindValue(exam ? QVariant(exam->errors) : QVariant());
        q.addBindValue(exam ? QVariant(exam->passed) : QVariant());
        q.addBindValue(exam ? QVariant() : answer.questionCode);
        q.addBindValue(exam ? QVariant() : QString(answer.answer));
        q.addBindValue(exam ? QVariant() : QVariant(answer.right));
        if (!q.exec())
            return false;
        if (exam) {
            const qint64 id = q.lastInsertId().toLongLong();
            q.prepare(QStringLiteral("INSERT INTO exam_statements (record_id, slot, question_code, answer, mark) VALUES (?, ?, ?, ?, ?)"));
            for (int slot = 0; slot < exam->statements.size(); ++slot) {
                const RecordedStatement &s = exam->statements.at(slot);
                q.addBindValue(id);
                q.addBindValue(slot);
                q.addBindValue(s.questionCode);
                q.addBindValue(QString(s.answer));
                q.addBindValue(QString(s.mark));
                if (!q.exec())
                    return false;
            }
        }
        return db.commit();
    }

private:
    QString m_name;
};

void BM_RecordExam_Baseline(benchmark::State &state)
{
    const CorrectedExam exam = anExam();
    BareInsert bare(QStringLiteral("exams"));
    for (auto _ : state) {
        if (!bare.insert(&exam, kAnswer))
            state.SkipWithError("insert failed");
    }
}

void BM_RecordPracticeAnswer_Baseline(benchmark::State &state)
{
    BareInsert bare(QStringLiteral("answers"));
    for (auto _ : state) {
        if (!bare.insert(nullptr, kAnswer))
            state.SkipWithError("insert failed");
    }
}

// A connection to the server whose statements the delay leaves alone.
std::unique_ptr<ServerConnection> directConnection(const QString &service)
{
    auto server = std::make_unique<ServerConnection>(service);
    if (!server->open())
        return nullptr;
    QSqlQuery q(server->db());
    q.exec(QStringLiteral("SET tavri.bench_direct = 'on'"));
    return server;
}

// Twenty-five exams a day, going back one day after another: the day's limits stay far,
// even where a change of summer time puts two of those days on one Italian day.
QDateTime spreadDay(qint64 n)
{
    return QDateTime::currentDateTime().addDays(-(n / 25));
}

void BM_DeliverExam(benchmark::State &state)
{
    const std::unique_ptr<ServerConnection> server = directConnection(QStringLiteral("tavri"));
    if (!server)
        return state.SkipWithError("no connection");
    const Candidates::SignIn in = Candidates::signIn(server->db(), QStringLiteral("D001"), QStringLiteral("1357"));
    ServerWriter writer(server->db());
    CorrectedExam exam = anExam();
    // Counted over the harness's runs, so each exam falls on a day with room.
    static qint64 n = 0;
    for (auto _ : state) {
        exam.when = spreadDay(n++);
        server->db().transaction();
        const QSqlError error = writer.insertExam(QUuid::createUuid(), in.candidate.id, in.proof, exam);
        if (error.isValid() || !server->db().commit())
            return state.SkipWithError(qPrintable(error.text()));
    }
}

// The rows as the classroom role inserted them up to schema version 2 (only the
// administrator may now).
void BM_DeliverExam_Baseline(benchmark::State &state)
{
    const std::unique_ptr<ServerConnection> server = directConnection(QStringLiteral("tavri-admin"));
    if (!server)
        return state.SkipWithError("no connection");
    QSqlQuery exam(server->db());
    QSqlQuery answer(server->db());
    exam.prepare(QStringLiteral("INSERT INTO tavri.exams (id, candidate_id, taken_at, category, paper, seconds_used, errors, passed)"
                                " VALUES (?, (SELECT id FROM tavri.candidates WHERE code = 'D002'), to_timestamp(?), ?, ?, ?, ?, ?)"
                                " ON CONFLICT DO NOTHING"));
    answer.prepare(QStringLiteral("INSERT INTO tavri.answers (id, candidate_id, answered_at, category, question_code, answer, mark,"
                                  " exam_id, slot) VALUES (?, (SELECT id FROM tavri.candidates WHERE code = 'D002'), to_timestamp(?),"
                                  " ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"));
    const CorrectedExam e = anExam();
    static qint64 n = 0;
    for (auto _ : state) {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const qint64 when = spreadDay(n++).toSecsSinceEpoch();
        server->db().transaction();
        for (const QVariant &v : {QVariant(id), QVariant(when), QVariant(e.category), QVariant(paperCode(e.kind)),
                                  QVariant(e.secondsUsed), QVariant(e.errors), QVariant(e.passed)})
            exam.addBindValue(v);
        bool ok = exam.exec();
        for (int slot = 0; ok && slot < e.statements.size(); ++slot) {
            const RecordedStatement &st = e.statements.at(slot);
            for (const QVariant &v : {QVariant(QUuid::createUuid().toString(QUuid::WithoutBraces)), QVariant(when), QVariant(e.category),
                                      QVariant(st.questionCode), QVariant(QString(st.answer)), QVariant(QString(st.mark)), QVariant(id),
                                      QVariant(slot)})
                answer.addBindValue(v);
            ok = answer.exec();
        }
        if (!ok || !server->db().commit())
            return state.SkipWithError("insert failed");
    }
}

void signInWith(benchmark::State &state, const QString &code)
{
    const std::unique_ptr<ServerConnection> server = directConnection(QStringLiteral("tavri"));
    if (!server)
        return state.SkipWithError("no connection");
    for (auto _ : state) {
        if (Candidates::signIn(server->db(), code, QStringLiteral("0000")).outcome != Candidates::SignIn::Outcome::Refused)
            return state.SkipWithError("not refused");
        // Wrong PINs would hold the known code back after five.
        state.PauseTiming();
        QSqlQuery reset(g_admin->db());
        reset.exec(QStringLiteral("UPDATE tavri.candidates SET failed_attempts = 0, locked_until = NULL"));
        state.ResumeTiming();
    }
}

void BM_SignInUnknownCode(benchmark::State &state)
{
    signInWith(state, QStringLiteral("NESSUNO"));
}

void BM_SignInUnknownCode_Baseline(benchmark::State &state)
{
    signInWith(state, QStringLiteral("D001"));
}

} // namespace

BENCHMARK(BM_DeliverExam)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DeliverExam_Baseline)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SignInUnknownCode)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SignInUnknownCode_Baseline)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_RecordExam)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_RecordExam_Baseline)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_RecordPracticeAnswer)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_RecordPracticeAnswer_Baseline)->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchSchoolServer server;
    if (!server.isReady()) {
        std::fprintf(stderr, "bench_classroom: the server could not be set up\n");
        return 1;
    }
    {
        ServerConnection admin(QStringLiteral("tavri-admin"));
        if (!admin.open() || !runSql(admin.db(), QStringLiteral("INSERT INTO tavri.candidates (code, full_name, pin_hash)"
                                                                " VALUES ('R001', 'Rossi Maria', tavri.pin_hash('4821')),"
                                                                " ('D001', 'Diretti Dario', tavri.pin_hash('1357')),"
                                                                " ('D002', 'Diretti Dora', tavri.pin_hash('1357'))")))
            return 1;
    }
    QTemporaryDir dir;
    g_dir = &dir;
    SystemClock clock;
    Classroom classroom(clock, dir.filePath(QStringLiteral("aula.sqlite")), QStringLiteral("tavri"));
    if (!classroom.start()
        || classroom.signIn(QStringLiteral("R001"), QStringLiteral("4821")).outcome != Candidates::SignIn::Outcome::SignedIn) {
        std::fprintf(stderr, "bench_classroom: the candidate could not sign in\n");
        return 1;
    }
    // From now on every statement that stores a result waits 100 ms on the server.
    {
        ServerConnection admin(QStringLiteral("tavri-admin"));
        if (!admin.open()
            || !runSql(admin.db(), QStringLiteral("CREATE FUNCTION tavri.late() RETURNS trigger LANGUAGE plpgsql AS"
                                                  " $$ BEGIN IF current_setting('tavri.bench_direct', true) IS DISTINCT FROM 'on' THEN"
                                                  " PERFORM pg_sleep(0.1); END IF; RETURN NULL; END $$"))
            || !runSql(admin.db(), QStringLiteral("CREATE TRIGGER late BEFORE INSERT ON tavri.exams FOR EACH STATEMENT EXECUTE FUNCTION tavri.late()"))
            || !runSql(admin.db(), QStringLiteral("CREATE TRIGGER late BEFORE INSERT ON tavri.answers FOR EACH STATEMENT EXECUTE FUNCTION tavri.late()")))
            return 1;
    }
    g_classroom = &classroom;
    ServerConnection admin(QStringLiteral("tavri-admin"));
    if (!admin.open())
        return 1;
    g_admin = &admin;
    const int result = runBenchmarks(argc, argv);
    std::fprintf(stderr, "%d records still waiting for the server at the end\n", classroom.countWaiting());
    return result;
}

// Recording on a classroom PC while the school's server answers 100 ms late (a delay
// added on the server's side to every statement that stores a result): an exam of 30
// statements and a practice answer recorded by the program, which commits them to the
// PC's outbox while its delivery thread waits on the server, beside the same rows
// inserted on a bare local SQLite connection with the outbox's journal and
// synchronisation.
#include "BaselineRatio.h"
#include "BenchSchoolServer.h"

#include "classroom/Classroom.h"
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

} // namespace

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
                                                                " VALUES ('R001', 'Rossi Maria', tavri.pin_hash('4821'))")))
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
                                                  " $$ BEGIN PERFORM pg_sleep(0.1); RETURN NULL; END $$"))
            || !runSql(admin.db(), QStringLiteral("CREATE TRIGGER late BEFORE INSERT ON tavri.exams FOR EACH STATEMENT EXECUTE FUNCTION tavri.late()"))
            || !runSql(admin.db(), QStringLiteral("CREATE TRIGGER late BEFORE INSERT ON tavri.answers FOR EACH STATEMENT EXECUTE FUNCTION tavri.late()")))
            return 1;
    }
    g_classroom = &classroom;
    const int result = runBenchmarks(argc, argv);
    std::fprintf(stderr, "%d records still waiting for the server at the end\n", classroom.countWaiting());
    return result;
}

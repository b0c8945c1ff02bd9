// The instructor's report on a generated class of 500 candidates with 100 exams each
// (50 000 exams, 1 500 000 answers), read from a PostgreSQL server of its own (the
// tests' tests/support/pg_server.sh, started and stopped here): the whole report as
// `tavri-class report` makes it, beside one bare query that reads the same rows.
#include "BaselineRatio.h"

#include "history/school/ClassReport.h"
#include "history/school/SchoolSchema.h"
#include "history/school/ServerConnection.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace {

constexpr int kCandidates = 500;
constexpr int kExamsEach = 100;

const QString kState = QStringLiteral(TAVRI_BENCH_SERVER_STATE);

bool serverScript(const QString &command)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start(QStringLiteral("sh"), {QStringLiteral(TAVRI_PG_SERVER_SCRIPT), command, kState});
    return script.waitForFinished(180000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}

// The setting of the server's own service file (the socket's folder, the port).
QString serverSetting(const QString &key)
{
    QFile file(kState + QStringLiteral("/pg_service.conf"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return QString();
}

bool run(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    std::fprintf(stderr, "%s\n%s\n", qPrintable(sql.left(80)), qPrintable(q.lastError().text()));
    return false;
}

// The server, started for this run and stopped at its end, with the class laid out in
// the database "tavri" and the services tavri-admin and tavri-istruttore.
class BenchServer
{
public:
    BenchServer()
    {
        if (!serverScript(QStringLiteral("start")))
            return;
        m_started = true;
        const QString services = kState + QStringLiteral("/bench_services.conf");
        QFile file(services);
        if (!file.open(QIODevice::WriteOnly))
            return;
        for (const auto &[service, user, database] : {std::tuple{"server", "postgres", "postgres"}, std::tuple{"tavri-admin", "postgres", "tavri"},
                                                       std::tuple{"tavri-istruttore", "tavri_istruttore", "tavri"}})
            file.write(QStringLiteral("[%1]\nhost=%2\nport=%3\nuser=%4\ndbname=%5\n\n")
                           .arg(QLatin1String(service), serverSetting(QStringLiteral("host")), serverSetting(QStringLiteral("port")),
                                QLatin1String(user), QLatin1String(database))
                           .toUtf8());
        file.close();
        qputenv("PGSERVICEFILE", services.toLocal8Bit());
        m_ready = generate();
    }

    ~BenchServer()
    {
        if (m_started)
            serverScript(QStringLiteral("stop"));
    }

    bool isReady() const { return m_ready; }

private:
    static bool generate()
    {
        {
            ServerConnection server(QStringLiteral("server"));
            if (!server.open() || !run(server.db(), QStringLiteral("CREATE DATABASE tavri")))
                return false;
        }
        ServerConnection admin(QStringLiteral("tavri-admin"));
        int from = 0;
        QString problem;
        if (!admin.open() || !SchoolSchema::migrate(admin.db(), &from, &problem)) {
            std::fprintf(stderr, "%s %s\n", qPrintable(admin.problem()), qPrintable(problem));
            return false;
        }
        std::fprintf(stderr, "Generating %d candidates with %d exams each...\n", kCandidates, kExamsEach);
        return run(admin.db(), QStringLiteral("SET statement_timeout = 0"))
               && run(admin.db(), QStringLiteral("INSERT INTO tavri.candidates (code, full_name, pin_hash)"
                                                 " SELECT 'A' || lpad(g::text, 3, '0'), 'Allievo ' || g, 'x' FROM generate_series(1, %1) g")
                                      .arg(kCandidates))
               // Exams over the last 100 days, 0 to 10 errors.
               && run(admin.db(), QStringLiteral("INSERT INTO tavri.exams (id, candidate_id, taken_at, category, paper, seconds_used, errors, passed)"
                                                 " SELECT gen_random_uuid(), c.id, now() - e * interval '1 day', 'AB', 'AB', 1200,"
                                                 " (c.id * 31 + e * 17) % 11, (c.id * 31 + e * 17) % 11 <= 3"
                                                 " FROM tavri.candidates c, generate_series(1, %1) e")
                                      .arg(kExamsEach))
               // Each exam's 30 statements across the 25 AB chapters, the first ones wrong.
               && run(admin.db(), QStringLiteral("INSERT INTO tavri.answers (id, candidate_id, answered_at, category, question_code, answer, mark, exam_id, slot)"
                                                 " SELECT gen_random_uuid(), x.candidate_id, x.taken_at, 'AB',"
                                                 " lpad((11 + (s * 7 + x.errors * 3 + x.candidate_id) % 25)::text, 2, '0') || lpad((s + 1)::text, 3, '0') || ' 01',"
                                                 " 'V', CASE WHEN s < x.errors THEN 'R' ELSE 'V' END, x.id, s"
                                                 " FROM tavri.exams x, generate_series(0, 29) s"))
               && run(admin.db(), QStringLiteral("VACUUM ANALYZE"));
    }

    bool m_started = false;
    bool m_ready = false;
};

// The instructors' connection of the run, open while the benchmarks run.
ServerConnection *g_instructor = nullptr;

void BM_ClassReport(benchmark::State &state)
{
    ServerConnection &server = *g_instructor;
    for (auto _ : state) {
        QString problem;
        const std::optional<ClassReport> report = ClassReport::read(server.db(), ReadinessRule(), QDateTime::currentDateTime(), &problem);
        if (!report || report->candidates.size() != kCandidates) {
            state.SkipWithError(qPrintable(problem));
            return;
        }
        benchmark::DoNotOptimize(report->lines());
    }
}

void BM_ClassReport_Baseline(benchmark::State &state)
{
    ServerConnection &server = *g_instructor;
    for (auto _ : state) {
        QSqlQuery q(server.db());
        if (!q.exec(QStringLiteral("SELECT (SELECT count(*) FILTER (WHERE mark <> 'V') FROM tavri.answers),"
                                   " (SELECT sum(errors) FROM tavri.exams)"))
            || !q.next()) {
            state.SkipWithError(qPrintable(q.lastError().text()));
            return;
        }
        benchmark::DoNotOptimize(q.value(0).toLongLong());
    }
}

} // namespace

BENCHMARK(BM_ClassReport)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ClassReport_Baseline)->Unit(benchmark::kMillisecond)->MinTime(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchServer server;
    if (!server.isReady()) {
        std::fprintf(stderr, "bench_classreport: the server or the class could not be set up\n");
        return 1;
    }
    ServerConnection instructor(QStringLiteral("tavri-istruttore"));
    if (!instructor.open()) {
        std::fprintf(stderr, "bench_classreport: %s\n", qPrintable(instructor.problem()));
        return 1;
    }
    g_instructor = &instructor;
    return runBenchmarks(argc, argv);
}

// The instructor's report on a generated class of 500 candidates with 100 exams each
// (50 000 exams, 1 500 000 answers), read from a PostgreSQL server of its own (the
// tests' tests/support/pg_server.sh, started and stopped here): the whole report as
// `tavri-class report` makes it, beside one bare query that reads the same rows.
#include "BaselineRatio.h"
#include "BenchSchoolServer.h"

#include "classroom/ClassReport.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>

namespace {

constexpr int kCandidates = 500;
constexpr int kExamsEach = 100;

// The class of the run, generated once the server is up.
bool generateClass()
{
    ServerConnection admin(QStringLiteral("tavri-admin"));
    if (!admin.open()) {
        std::fprintf(stderr, "%s\n", qPrintable(admin.problem()));
        return false;
    }
    std::fprintf(stderr, "Generating %d candidates with %d exams each...\n", kCandidates, kExamsEach);
    return runSql(admin.db(), QStringLiteral("SET statement_timeout = 0"))
           && runSql(admin.db(), QStringLiteral("INSERT INTO tavri.candidates (code, full_name, pin_hash)"
                                             " SELECT 'A' || lpad(g::text, 3, '0'), 'Allievo ' || g, 'x' FROM generate_series(1, %1) g")
                                  .arg(kCandidates))
           // Exams over the last 100 days, 0 to 10 errors.
           && runSql(admin.db(), QStringLiteral("INSERT INTO tavri.exams (id, candidate_id, taken_at, category, paper, seconds_used, errors, passed)"
                                             " SELECT gen_random_uuid(), c.id, now() - e * interval '1 day', 'AB', 'AB', 1200,"
                                             " (c.id * 31 + e * 17) % 11, (c.id * 31 + e * 17) % 11 <= 3"
                                             " FROM tavri.candidates c, generate_series(1, %1) e")
                                  .arg(kExamsEach))
           // Each exam's 30 statements across the 25 AB chapters, the first ones wrong.
           && runSql(admin.db(), QStringLiteral("INSERT INTO tavri.answers (id, candidate_id, answered_at, category, question_code, answer, mark, exam_id, slot)"
                                             " SELECT gen_random_uuid(), x.candidate_id, x.taken_at, 'AB',"
                                             " lpad((11 + (s * 7 + x.errors * 3 + x.candidate_id) % 25)::text, 2, '0') || lpad((s + 1)::text, 3, '0') || ' 01',"
                                             " 'V', CASE WHEN s < x.errors THEN 'R' ELSE 'V' END, x.id, s"
                                             " FROM tavri.exams x, generate_series(0, 29) s"))
           && runSql(admin.db(), QStringLiteral("VACUUM ANALYZE"));
}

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
    BenchSchoolServer server;
    if (!server.isReady() || !generateClass()) {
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

// The results history on a generated history of 20 000 recorded answers (400 exams and
// 8 000 practice answers over both categories):
// - recording one corrected exam (31 rows) and one practice answer, each one
//   transaction, beside the same inserts on a bare SQLite connection to a copy of the
//   same file, with the same journal and synchronisation;
// - opening the history screen (its queries, the mistake list matched to the bank, the
//   screen built, scaled and painted), beside the same three queries on a bare SQLite
//   connection.
#include "ScreenBenchmarkMain.h"

#include "core/AppState.h"
#include "core/QuestionRecord.h"
#include "results/SqliteResultsStore.h"
#include "results/ui/HistoryScreen.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

// 400 exams of 30 statements make 12000 answer rows; with 8000 practice answers that gives the
// 20000 of the history.
constexpr int kExams = 400;
constexpr int kPracticeAnswers = 8000;

// A bank that fills every chapter of the table: stems of four statements.
QuestionBank bankFor(const Category &category)
{
    // The leading record comes before the statements. The random picks below draw bank indices
    // from 1 to lastIndex.
    QStringList records{QStringLiteral("banca")};
    for (int c = 0; c < category.chapters.count(); ++c) {
        const ChapterRange range = category.chapters.rangeAt(c);
        for (int i = range.first; i <= range.last; ++i) {
            const int offset = i - range.first;
            // The code is the two-digit chapter, a three-digit stem (offset / 4 + 1) and a
            // two-digit statement (offset % 4 + 1). For example, chapter index 2 with a zero code
            // offset and offset 9 gives "03003 02".
            records << QStringLiteral("%1%2 %3 000 V                 Affermazione di prova numero %4")
                           .arg(c + 1 + category.chapterCodeOffset, 2, 10, QLatin1Char('0'))
                           .arg(offset / 4 + 1, 3, 10, QLatin1Char('0'))
                           .arg(offset % 4 + 1, 2, 10, QLatin1Char('0'))
                           .arg(i);
        }
    }
    return QuestionBank(records);
}

QString codeAt(const Category &category, int index)
{
    return QuestionRecord(category.bank.record(index)).questionCode();
}

CorrectedExam randomExam(const Category &category, PaperKind kind, qint64 n, QRandomGenerator &random)
{
    CorrectedExam e;
    // Exam n is dated one hour after exam n - 1, from a fixed second, so time order follows n.
    e.when = QDateTime::fromSecsSinceEpoch(1'760'000'000 + n * 3600);
    e.kind = kind;
    e.category = category.shortName;
    // bounded(low, high) excludes high, so the time used is 300 to examSeconds - 1.
    e.secondsUsed = int(random.bounded(300, category.examSeconds));
    for (int slot = 0; slot < 30; ++slot) {
        const int index = int(random.bounded(1, category.bank.lastIndex() + 1));
        // Each statement is wrong with probability 12/100, about 3.6 errors per exam against the
        // pass limit of 3.
        const bool wrong = random.bounded(100) < 12;
        // The recorded answer is always 'V'; the mark is 'R' when the statement is counted wrong.
        e.statements.append({codeAt(category, index), QLatin1Char('V'), wrong ? QLatin1Char('R') : QLatin1Char('V')});
        e.errors += wrong ? 1 : 0;
    }
    e.passed = e.errors <= 3;
    return e;
}

PracticeAnswer randomAnswer(const Category &category, qint64 n, QRandomGenerator &random)
{
    const int index = int(random.bounded(1, category.bank.lastIndex() + 1));
    // Practice answers are one minute apart. bounded(100) >= 15 holds for 85 of the 100 values, so
    // about 85% are right.
    return {QDateTime::fromSecsSinceEpoch(1'760'000'000 + n * 60), category.shortName, codeAt(category, index), QLatin1Char('F'),
            random.bounded(100) >= 15};
}

// The banks and a history file of 20 000 answers, made once.
struct History
{
    QTemporaryDir dir;
    AppState state;
    QString path;

    History()
    {
        // The banks must be filled before generating, because codeAt reads the category's bank.
        state.ab.bank = bankFor(state.ab);
        state.am.bank = bankFor(state.am);
        path = dir.filePath(QStringLiteral("storico.sqlite"));
        SqliteResultsStore store(path);
        if (!store.open())
            qFatal("%s", qPrintable(store.problemMessage()));
        // The fixed seed makes the generated history the same on every run.
        QRandomGenerator random(7);
        for (int n = 0; n < kExams; ++n) {
            // n % 3 == 0 makes 134 of the 400 exams AM. In the loop below, n % 4 == 0 makes 2000
            // of the 8000 practice answers AM.
            const bool am = n % 3 == 0;
            store.recordExam(randomExam(am ? state.am : state.ab, am ? PaperKind::AM : PaperKind::AB, n, random));
        }
        for (int n = 0; n < kPracticeAnswers; ++n)
            store.recordPracticeAnswer(randomAnswer(n % 4 == 0 ? state.am : state.ab, n, random));
    }

    // A copy of the generated file, for a benchmark that adds to it.
    QString copy(const QString &name) const
    {
        const QString target = dir.filePath(name);
        // QFile::copy does not overwrite an existing file, so the old copy is removed first.
        QFile::remove(target);
        QFile::copy(path, target);
        return target;
    }
};

History &history()
{
    // A function-local static, so the history is generated once, outside any timed loop, by
    // whichever benchmark asks first.
    static History h;
    return h;
}

// A bare SQLite connection with the store's journal and synchronisation.
struct Bare
{
    sqlite3 *db = nullptr;
    explicit Bare(const QString &path)
    {
        // Opened without SQLITE_OPEN_CREATE, so the file must already exist; callers pass the
        // generated history or a fresh copy of it.
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
    }
    ~Bare() { sqlite3_close_v2(db); }
    void exec(const char *sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        return statement;
    }
};

void BM_RecordExam(benchmark::State &state)
{
    // Each recording benchmark writes to its own copy, so its inserts never reach the file the
    // screen benchmarks read. The copy still grows by one exam per iteration.
    SqliteResultsStore store(history().copy(QStringLiteral("exam.sqlite")));
    if (!store.open())
        state.SkipWithError("open failed");
    QRandomGenerator random(11);
    // Seed 11 and n = kExams give the same exam here as in the bare baseline, dated one hour after
    // the last generated exam.
    const CorrectedExam exam = randomExam(history().state.ab, PaperKind::AB, kExams, random);
    for (auto _ : state) {
        if (!store.recordExam(exam))
            state.SkipWithError("record failed");
    }
}

void BM_RecordExam_Baseline(benchmark::State &state)
{
    Bare bare(history().copy(QStringLiteral("exam-bare.sqlite")));
    sqlite3_stmt *exam = bare.prepare(
        "INSERT INTO exams (taken_at, category, paper, seconds_used, errors, passed) VALUES (?, ?, ?, ?, ?, ?)");
    sqlite3_stmt *answer = bare.prepare("INSERT INTO answers (answered_at, category, question_code, answer, mark,"
                                        " exam_id, slot) VALUES (?, ?, ?, ?, ?, ?, ?)");
    QRandomGenerator random(11);
    const CorrectedExam e = randomExam(history().state.ab, PaperKind::AB, kExams, random);
    // The codes are converted once, before the loop. Bound with SQLITE_STATIC, they are not copied
    // by SQLite, so they must stay alive until the statement is finalized.
    QList<QByteArray> codes;
    for (const RecordedStatement &s : e.statements)
        codes << s.questionCode.toUtf8();
    for (auto _ : state) {
        // One transaction per iteration: the exam row, then its 30 answer rows, committed
        // together.
        bare.exec("BEGIN");
        sqlite3_bind_int64(exam, 1, e.when.toSecsSinceEpoch());
        sqlite3_bind_text(exam, 2, "AB", -1, SQLITE_STATIC);
        sqlite3_bind_text(exam, 3, "AB", -1, SQLITE_STATIC);
        sqlite3_bind_int(exam, 4, e.secondsUsed);
        sqlite3_bind_int(exam, 5, e.errors);
        sqlite3_bind_int(exam, 6, e.passed);
        sqlite3_step(exam);
        sqlite3_reset(exam);
        // The id of the exam row just inserted becomes every answer's exam_id; it is read after
        // the step, before the next insert changes it.
        const sqlite3_int64 id = sqlite3_last_insert_rowid(bare.db);
        for (int slot = 0; slot < codes.size(); ++slot) {
            sqlite3_bind_int64(answer, 1, e.when.toSecsSinceEpoch());
            sqlite3_bind_text(answer, 2, "AB", -1, SQLITE_STATIC);
            sqlite3_bind_text(answer, 3, codes.at(slot).constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(answer, 4, "V", -1, SQLITE_STATIC);
            sqlite3_bind_text(answer, 5, e.statements.at(slot).mark == QLatin1Char('V') ? "V" : "R", -1, SQLITE_STATIC);
            sqlite3_bind_int64(answer, 6, id);
            sqlite3_bind_int(answer, 7, slot);
            sqlite3_step(answer);
            sqlite3_reset(answer);
        }
        bare.exec("COMMIT");
    }
    sqlite3_finalize(exam);
    sqlite3_finalize(answer);
}

void BM_RecordPracticeAnswer(benchmark::State &state)
{
    SqliteResultsStore store(history().copy(QStringLiteral("answer.sqlite")));
    if (!store.open())
        state.SkipWithError("open failed");
    QRandomGenerator random(13);
    const PracticeAnswer answer = randomAnswer(history().state.ab, kPracticeAnswers, random);
    for (auto _ : state) {
        if (!store.recordPracticeAnswer(answer))
            state.SkipWithError("record failed");
    }
}

void BM_RecordPracticeAnswer_Baseline(benchmark::State &state)
{
    Bare bare(history().copy(QStringLiteral("answer-bare.sqlite")));
    // Practice answers carry NULL exam_id and slot, which marks them as outside any exam.
    sqlite3_stmt *insert = bare.prepare("INSERT INTO answers (answered_at, category, question_code, answer, mark,"
                                        " exam_id, slot) VALUES (?, ?, ?, ?, ?, NULL, NULL)");
    QRandomGenerator random(13);
    const PracticeAnswer a = randomAnswer(history().state.ab, kPracticeAnswers, random);
    // Kept outside the loop, because it is bound with SQLITE_STATIC.
    const QByteArray code = a.questionCode.toUtf8();
    for (auto _ : state) {
        bare.exec("BEGIN");
        sqlite3_bind_int64(insert, 1, a.when.toSecsSinceEpoch());
        sqlite3_bind_text(insert, 2, "AB", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, code.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, "F", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, a.right ? "V" : "R", -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        bare.exec("COMMIT");
    }
    sqlite3_finalize(insert);
}

void BM_OpenHistoryScreen(benchmark::State &state)
{
    SqliteResultsStore store(history().path);
    // Opened read-only, so building the screen cannot alter the shared history the other
    // benchmarks copy.
    if (!store.open(SqliteResultsStore::Mode::ReadOnly))
        state.SkipWithError("open failed");
    for (auto _ : state) {
        // A new screen in each iteration, so the timed work includes its queries and matching as
        // well as the painting done by grab.
        HistoryScreen screen(history().state, store, HistoryScreen::DrillOpener());
        benchmark::DoNotOptimize(screen.grab());
    }
    // Runs after the loop, so it is not timed.
    benchmark::DoNotOptimize(store.exams().size());
}

void BM_OpenHistoryScreen_Baseline(benchmark::State &state)
{
    Bare bare(history().path);
    sqlite3_stmt *exams = bare.prepare(
        "SELECT taken_at, paper, seconds_used, errors, passed FROM exams WHERE category = 'AB' ORDER BY id DESC LIMIT 30");
    sqlite3_stmt *chapters = bare.prepare("SELECT substr(question_code, 1, 2), count(*), sum(mark <> 'V') FROM answers"
                                          " WHERE category = 'AB' GROUP BY 1 ORDER BY 1");
    sqlite3_stmt *mistakes = bare.prepare("SELECT category, question_code, mark, max(id) FROM answers WHERE category = 'AB'"
                                          " GROUP BY category, question_code ORDER BY category, question_code");
    for (auto _ : state) {
        qint64 sum = 0;
        for (sqlite3_stmt *q : {exams, chapters, mistakes}) {
            // Each row is stepped and its second column read, so each query runs to the end; the
            // sum keeps the reads from being dropped.
            while (sqlite3_step(q) == SQLITE_ROW)
                sum += sqlite3_column_bytes(q, 1);
            // Reset so the next iteration runs the query again from the start.
            sqlite3_reset(q);
        }
        benchmark::DoNotOptimize(sum);
    }
    for (sqlite3_stmt *q : {exams, chapters, mistakes})
        sqlite3_finalize(q);
}

} // namespace

BENCHMARK(BM_RecordExam)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordExam_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordPracticeAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordPracticeAnswer_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHistoryScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHistoryScreen_Baseline)->Unit(benchmark::kMillisecond);

TAVRI_SCREEN_BENCHMARK_MAIN()

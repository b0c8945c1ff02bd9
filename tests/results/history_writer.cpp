// A second process on a history file, for the tests that need one:
//   history_writer loop FILE N records exams N, N + 1, ... (each with its 30 statements,
//                              its number as the seconds used) and practice answers
//                              without end, printing "exam N" once exam N is committed;
//                              the test kills it at a random moment.
//   history_writer lock FILE   takes the file for itself (exclusive locking mode), so
//                              no other connection can even read it; prints "ready".
//   history_writer hold FILE   keeps a write transaction open, so no other connection
//                              can write; prints "ready".
// Both lock modes wait until they are killed.
//   history_writer recorder FILE  opens FILE as the program does, as the user "nobody"
//                              when started by root (who may write any file), and
//                              prints whether the history is offered, the notice at
//                              the start, the notice after an exam is recorded, and
//                              the number of exams then listed.
#include "results/HistoryRecorder.h"
#include "results/SqliteResultsStore.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>
#include <grp.h>
#include <unistd.h>

namespace {

CorrectedExam numberedExam(int n)
{
    CorrectedExam exam;
    exam.when = QDateTime::fromSecsSinceEpoch(1'700'000'000 + n);
    exam.category = QStringLiteral("AM");
    exam.kind = PaperKind::AM;
    exam.secondsUsed = n;
    exam.errors = n % 31;
    exam.passed = exam.errors <= 3;
    for (int slot = 0; slot < 30; ++slot) {
        const QString code = QStringLiteral("%1%2 01").arg(slot / 3 + 1, 2, 10, QLatin1Char('0')).arg(n % 1000, 3, 10, QLatin1Char('0'));
        exam.statements.append({code, QLatin1Char('V'), slot < exam.errors ? QLatin1Char('R') : QLatin1Char('V')});
    }
    return exam;
}

int loop(const QString &path, int first)
{
    SqliteResultsStore store(path);
    if (!store.open()) {
        std::fprintf(stderr, "%s\n", qPrintable(store.problemMessage()));
        return 1;
    }
    for (int n = first;; ++n) {
        if (!store.recordExam(numberedExam(n)))
            return 1;
        std::printf("exam %d\n", n);
        std::fflush(stdout);
        if (!store.recordPracticeAnswer({QDateTime::fromSecsSinceEpoch(1'700'000'000 + n), QStringLiteral("AB"),
                                         QStringLiteral("11001 01"), QLatin1Char('F'), n % 2 == 0}))
            return 1;
    }
}

int lock(const QString &path, bool exclusive)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(path);
    if (!db.open())
        return 1;
    QSqlQuery q(db);
    if (exclusive && !q.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")))
        return 1;
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")) || !q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS other_program (x)"))
        || !q.exec(QStringLiteral("INSERT INTO other_program VALUES (1)")))
        return 1;
    if (exclusive && !q.exec(QStringLiteral("COMMIT")))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

int recorder(const QString &path)
{
    constexpr uid_t kNobody = 65534;
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
        return 1;
    HistoryRecorder history(path);
    std::printf("available %d\n", history.available() ? 1 : 0);
    std::printf("notice %s\n", history.takeNotice().toUtf8().constData());
    history.recordExam(numberedExam(1));
    std::printf("notice %s\n", history.takeNotice().toUtf8().constData());
    std::printf("exams %d\n", history.available() ? int(history.store()->exams().size()) : -1);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("loop"))
        return loop(args.at(2), args.at(3).toInt());
    if (args.size() != 3)
        return 2;
    if (args.at(1) == QLatin1String("lock"))
        return lock(args.at(2), true);
    if (args.at(1) == QLatin1String("hold"))
        return lock(args.at(2), false);
    if (args.at(1) == QLatin1String("recorder"))
        return recorder(args.at(2));
    return 2;
}

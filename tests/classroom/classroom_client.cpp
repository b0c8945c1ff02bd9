// A classroom PC without its screens, for the load and fault tests: the program's own
// recording code (Classroom: the outbox and the delivery thread) driven from the
// command line.
//   classroom_client OUTBOX CODE PIN EXAMS ANSWERS [SEED]
//       signs CODE in, records EXAMS exams and ANSWERS practice answers as fast as it
//       can, then waits until the server has them all. Prints "signed in", then
//       "recorded" once every record is in the outbox, then "delivered".
//   classroom_client OUTBOX deliver
//       signs nobody in and delivers what earlier runs left waiting; prints "delivered".
// Exits 0 when all is delivered, 1 when it cannot sign in, 3 after five minutes without
// delivering everything.
#include "classroom/Classroom.h"
#include "classroom/ServerConnection.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>

namespace {

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

CorrectedExam exam(int n, QRandomGenerator &random)
{
    CorrectedExam e;
    e.when = QDateTime::currentDateTime();
    const bool am = n % 2 == 0;
    e.category = am ? QStringLiteral("AM") : QStringLiteral("AB");
    e.kind = am ? PaperKind::AM : PaperKind::AB;
    e.secondsUsed = int(random.bounded(60, 1200));
    for (int slot = 0; slot < 30; ++slot) {
        const int chapter = am ? slot / 3 + 1 : slot % 25 + 11;
        const bool wrong = random.bounded(10) == 0;
        e.statements.append({QStringLiteral("%1%2 01").arg(chapter, 2, 10, QLatin1Char('0')).arg(slot + 1, 3, 10, QLatin1Char('0')),
                             QLatin1Char('V'), wrong ? QLatin1Char('R') : QLatin1Char('V')});
        e.errors += wrong ? 1 : 0;
    }
    e.passed = e.errors <= 3;
    return e;
}

PracticeAnswer answer(int n, QRandomGenerator &random)
{
    const int chapter = n % 25 + 11;
    return {QDateTime::currentDateTime(), QStringLiteral("AB"),
            QStringLiteral("%1%2 %3").arg(chapter).arg(n % 200 + 1, 3, 10, QLatin1Char('0')).arg(n % 4 + 1, 2, 10, QLatin1Char('0')),
            QLatin1Char('F'), random.bounded(4) != 0};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool deliverOnly = args.size() == 3 && args.at(2) == QLatin1String("deliver");
    if (!deliverOnly && args.size() != 6 && args.size() != 7)
        return 2;

    SystemClock clock;
    Classroom classroom(clock, args.at(1), ServerConnection::classroomService());
    if (!classroom.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(classroom.takeNotice()));
        return 1;
    }
    if (!deliverOnly) {
        // A server shared by thirty PCs on a loaded machine may not answer within the
        // few seconds a sign-in waits; the candidate would try again, and so does this.
        QElapsedTimer trying;
        trying.start();
        Candidates::SignIn in = classroom.signIn(args.at(2), args.at(3));
        while (in.outcome == Candidates::SignIn::Outcome::Failed && trying.elapsed() < 180000)
            in = classroom.signIn(args.at(2), args.at(3));
        if (in.outcome != Candidates::SignIn::Outcome::SignedIn) {
            std::fprintf(stderr, "%s\n", qPrintable(in.message));
            return 1;
        }
        say("signed in");
        QRandomGenerator random(args.size() == 7 ? args.at(6).toUInt() : 1);
        const int exams = args.at(4).toInt();
        const int answers = args.at(5).toInt();
        // The exams spread among the answers, as a candidate would mix them.
        for (int n = 0, e = 0; n < answers || e < exams; ++n) {
            if (n < answers)
                classroom.recordPracticeAnswer(answer(n, random));
            if (e < exams && (answers == 0 || n % std::max(1, answers / exams) == 0))
                classroom.recordExam(exam(e++, random));
        }
        const QString notice = classroom.takeNotice();
        if (!notice.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(notice));
            return 1;
        }
        say("recorded");
    }

    QElapsedTimer waited;
    waited.start();
    while (classroom.countWaiting() > 0) {
        if (waited.elapsed() > 300000)
            return 3;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    say("delivered");
    return 0;
}

// tavri-history on a history written by the program's own store.
#include "TestFolder.h"

#include "core/Category.h"
#include "results/PassEstimate.h"
#include "results/SqliteResultsStore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Fixed UTC instant for every exam. With TZ set to Europe/Rome in run(), 08:00 UTC in early March
// prints as 09:00+01:00, which is where the expected rows start.
const QDateTime kMorningUtc(QDate(2026, 3, 2), QTime(8, 0, 0), Qt::UTC);

// Builds a CorrectedExam whose statements follow marks one to one. Each mark other than 'V' adds
// an error, and the exam passes with at most three. For example "RBVVV" gives two errors and a
// pass (AM 2 IDONEO), while "RRRRV" gives four and RESPINTO.
CorrectedExam exam(PaperKind kind, int minutesLater, const QString &marks, int seconds)
{
    CorrectedExam e;
    // minutesLater shifts the start in whole minutes. 24 * 60 * 120 minutes is 120 days, landing
    // on 30 June, printed as 10:00+02:00 once summer time applies.
    e.when = kMorningUtc.addSecs(60 * minutesLater);
    e.kind = kind;
    // Only the AM paper is filed under AM; AB and RevisedAB both go to AB, so the revised exam's
    // wrong statement is listed under AB.
    e.category = kind == PaperKind::AM ? QStringLiteral("AM") : QStringLiteral("AB");
    e.secondsUsed = seconds;
    for (int i = 0; i < marks.size(); ++i) {
        const QString code = (kind == PaperKind::AM ? QStringLiteral("01001 ") : QStringLiteral("11001 "))
                             + QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        e.statements.append({code, QLatin1Char('V'), marks.at(i)});
        if (marks.at(i) != QLatin1Char('V'))
            ++e.errors;
    }
    e.passed = e.errors <= 3;
    return e;
}

} // namespace

class TestTavriHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsExamsAndMistakes_data();
    void listsExamsAndMistakes();
    void readsTheUsersHistoryByDefault();
    void refusesWrongCallsAndBadFiles_data();
    void refusesWrongCallsAndBadFiles();
    void estimatesAndPlansFromTheBanks();

private:
    // Starts the tool at the build-time path TAVRI_HISTORY_TOOL, waits up to 30 seconds and hands
    // back both output streams. An empty dataHome leaves XDG_DATA_HOME as inherited. A crash
    // returns -1, so it never equals the 0, 1 or 2 the tests expect.
    int run(const QStringList &args, QByteArray *out, QByteArray *err, const QString &dataHome = QString()) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Pins the zone so the tool's local timestamps carry fixed offsets, +01:00 in March and
        // +02:00 in June, whatever machine runs the test.
        env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Rome"));
        if (!dataHome.isEmpty())
            env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TAVRI_HISTORY_TOOL), args);
        p.waitForFinished(30000);
        *out = p.readAllStandardOutput();
        *err = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString dbPath() const { return m_dir.filePath(QStringLiteral("candidato.sqlite")); }

    QTemporaryDir m_dir;
};

void TestTavriHistory::initTestCase()
{
    SqliteResultsStore store(dbPath());
    QVERIFY(store.open());
    QVERIFY(store.recordExam(exam(PaperKind::AM, 0, QStringLiteral("RBVVV"), 612)));
    QVERIFY(store.recordExam(exam(PaperKind::AM, 30, QStringLiteral("RRRRV"), 1500)));
    QVERIFY(store.recordExam(exam(PaperKind::AB, 60, QStringLiteral("VVVVV"), 845)));
    QVERIFY(store.recordExam(exam(PaperKind::RevisedAB, 24 * 60 * 120, QStringLiteral("VVVRV"), 1000)));
    // Both AM exams marked 01001 01 wrong, yet this right practice answer keeps it out of the
    // --mistakes rows.
    QVERIFY(store.recordPracticeAnswer({kMorningUtc, QStringLiteral("AM"), QStringLiteral("01001 01"), QLatin1Char('V'), true}));
}

// The exams row prints one exam per line, oldest first, as local time, paper, errors, outcome and
// seconds, with RevisedAB shown as REV. The mistakes row holds unique codes sorted by category,
// then code: 01001 02 was wrong in both AM exams but appears once.
void TestTavriHistory::listsExamsAndMistakes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("exams") << QStringList{QStringLiteral("--db"), dbPath()}
                           << QByteArray("2026-03-02T09:00:00+01:00\tAM\t2\tIDONEO\t612\n"
                                         "2026-03-02T09:30:00+01:00\tAM\t4\tRESPINTO\t1500\n"
                                         "2026-03-02T10:00:00+01:00\tAB\t0\tIDONEO\t845\n"
                                         "2026-06-30T10:00:00+02:00\tREV\t1\tIDONEO\t1000\n");
    // 01001 01 was answered right in practice after the exams.
    QTest::newRow("mistakes") << QStringList{QStringLiteral("--mistakes"), QStringLiteral("--db"), dbPath()}
                              << QByteArray("AB\t11001 04\n"
                                            "AM\t01001 02\n"
                                            "AM\t01001 03\n"
                                            "AM\t01001 04\n");
}

void TestTavriHistory::listsExamsAndMistakes()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, expected);
    QByteArray out, err;
    QCOMPARE(run(args, &out, &err), 0);
    QCOMPARE(out, expected);
    QCOMPARE(err, QByteArray());
}

// Without --db the tool reads TAVRI/storico.sqlite under XDG_DATA_HOME. Pointing that variable at
// a temporary home holding a copy of the shared file must give the same four exam lines.
void TestTavriHistory::readsTheUsersHistoryByDefault()
{
    QTemporaryDir home;
    // QFile::copy does not create missing folders, so TAVRI must exist first.
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("TAVRI")));
    QVERIFY(QFile::copy(dbPath(), home.filePath(QStringLiteral("TAVRI/storico.sqlite"))));
    QByteArray out, err;
    QCOMPARE(run({}, &out, &err, home.path()), 0);
    QCOMPARE(out.count('\n'), 4);
    QVERIFY(out.startsWith("2026-03-02T09:00:00+01:00\tAM\t2\tIDONEO\t612\n"));
}

// Exit code 2 marks a bad command line, which also prints the usage text; 1 marks a file that is
// missing or is not a history. Every row leaves output empty, so the checks fall on the exit code
// and the error text.
void TestTavriHistory::refusesWrongCallsAndBadFiles_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");  // start of standard output
    QTest::addColumn<QString>("message"); // part of standard error
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--tutto")} << 2 << QString()
                                    << QStringLiteral("argomento sconosciuto \"--tutto\"");
    QTest::newRow("--db without a file") << QStringList{QStringLiteral("--db")} << 2 << QString()
                                         << QStringLiteral("manca il file dopo --db");
    QTest::newRow("missing file") << QStringList{QStringLiteral("--db"), QStringLiteral("/nessuna/cartella/storico.sqlite")} << 1
                                  << QString() << QStringLiteral("\"/nessuna/cartella/storico.sqlite\" non esiste");
    QTest::newRow("plan of none") << QStringList{QStringLiteral("--piano"), QStringLiteral("0")} << 2 << QString()
                                  << QStringLiteral("--piano vuole un numero intero da 1 a 500");
    QTest::newRow("plan too long") << QStringList{QStringLiteral("--piano"), QStringLiteral("501")} << 2 << QString()
                                   << QStringLiteral("--piano vuole un numero intero da 1 a 500");
    QTest::newRow("plan of words") << QStringList{QStringLiteral("--piano"), QStringLiteral("molte")} << 2 << QString()
                                   << QStringLiteral("non \"molte\"");
    QTest::newRow("unknown category") << QStringList{QStringLiteral("--piano"), QStringLiteral("5"), QStringLiteral("--categoria"),
                                                     QStringLiteral("B")}
                                      << 2 << QString() << QStringLiteral("categoria sconosciuta \"B\"");
    QTest::newRow("category without plan") << QStringList{QStringLiteral("--categoria"), QStringLiteral("AM")} << 2 << QString()
                                           << QStringLiteral("--categoria vale solo con --piano");
    // The tool's own executable is an existing file that is not a SQLite history, so it must be
    // reported as damaged, not as missing.
    QTest::newRow("not a history") << QStringList{QStringLiteral("--db"), QStringLiteral(TAVRI_HISTORY_TOOL)} << 1 << QString()
                                   << QStringLiteral("\"%1\" è danneggiato.").arg(QStringLiteral(TAVRI_HISTORY_TOOL));
}

void TestTavriHistory::refusesWrongCallsAndBadFiles()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, message);
    QByteArray out, err;
    QCOMPARE(run(args, &out, &err), exitCode);
    QVERIFY2(QString::fromUtf8(out).startsWith(output), out.constData());
    QVERIFY2(QString::fromUtf8(err).contains(message), err.constData());
    if (exitCode == 2)
        QVERIFY(err.contains("Uso: tavri-history"));
    // The tool reads and never moves what it was given.
    QVERIFY(QFile::exists(QStringLiteral(TAVRI_HISTORY_TOOL)));
}

// Known rates per chapter: the printed probability is near the exact one, and the plan
// opens with the chapters that weigh most on it.
void TestTavriHistory::estimatesAndPlansFromTheBanks()
{
    TestFolder folder;
    QByteArray out, err;
    // Before any bank file is written, --probabilita fails with exit 1 and names TAVRI.SET on
    // standard error.
    QCOMPARE(run({QStringLiteral("--probabilita"), QStringLiteral("--db"), dbPath()}, &out, &err), 1);
    QVERIFY2(err.contains("TAVRI.SET"), err.constData());
    Category ab = Category::ab();
    Category am = Category::am();
    // The same AB records feed both the bank file and ab.bank. The blueprint therefore picks codes
    // the tool will find, and gives the groups for the exact figure.
    const QStringList abRecords = syntheticBank(ab.chapters, ab.chapterCodeOffset);
    folder.writeBank(QStringLiteral("TAVRI.SET"), abRecords);
    folder.writeBank(QStringLiteral("TAVRI_AM.SET"), syntheticBank(am.chapters, am.chapterCodeOffset));
    ab.bank = QuestionBank(abRecords);
    const ExamBlueprint blueprint(ab);

    // 200 answers per AB chapter over the last week and more, as exams of 25 statements;
    // chapter 3 wrong half of the time, chapter 12 a third, the others one in fifty. AM:
    // one answer short of enough.
    QVector<double> rates(25, 0.02);
    rates[2] = 0.5;
    rates[11] = 0.3;
    const QString path = m_dir.filePath(QStringLiteral("stime.sqlite"));
    {
        SqliteResultsStore store(path);
        QVERIFY(store.open());
        for (int round = 0; round < 200; ++round) {
            CorrectedExam e;
            // Round 0 is dated 200 hours before now and each later round an hour closer, so all
            // 200 fall within about eight days of the run.
            e.when = QDateTime::currentDateTime().addSecs(-3600 * (200 - round));
            e.category = QStringLiteral("AB");
            for (int c = 0; c < 25; ++c) {
                const QVector<int> &statements = blueprint.statements(c);
                // A chapter is wrong when the round is a multiple of lround(1 / rate). Rates 0.5,
                // 0.3 and 0.02 give periods 2, 3 and 50, so 100, 67 and 4 wrong rounds of 200.
                const bool wrong = round % std::lround(1.0 / rates.at(c)) == 0;
                e.statements.append({blueprint.codeAt(statements.at(round % statements.size())), QLatin1Char('V'),
                                     wrong ? QLatin1Char('R') : QLatin1Char('V')});
            }
            QVERIFY(store.recordExam(e));
        }
        // 99 AM practice answers keep AM below the tool's threshold, so its row prints dashes.
        for (int n = 0; n < 99; ++n)
            QVERIFY(store.recordPracticeAnswer({QDateTime::currentDateTime(), QStringLiteral("AM"), QStringLiteral("01001 01"),
                                                QLatin1Char('V'), true}));
    }
    // The share of rounds that were wrong in each chapter.
    QVector<double> actual;
    // Recomputes the real wrong shares from the periods: 0.3 becomes ceil(200 / 3) / 200 = 0.335,
    // while 0.5 and 0.02 stay exact at 100 and 4 of 200.
    for (double rate : std::as_const(rates))
        actual << std::ceil(200.0 / std::lround(1.0 / rate)) / 200.0;

    // The output is one newline-ended line each for AB, REV and AM, so splitting yields a fourth,
    // empty element.
    QCOMPARE(run({QStringLiteral("--probabilita"), QStringLiteral("--db"), path}, &out, &err), 0);
    const QList<QByteArray> lines = out.split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(2), QByteArray("AM\t-\t-\t-"));
    QCOMPARE(lines.at(3), QByteArray());
    for (int l = 0; l < 2; ++l) {
        const QList<QByteArray> fields = lines.at(l).split('\t');
        QCOMPARE(fields.size(), 4);
        QCOMPARE(fields.at(0), l == 0 ? QByteArray("AB") : QByteArray("REV"));
        const int probability = fields.at(1).toInt();
        QVERIFY(fields.at(2).toInt() <= probability && probability <= fields.at(3).toInt());
        if (l == 0) {
            // Only AB is checked against passProbabilityAt, using the AB paper's groups and the
            // real shares, allowing four whole points either way.
            const int exact = wholePercent(passProbabilityAt(blueprint.groups(PaperKind::AB), actual));
            QVERIFY2(std::abs(probability - exact) <= 4, qPrintable(QStringLiteral("%1 %2").arg(probability).arg(exact)));
        }
    }

    QCOMPARE(run({QStringLiteral("--piano"), QStringLiteral("12"), QStringLiteral("--categoria"), QStringLiteral("AB"),
                  QStringLiteral("--db"), path},
                 &out, &err),
             0);
    const QList<QByteArray> plan = out.trimmed().split('\n');
    QCOMPARE(plan.size(), 12);
    QStringList firstChapters;
    // Each plan line starts with the item's code. With AB's chapterCodeOffset, chapters 3 and 12
    // read as 13 and 22 there.
    for (int n = 0; n < 6; ++n)
        firstChapters << QString::fromLatin1(plan.at(n).left(2));
    firstChapters.sort();
    // Sorting drops the order, so the check is only that the six opening items split three and
    // three between the two weakest chapters.
    QCOMPARE(firstChapters, (QStringList{"13", "13", "13", "22", "22", "22"}));
}

QTEST_GUILESS_MAIN(TestTavriHistory)
#include "tst_tavrihistory.moc"

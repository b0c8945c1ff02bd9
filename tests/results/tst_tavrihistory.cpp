// tavri-history on a history written by the program's own store.
#include "results/SqliteResultsStore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QDateTime kMorningUtc(QDate(2026, 3, 2), QTime(8, 0, 0), Qt::UTC);

CorrectedExam exam(PaperKind kind, int minutesLater, const QString &marks, int seconds)
{
    CorrectedExam e;
    e.when = kMorningUtc.addSecs(60 * minutesLater);
    e.kind = kind;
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

private:
    int run(const QStringList &args, QByteArray *out, QByteArray *err, const QString &dataHome = QString()) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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
    QVERIFY(store.recordPracticeAnswer({kMorningUtc, QStringLiteral("AM"), QStringLiteral("01001 01"), QLatin1Char('V'), true}));
}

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

void TestTavriHistory::readsTheUsersHistoryByDefault()
{
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("TAVRI")));
    QVERIFY(QFile::copy(dbPath(), home.filePath(QStringLiteral("TAVRI/storico.sqlite"))));
    QByteArray out, err;
    QCOMPARE(run({}, &out, &err, home.path()), 0);
    QCOMPARE(out.count('\n'), 4);
    QVERIFY(out.startsWith("2026-03-02T09:00:00+01:00\tAM\t2\tIDONEO\t612\n"));
}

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

QTEST_GUILESS_MAIN(TestTavriHistory)
#include "tst_tavrihistory.moc"

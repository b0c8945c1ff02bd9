// tavri-class against a real server: init lays out an empty database and leaves a
// prepared one alone; add registers candidates with the PIN typed twice or read from a
// file, and prints them exactly as written.
#include "TestServer.h"
#include "history/school/SchoolSchema.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Result of one tool run. exitCode stays -1 when the tool does not finish within 30 seconds or
// does not exit normally.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the tool, writes input to its standard input and closes it so the tool sees the end of
// input, as the no-PIN row needs. Output is read as UTF-8 only after the tool has finished.
Run tavriClass(const QStringList &args, const QByteArray &input = QByteArray())
{
    QProcess p;
    p.start(QStringLiteral(TAVRI_CLASS_TOOL), args);
    p.write(input);
    p.closeWriteChannel();
    Run r;
    if (!p.waitForFinished(30000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Arguments for an add through the tavri-istruttore service, for one code and one name.
QStringList add(const QString &code, const QString &name)
{
    return {QStringLiteral("--service"), QStringLiteral("tavri-istruttore"), QStringLiteral("add"), code, name};
}

} // namespace

class TestTavriClass : public QObject
{
    Q_OBJECT

private slots:
    void initLaysOutAnEmptyDatabaseOnce();
    void addTakesThePinTwiceOrFromAFile();
    void addRefuses_data();
    void addRefuses();
};

void TestTavriClass::initLaysOutAnEmptyDatabaseOnce()
{
    TestDatabase db;
    QVERIFY2(db.isReady(), qPrintable(db.problem()));
    // Starts from a database without the tavri schema, confirmed by to_regclass returning NULL for
    // the version table.
    db.dropSchema();
    QCOMPARE(db.adminValue(QStringLiteral("SELECT to_regclass('tavri.schema_version') IS NULL")).toBool(), true);

    // The classroom's role may not lay out anything.
    const Run refused = tavriClass({QStringLiteral("--service"), QStringLiteral("tavri"), QStringLiteral("init")});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.startsWith(QStringLiteral("tavri-class: il server ha rifiutato la preparazione del database: ")),
             qPrintable(refused.err));
    // The refused init must leave the schema absent.
    QCOMPARE(db.adminValue(QStringLiteral("SELECT to_regclass('tavri.schema_version') IS NULL")).toBool(), true);

    const QStringList init{QStringLiteral("--service"), QStringLiteral("tavri-admin"), QStringLiteral("init")};
    const Run first = tavriClass(init);
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(first.out, QStringLiteral("Database preparato: versione %1.\n").arg(SchoolSchema::kVersion));
    QCOMPARE(db.adminValue(QStringLiteral("SELECT version FROM tavri.schema_version")).toInt(), SchoolSchema::kVersion);
    // A second init finds the version already in place, says so and still exits 0.
    const Run again = tavriClass(init);
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.out, QStringLiteral("Il database è già alla versione %1.\n").arg(SchoolSchema::kVersion));
}

void TestTavriClass::addTakesThePinTwiceOrFromAFile()
{
    TestDatabase db;
    QVERIFY2(db.isReady(), qPrintable(db.problem()));
    // The code and name carry quotes, semicolons and SQL text. They must be stored and printed
    // exactly, and the final count of 2 shows that none of that text ran.
    const QString code = QStringLiteral("O'Neil; DROP TABLE tavri.exams; --");
    const QString name = QStringLiteral("D'Arco \"Gianna\"; SELECT * FROM tavri.candidates");
    // The PIN is typed twice, one per line, on standard input.
    const Run typed = tavriClass(add(code, name), "4821\n4821\n");
    QCOMPARE(typed.exitCode, 0);
    QCOMPARE(typed.out, QStringLiteral("Allievo registrato.\nCodice: %1\nNome: %2\n").arg(code, name));

    QTemporaryDir dir;
    QFile pinFile(dir.filePath(QStringLiteral("pin.txt")));
    QVERIFY(pinFile.open(QIODevice::WriteOnly));
    // Only the first line of the PIN file counts, with its CRLF ending dropped, so the PIN is
    // 556677.
    pinFile.write("556677\r\nrest of the file\n");
    pinFile.close();
    QStringList fromFile = add(QStringLiteral("B2"), QStringLiteral("Bianchi Bruno"));
    fromFile << QStringLiteral("--pin-file") << pinFile.fileName();
    QCOMPARE(tavriClass(fromFile).exitCode, 0);

    // Each candidate must sign in through the classroom's role with its PIN: 4821 as typed, 556677
    // as read from the file.
    for (const auto &[c, pin] : {std::pair{code, QStringLiteral("4821")}, std::pair{QStringLiteral("B2"), QStringLiteral("556677")}}) {
        RawServer classroom(QStringLiteral("tavri"));
        QSqlQuery q(classroom.db());
        q.prepare(QStringLiteral("SELECT status FROM tavri.sign_in(?, ?)"));
        q.addBindValue(c);
        q.addBindValue(pin);
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
    }
    QCOMPARE(db.adminValue(QStringLiteral("SELECT count(*) FROM tavri.candidates")).toInt(), 2);
}

void TestTavriClass::addRefuses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("problem");
    QTest::newRow("PINs differ") << add("C3", "Costa Carlo") << QByteArray("1234\n1243\n") << "i due PIN non coincidono.";
    QTest::newRow("PIN too short") << add("C3", "Costa Carlo") << QByteArray("123\n123\n") << "Il PIN deve essere di 4, 5 o 6 cifre.";
    QTest::newRow("PIN not digits") << add("C3", "Costa Carlo") << QByteArray("12a4\n12a4\n") << "Il PIN deve essere di 4, 5 o 6 cifre.";
    QTest::newRow("no PIN") << add("C3", "Costa Carlo") << QByteArray() << "nessun PIN inserito.";
    QTest::newRow("code taken") << add("T1", "Altro Nome") << QByteArray("1234\n1234\n") << "Il codice \"T1\" è già di un altro allievo.";
    QTest::newRow("empty name") << add("C3", "") << QByteArray("1234\n1234\n") << "Il nome dell'allievo è vuoto.";
    QTest::newRow("no PIN file") << (add("C3", "Costa Carlo") << "--pin-file" << "/nonexistent/pin") << QByteArray()
                                 << "impossibile leggere il file del PIN \"/nonexistent/pin\".";
    QTest::newRow("classroom role") << QStringList{"--service", "tavri", "add", "C3", "Costa Carlo"} << QByteArray("1234\n1234\n")
                                    << "Il server non permette di registrare allievi a questo utente";
    QTest::newRow("no server") << QStringList{"--service", "spento", "add", "C3", "Costa Carlo"} << QByteArray("1234\n1234\n")
                               << "Il server della scuola non risponde (il servizio \"spento\"): ";
}

void TestTavriClass::addRefuses()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QString, problem);
    TestDatabase db;
    QVERIFY2(db.isReady(), qPrintable(db.problem()));
    // T1 is registered beforehand for the code-taken row. Its count of 1 must not change in any
    // row.
    QVERIFY(db.addCandidate(QStringLiteral("T1"), QStringLiteral("Tosi Tina"), QStringLiteral("1111")) > 0);
    QFile services(db.serviceFile());
    QVERIFY(services.open(QIODevice::Append));
    // Adds a service named spento that points at a folder that does not exist, for the no-server
    // row.
    services.write("[spento]\nhost=/nonexistent/folder\nport=5999\n");
    services.close();

    const Run r = tavriClass(args, input);
    // Every refusal exits 1, writes nothing to standard output and prefixes its problem with the
    // tool's name.
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(QStringLiteral("tavri-class: ") + problem), qPrintable(r.err));
    QCOMPARE(db.adminValue(QStringLiteral("SELECT count(*) FROM tavri.candidates")).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestTavriClass)
#include "tst_tavriclass.moc"

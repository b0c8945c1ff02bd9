// tavri-class against a real server: init lays out an empty database and leaves a
// prepared one alone; add registers candidates with the PIN typed twice or read from a
// file, and prints them exactly as written; pin, remove and list manage them; report
// lists the class, and writes it as a page and as PDF.
#include "../results/ResultsFixtures.h"
#include "TestFolder.h"
#include "TestServer.h"
#include "classroom/Candidates.h"
#include "classroom/SchoolSchema.h"
#include "classroom/ServerConnection.h"
#include "classroom/ServerResultsStore.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the tool built at TAVRI_CLASS_TOOL, feeds `input` to its standard input and waits up to
// 30 seconds. If the process has not finished by then, the Run comes back with exit code -1 and
// empty output. A crash also gives -1, but whatever the tool printed is still read.
Run tavriClass(const QStringList &args, const QByteArray &input = QByteArray())
{
    QProcess p;
    p.start(QStringLiteral(TAVRI_CLASS_TOOL), args);
    p.write(input);
    // Closing the write channel lets the tool see end of input. Without it, a tool waiting for a
    // second PIN line would block until the timeout, and the "no PIN" case could never be reached.
    p.closeWriteChannel();
    Run r;
    if (!p.waitForFinished(30000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Arguments for `add` under the instructors' service, tavri-istruttore, with the code and name as
// separate arguments so they reach the tool unsplit.
QStringList add(const QString &code, const QString &name)
{
    return {QStringLiteral("--service"), QStringLiteral("tavri-istruttore"), QStringLiteral("add"), code, name};
}

// A command of the instructors' role.
QStringList instructor(const QStringList &command)
{
    return QStringList{QStringLiteral("--service"), QStringLiteral("tavri-istruttore")} + command;
}

// Opens a fresh classroom connection for each attempt. A connection that will not open maps to
// Failed, so a check expecting Locked, Refused or SignedIn fails instead of passing silently.
Candidates::SignIn::Outcome signIn(const QString &code, const QString &pin)
{
    ServerConnection classroom(ServerConnection::classroomService());
    return classroom.open() ? Candidates::signIn(classroom.db(), code, pin).outcome : Candidates::SignIn::Outcome::Failed;
}

// An AB exam with its first `errors` statements wrong, all of chapter 1.
CorrectedExam examOf(const QDateTime &when, int errors)
{
    return examWithErrors(when, errors, 900);
}

} // namespace

// Each slot builds its own TestDatabase and compares row counts that come only from its own steps,
// so the slots do not depend on each other's order.
class TestTavriClass : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void initLaysOutAnEmptyDatabaseOnce();
    void addTakesThePinTwiceOrFromAFile();
    void addRefuses_data();
    void addRefuses();
    void pinRemoveAndList();
    void reportListsTheClass();
};

// The report's pages start Qt's GUI layer, which wants the private runtime folder to exist.
void TestTavriClass::initTestCase()
{
    // XDG_RUNTIME_DIR must already be set. It is created if missing and then narrowed to
    // owner-only access, which Qt's GUI layer expects of that folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QVERIFY(!runtime.isEmpty() && QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestTavriClass::initLaysOutAnEmptyDatabaseOnce()
{
    TestDatabase db;
    QVERIFY2(db.isReady(), qPrintable(db.problem()));
    // Dropping the schema first means the check on the next line confirms that `init` really
    // starts from a database with no tavri.schema_version table.
    db.dropSchema();
    QCOMPARE(db.adminValue(QStringLiteral("SELECT to_regclass('tavri.schema_version') IS NULL")).toBool(), true);

    // The classroom's role may not lay out anything.
    const Run refused = tavriClass({QStringLiteral("--service"), QStringLiteral("tavri"), QStringLiteral("init")});
    // Exit code 1 plus a schema_version table that is still absent shows that a refused `init`
    // leaves nothing half laid out.
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.startsWith(QStringLiteral("tavri-class: il server ha rifiutato la preparazione del database: ")),
             qPrintable(refused.err));
    QCOMPARE(db.adminValue(QStringLiteral("SELECT to_regclass('tavri.schema_version') IS NULL")).toBool(), true);

    // Only the tavri-admin service is expected to prepare the database.
    const QStringList init{QStringLiteral("--service"), QStringLiteral("tavri-admin"), QStringLiteral("init")};
    const Run first = tavriClass(init);
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(first.out, QStringLiteral("Database preparato: versione %1.\n").arg(SchoolSchema::kVersion));
    QCOMPARE(db.adminValue(QStringLiteral("SELECT version FROM tavri.schema_version")).toInt(), SchoolSchema::kVersion);
    // A second `init` on a prepared database still exits 0, but reports the existing version
    // instead of laying the schema out again.
    const Run again = tavriClass(init);
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.out, QStringLiteral("Il database è già alla versione %1.\n").arg(SchoolSchema::kVersion));
}

void TestTavriClass::addTakesThePinTwiceOrFromAFile()
{
    TestDatabase db;
    QVERIFY2(db.isReady(), qPrintable(db.problem()));
    // The code and name carry quotes, semicolons and SQL text. Comparing the printed output
    // exactly, and later counting rows, checks that they are stored and echoed as plain values.
    const QString code = QStringLiteral("O'Neil; DROP TABLE tavri.exams; --");
    const QString name = QStringLiteral("D'Arco \"Gianna\"; SELECT * FROM tavri.candidates");
    // The PIN is typed twice, one per line, and both lines must match.
    const Run typed = tavriClass(add(code, name), "4821\n4821\n");
    QCOMPARE(typed.exitCode, 0);
    QCOMPARE(typed.out, QStringLiteral("Allievo registrato.\nCodice: %1\nNome: %2\n").arg(code, name));

    QTemporaryDir dir;
    QFile pinFile(dir.filePath(QStringLiteral("pin.txt")));
    QVERIFY(pinFile.open(QIODevice::WriteOnly));
    // Only the first line of the file is the PIN. The sign-in with "556677" below passes only if
    // the trailing \r and the rest of the file are ignored.
    pinFile.write("556677\r\nrest of the file\n");
    pinFile.close();
    QStringList fromFile = add(QStringLiteral("B2"), QStringLiteral("Bianchi Bruno"));
    fromFile << QStringLiteral("--pin-file") << pinFile.fileName();
    QCOMPARE(tavriClass(fromFile).exitCode, 0);

    // Each candidate is checked by calling tavri.sign_in directly as the classroom role, expecting
    // the status "ok" for the PIN each was registered with.
    for (const auto &[c, pin] : {std::pair{code, QStringLiteral("4821")}, std::pair{QStringLiteral("B2"), QStringLiteral("556677")}}) {
        RawServer classroom(QStringLiteral("tavri"));
        QSqlQuery q(classroom.db());
        q.prepare(QStringLiteral("SELECT status FROM tavri.sign_in(?, ?)"));
        q.addBindValue(c);
        q.addBindValue(pin);
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
    }
    // Two rows: one per successful add, and nothing else inserted by the text inside the code or
    // name.
    QCOMPARE(db.adminValue(QStringLiteral("SELECT count(*) FROM tavri.candidates")).toInt(), 2);
}

void TestTavriClass::addRefuses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("problem");
    // Every row must end with exit code 1, empty standard output, and this problem text after the
    // "tavri-class: " prefix on standard error.
    QTest::newRow("PINs differ") << add("C3", "Costa Carlo") << QByteArray("1234\n1243\n") << "i due PIN non coincidono.";
    QTest::newRow("PIN too short") << add("C3", "Costa Carlo") << QByteArray("123\n123\n") << "Il PIN deve essere di 4, 5 o 6 cifre.";
    QTest::newRow("PIN not digits") << add("C3", "Costa Carlo") << QByteArray("12a4\n12a4\n") << "Il PIN deve essere di 4, 5 o 6 cifre.";
    // Empty input means the tool reaches end of input before reading any PIN.
    QTest::newRow("no PIN") << add("C3", "Costa Carlo") << QByteArray() << "nessun PIN inserito.";
    // T1 is registered by addRefuses before each row runs, so this code clashes.
    QTest::newRow("code taken") << add("T1", "Altro Nome") << QByteArray("1234\n1234\n") << "Il codice \"T1\" è già di un altro allievo.";
    QTest::newRow("empty name") << add("C3", "") << QByteArray("1234\n1234\n") << "Il nome dell'allievo è vuoto.";
    // The PIN file path does not exist and standard input is empty, so the only possible PIN
    // source fails.
    QTest::newRow("no PIN file") << (add("C3", "Costa Carlo") << "--pin-file" << "/nonexistent/pin") << QByteArray()
                                 << "impossibile leggere il file del PIN \"/nonexistent/pin\".";
    QTest::newRow("classroom role") << QStringList{"--service", "tavri", "add", "C3", "Costa Carlo"} << QByteArray("1234\n1234\n")
                                    << "Il server non permette di registrare allievi a questo utente";
    // "spento" is appended to the service file in addRefuses and points at a folder that does not
    // exist. The trailing ": " is followed by the driver's own error text, which is why addRefuses
    // matches with contains.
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
    // T1 gives the "code taken" row its clash. The final count of 1 then proves that no refused
    // `add` inserted a row.
    QVERIFY(db.addCandidate(QStringLiteral("T1"), QStringLiteral("Tosi Tina"), QStringLiteral("1111")) > 0);
    QFile services(db.serviceFile());
    QVERIFY(services.open(QIODevice::Append));
    services.write("[spento]\nhost=/nonexistent/folder\nport=5999\n");
    services.close();

    const Run r = tavriClass(args, input);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out, QString());
    // contains, not equality: some problems are followed by server or driver text.
    QVERIFY2(r.err.contains(QStringLiteral("tavri-class: ") + problem), qPrintable(r.err));
    QCOMPARE(db.adminValue(QStringLiteral("SELECT count(*) FROM tavri.candidates")).toInt(), 1);
}

void TestTavriClass::pinRemoveAndList()
{
    TestDatabase db;
    QVERIFY2(db.isReady(), qPrintable(db.problem()));
    const QString anna = QStringLiteral("Alfa <Anna> & \"Ada\"; DELETE FROM tavri.exams");
    // Anna's name mixes HTML and SQL characters; `list` must print it unchanged.
    QVERIFY(db.addCandidate(QStringLiteral("A1"), anna, QStringLiteral("1111")) > 0);
    const int bruno = db.addCandidate(QStringLiteral("B2"), QStringLiteral("Bruni Bruno"), QStringLiteral("2222"));
    QVERIFY(bruno > 0);
    {
        ServerConnection classroom(ServerConnection::classroomService());
        QVERIFY(classroom.open());
        // One exam with two errors is stored for Bruno through the classroom role. The counts
        // after removal (1 exam, 30 answers) check that these results outlive his removal.
        QVERIFY(ServerResultsStore(classroom.db(), {bruno, QStringLiteral("B2"), QString(), 0}, QStringLiteral("2222"))
                    .recordExam(examOf(QDateTime::currentDateTime(), 2)));
    }

    // A new PIN also lifts the hold-back of wrong PINs.
    for (int i = 0; i < 5; ++i)
        signIn(QStringLiteral("B2"), QStringLiteral("0000"));
    // After five wrong PINs even the correct one is held back as Locked.
    QCOMPARE(signIn(QStringLiteral("B2"), QStringLiteral("2222")), Candidates::SignIn::Outcome::Locked);
    const Run pin = tavriClass(instructor({QStringLiteral("pin"), QStringLiteral("B2")}), "3333\n3333\n");
    QCOMPARE(pin.exitCode, 0);
    QCOMPARE(pin.out, QStringLiteral("Nuovo PIN registrato per l'allievo B2.\n"));
    // The old PIN is now plainly Refused rather than Locked, and the new one signs in, so setting
    // a PIN also cleared the hold-back.
    QCOMPARE(signIn(QStringLiteral("B2"), QStringLiteral("2222")), Candidates::SignIn::Outcome::Refused);
    QCOMPARE(signIn(QStringLiteral("B2"), QStringLiteral("3333")), Candidates::SignIn::Outcome::SignedIn);

    const Run both = tavriClass(instructor({QStringLiteral("list")}));
    QCOMPARE(both.exitCode, 0);
    // Each line is code, tab, name, expected here in the order A1 then B2.
    QCOMPARE(both.out, QStringLiteral("A1\t%1\nB2\tBruni Bruno\n").arg(anna));

    // Removed: gone from the list, no longer signing in, the results kept.
    const Run removed = tavriClass(instructor({QStringLiteral("remove"), QStringLiteral("B2")}));
    QCOMPARE(removed.exitCode, 0);
    QCOMPARE(removed.out, QStringLiteral("Allievo B2 rimosso dagli elenchi; i suoi risultati restano sul server.\n"));
    // After removal, `list` shows only A1.
    QCOMPARE(tavriClass(instructor({QStringLiteral("list")})).out, QStringLiteral("A1\t%1\n").arg(anna));
    QCOMPARE(signIn(QStringLiteral("B2"), QStringLiteral("3333")), Candidates::SignIn::Outcome::Refused);
    QCOMPARE(db.adminValue(QStringLiteral("SELECT count(*) FROM tavri.exams")).toInt(), 1);
    QCOMPARE(db.adminValue(QStringLiteral("SELECT count(*) FROM tavri.answers")).toInt(), 30);

    struct Refused
    {
        QStringList args;
        QByteArray input;
        QString problem;
    };
    // Cases: a removed code can be neither removed again nor given a PIN; an unknown code is
    // refused; "b2" is not found, so codes match case-sensitively; a two-digit PIN fails the
    // length rule; and a removed code still cannot be reused by `add`.
    const QVector<Refused> refused{
        {{QStringLiteral("remove"), QStringLiteral("B2")}, {}, QStringLiteral("L'allievo con il codice \"B2\" è stato rimosso.")},
        {{QStringLiteral("pin"), QStringLiteral("B2")}, "4444\n4444\n", QStringLiteral("L'allievo con il codice \"B2\" è stato rimosso.")},
        {{QStringLiteral("pin"), QStringLiteral("Z9")}, "4444\n4444\n", QStringLiteral("Nessun allievo ha il codice \"Z9\".")},
        {{QStringLiteral("remove"), QStringLiteral("b2")}, {}, QStringLiteral("Nessun allievo ha il codice \"b2\".")},
        {{QStringLiteral("pin"), QStringLiteral("A1")}, "12\n12\n", QStringLiteral("Il PIN deve essere di 4, 5 o 6 cifre.")},
        {{QStringLiteral("add"), QStringLiteral("B2"), QStringLiteral("Bruni Berta")}, "4444\n4444\n",
         QStringLiteral("Il codice \"B2\" è già di un altro allievo.")},
    };
    for (const Refused &r : refused) {
        const Run run = tavriClass(instructor(r.args), r.input);
        QCOMPARE(run.exitCode, 1);
        // endsWith with the newline requires the problem to be the last line written to standard
        // error.
        QVERIFY2(run.err.endsWith(QStringLiteral("tavri-class: ") + r.problem + QLatin1Char('\n')), qPrintable(run.err));
    }
    // A1 still signs in with 1111, so the refused `pin A1` with a short PIN left the old PIN in
    // place.
    QCOMPARE(signIn(QStringLiteral("A1"), QStringLiteral("1111")), Candidates::SignIn::Outcome::SignedIn);
    // The classroom's role manages nobody.
    const Run classroom = tavriClass({QStringLiteral("--service"), QStringLiteral("tavri"), QStringLiteral("remove"), QStringLiteral("A1")});
    // Removal through the classroom service tavri is refused with exit code 1.
    QCOMPARE(classroom.exitCode, 1);
    QVERIFY2(classroom.err.contains(QStringLiteral("Il server non permette di rimuovere allievi a questo utente")), qPrintable(classroom.err));
}

// Three candidates as the classroom records them; the numbers themselves are the
// report's own test (tst_classreport).
void TestTavriClass::reportListsTheClass()
{
    // The banks the tool estimates the chance of passing against.
    TestFolder folder;
    // Synthetic banks for both categories, AB and AM, are written into the test folder before the
    // tool runs.
    for (const Category &category : {Category::ab(), Category::am()})
        folder.writeBank(category.bankFile, syntheticBank(category.chapters, category.chapterCodeOffset));
    TestDatabase db;
    QVERIFY2(db.isReady(), qPrintable(db.problem()));
    const QDateTime now = QDateTime::currentDateTime();
    // Each number is the error count of one exam. Rossi takes five exams, Bianchi three and Verdi
    // none.
    const QVector<std::pair<QString, QVector<int>>> plan{{QStringLiteral("Rossi Maria"), {1, 0, 2, 3, 1}},
                                                           {QStringLiteral("Bianchi Luca"), {5, 2, 4}},
                                                           {QStringLiteral("Verdi Anna"), {}}};
    {
        ServerConnection classroom(ServerConnection::classroomService());
        QVERIFY(classroom.open());
        for (int c = 0; c < plan.size(); ++c) {
            const QString code = QStringLiteral("C%1").arg(c + 1);
            const int id = db.addCandidate(code, plan.at(c).first, QStringLiteral("1234"));
            QVERIFY(id > 0);
            ServerResultsStore store(classroom.db(), {id, code, plan.at(c).first, 0}, QStringLiteral("1234"));
            // Exam e is dated now + 2e − 10 days for Rossi (−10, −8, −6, −4, −2) and now + 2e − 40
            // for Bianchi (−40, −38, −36).
            const QVector<int> &errors = plan.at(c).second;
            // Rossi in the last ten days, Bianchi more than a month ago.
            for (int e = 0; e < errors.size(); ++e)
                QVERIFY(store.recordExam(examOf(now.addDays(2 * e - (c == 0 ? 10 : 40)), errors.at(e))));
        }
    }
    const Run report = tavriClass(instructor({QStringLiteral("report")}));
    QCOMPARE(report.exitCode, 0);
    // A successful plain report writes nothing to standard error.
    QCOMPARE(report.err, QString());
    // Rossi's 150 answers of the last days give a figure; Bianchi's 90 are old and too few.
    const QRegularExpression lines(QRegularExpression::anchoredPattern(QStringLiteral("C3\tVerdi Anna\t0\t0\t-\t-\tNON PRONTO\t-\n"
                                                  "C2\tBianchi Luca\t0\t1\t3,7\tAB 1 Definizioni stradali e di traffico\tNON PRONTO\t-\n"
                                                  "C1\tRossi Maria\t5\t5\t1,4\tAB 1 Definizioni stradali e di traffico\tPRONTO"
                                                  "\tAB \\d+% \\(\\d+-\\d+\\)\n")));
    // The anchored pattern requires exactly these three lines in this order: C3, C2, C1. Rossi's
    // percentage and range are matched by \d+, so their values are not fixed here.
    QVERIFY2(lines.match(report.out).hasMatch(), qPrintable(report.out));

    QTemporaryDir dir;
    const QString html = dir.filePath(QStringLiteral("classe.html"));
    const QString pdf = dir.filePath(QStringLiteral("classe.pdf"));
    // A single run writes both files and confirms each one, the page first and then the PDF.
    const Run pages = tavriClass(instructor({QStringLiteral("report"), QStringLiteral("--html"), html, QStringLiteral("--pdf"), pdf}));
    QCOMPARE(pages.exitCode, 0);
    QCOMPARE(pages.out, QStringLiteral("Resoconto della classe scritto in \"%1\".\nResoconto della classe scritto in \"%2\".\n")
                            .arg(html, pdf));
    QFile page(html);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    QVERIFY(text.startsWith(QStringLiteral("<!DOCTYPE html>")));
    QVERIFY(text.contains(QStringLiteral("<td>Bianchi Luca</td>")));
    // The page must hold exactly two inline PNG images.
    QCOMPARE(text.count(QStringLiteral("data:image/png;base64,")), 2);
    QFile document(pdf);
    QVERIFY(document.open(QIODevice::ReadOnly));
    // The PDF file must begin with the five-byte "%PDF-" header.
    QVERIFY(document.read(5) == "%PDF-");

    // A page that cannot be written is told, naming the file.
    const Run unwritable = tavriClass(instructor({QStringLiteral("report"), QStringLiteral("--pdf"), QStringLiteral("/nonexistent/x.pdf")}));
    // An unwritable output path gives exit code 1, and the message names the file.
    QCOMPARE(unwritable.exitCode, 1);
    QVERIFY2(unwritable.err.startsWith(QStringLiteral("tavri-class: impossibile scrivere il file \"/nonexistent/x.pdf\"")),
             qPrintable(unwritable.err));
}

// The test creates no GUI application object itself. The report's GUI work runs inside the
// separate tool process.
QTEST_GUILESS_MAIN(TestTavriClass)
#include "tst_tavriclass.moc"

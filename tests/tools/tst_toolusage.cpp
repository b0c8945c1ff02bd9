// Every tool answers --help and --version the same way, and a wrong call gets the usage
// on standard error with exit code 2.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Runs every command-line tool, plus the program itself, to check their shared conventions for
// help, version, calling errors and output paths.
class TestToolUsage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void standardAnswers_data();
    void standardAnswers();
    void wrongCalls_data();
    void wrongCalls();
    void problemsExitWithOne_data();
    void problemsExitWithOne();
    void outputsMustBeRegularFiles_data();
    void outputsMustBeRegularFiles();
};

namespace {

struct Run
{
    // Stays -1 when the process times out or crashes, so no exit-code check passes by accident.
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString &tool, const QStringList &args)
{
    QProcess p;
    // Tools are found in the TOOLS_FOLDER macro's folder.
    p.start(QStringLiteral(TOOLS_FOLDER "/") + tool, args);
    Run r;
    // On timeout the empty Run is returned, with no output and exit code -1.
    if (!p.waitForFinished(30000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The row lists below are built from these tool names.
const QStringList kTools{QStringLiteral("tavri-bank"), QStringLiteral("tavri-check"), QStringLiteral("tavri-class"), QStringLiteral("tavri-draw"),
                         QStringLiteral("tavri-history"), QStringLiteral("tavri-img"), QStringLiteral("tavri-render"),
                         QStringLiteral("tavri-sheets")};

} // namespace

// tavri-render starts Qt's GUI layer, which wants the private runtime folder to exist.
void TestToolUsage::initTestCase()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The test fails at once if XDG_RUNTIME_DIR is unset; mkpath also succeeds when the folder
    // already exists.
    QVERIFY(!runtime.isEmpty() && QDir().mkpath(runtime));
    // Owner-only read, write and execute, i.e. mode 0700.
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestToolUsage::standardAnswers_data()
{
    QTest::addColumn<QString>("tool");
    // Each tool gets one row named after it.
    for (const QString &tool : kTools)
        QTest::newRow(qPrintable(tool)) << tool;
    // The program itself answers alike, without opening its full-screen menu.
    QTest::newRow("tavri") << QStringLiteral("tavri");
}

void TestToolUsage::standardAnswers()
{
    QFETCH(QString, tool);
    // --help must win even after another argument such as "list", and -h must act the same as
    // --help.
    for (const QStringList &args : {QStringList{QStringLiteral("--help")}, QStringList{QStringLiteral("-h")},
                                    QStringList{QStringLiteral("list"), QStringLiteral("--help")}}) {
        const Run help = run(tool, args);
        QCOMPARE(help.exitCode, 0);
        // The usage text starts with "Uso: " followed by the tool name and a space.
        QVERIFY2(help.out.startsWith(QStringLiteral("Uso: ") + tool + QLatin1Char(' ')), qPrintable(help.out));
        // The usage lines end with the help-or-version line and then a blank line.
        QVERIFY2(help.out.contains(tool + QStringLiteral(" --help | --version\n\n")), qPrintable(help.out));
        // Past the usage lines, what the tool does, in words.
        QVERIFY2(help.out.section(QStringLiteral("\n\n"), 1).size() > 60, qPrintable(help.out));
        // Help goes only to standard output.
        QCOMPARE(help.err, QString());
    }
    const Run version = run(tool, {QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    // The version line is the tool name, " (TAVRI) ", the TAVRI_VERSION macro and a newline, e.g.
    // "tavri-img (TAVRI) " followed by the version.
    QCOMPARE(version.out, tool + QStringLiteral(" (TAVRI) " TAVRI_VERSION "\n"));
    QCOMPARE(version.err, QString());
}

void TestToolUsage::wrongCalls_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("problem");
    // tavri-history without arguments reads the user's own history.
    for (const QString &tool : kTools) {
        // This gives seven rows, one for each tool except tavri-history.
        if (tool != QLatin1String("tavri-history"))
            QTest::addRow("%s without arguments", qPrintable(tool)) << tool << QStringList() << QString();
    }
    // An empty problem means the error output must start straight with the usage.
    QTest::newRow("tavri-bank unknown command") << "tavri-bank" << QStringList{"scramble", "a"} << QString();
    QTest::newRow("tavri-bank encode one file") << "tavri-bank" << QStringList{"encode", "a"} << QString();
    QTest::newRow("tavri-check two folders") << "tavri-check" << QStringList{"/", "/"} << QString();
    // A non-empty problem must open standard error as "tool: problem", before the usage.
    QTest::newRow("tavri-check unknown option") << "tavri-check" << QStringList{"--bogus"} << "opzione sconosciuta \"--bogus\"";
    QTest::newRow("tavri-class unknown command") << "tavri-class" << QStringList{"sposta", "A1"} << QString();
    QTest::newRow("tavri-class add without name") << "tavri-class" << QStringList{"add", "A1"} << QString();
    QTest::newRow("tavri-class service without value") << "tavri-class" << QStringList{"init", "--service"}
                                                       << "manca il valore di --service";
    QTest::newRow("tavri-class PIN file for init") << "tavri-class" << QStringList{"init", "--pin-file", "pin"}
                                                   << "--pin-file vale solo per add e pin";
    QTest::newRow("tavri-class unknown option") << "tavri-class" << QStringList{"add", "A1", "B", "--pin", "1234"}
                                                << "opzione sconosciuta \"--pin\"";
    QTest::newRow("tavri-class pin without code") << "tavri-class" << QStringList{"pin"} << QString();
    QTest::newRow("tavri-class remove two codes") << "tavri-class" << QStringList{"remove", "A1", "B2"} << QString();
    QTest::newRow("tavri-class list with a rule") << "tavri-class" << QStringList{"list", "--last", "3"}
                                                  << "--last vale solo per report";
    QTest::newRow("tavri-class last not a number") << "tavri-class" << QStringList{"report", "--last", "cinque"}
                                                   << "--last vuole un numero, non \"cinque\"";
    // The allowed range is 1 to 100, so 0 is refused.
    QTest::newRow("tavri-class last zero") << "tavri-class" << QStringList{"report", "--last", "0"}
                                           << "il numero di esami da considerare dev'essere da 1 a 100, non 0.";
    // The bound for --min-passed follows --last: with --last 3 only 1 to 3 is allowed, so 4 is
    // refused.
    QTest::newRow("tavri-class more passed than exams") << "tavri-class" << QStringList{"report", "--last", "3", "--min-passed", "4"}
                                                        << "gli esami superati richiesti devono essere da 1 a 3";
    QTest::newRow("tavri-class page twice") << "tavri-class" << QStringList{"report", "--html", "a.html", "--html", "b.html"}
                                            << "--html è data due volte";
    QTest::newRow("tavri-draw unknown kind") << "tavri-draw" << QStringList{"bc"} << "tipo di scheda sconosciuto \"bc\"";
    QTest::newRow("tavri-draw value missing") << "tavri-draw" << QStringList{"ab", "--count"} << "manca il valore di --count";
    // Only the start of the message is fixed; the rest is not compared.
    QTest::newRow("tavri-draw count zero") << "tavri-draw" << QStringList{"ab", "--count", "0"} << "--count vuole";
    QTest::newRow("tavri-draw negative seed") << "tavri-draw" << QStringList{"am", "--seed", "-1"} << "--seed vuole";
    QTest::newRow("tavri-draw unknown option") << "tavri-draw" << QStringList{"am", "--fast", "1"}
                                               << "opzione sconosciuta \"--fast\"";
    QTest::newRow("tavri-img unknown option") << "tavri-img" << QStringList{"build", "a", "b", "--flat"}
                                              << "opzione sconosciuta \"--flat\"";
    QTest::newRow("tavri-img figure not a number") << "tavri-img" << QStringList{"extract", "TAVRI.IMG", "dodici"}
                                                   << "\"dodici\" non è un numero di figura";
    QTest::newRow("tavri-render width too small") << "tavri-render" << QStringList{"a", "b", "8"}
                                                  << "la larghezza dev'essere un numero da 16 a 4000, non \"8\"";
    QTest::newRow("tavri-sheets unknown bank") << "tavri-sheets" << QStringList{"--bank", "b", "x.tve"}
                                               << "--bank vuole ab o am, non \"b\"";
    QTest::newRow("tavri-sheets bank without value") << "tavri-sheets" << QStringList{"x.tve", "--bank"}
                                                     << "manca il valore di --bank";
    QTest::newRow("tavri-sheets unknown option") << "tavri-sheets" << QStringList{"--tutte", "x.tve"}
                                                 << "opzione sconosciuta \"--tutte\"";
}

void TestToolUsage::wrongCalls()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, args);
    QFETCH(QString, problem);
    const Run r = run(tool, args);
    // Exit code 2 marks a calling error, and nothing goes to standard output.
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QString());
    const QString usage = QStringLiteral("Uso: ") + tool + QLatin1Char(' ');
    // For example, tavri-draw "bc" must start "tavri-draw: tipo di scheda sconosciuto \"bc\"",
    // while tavri-bank "scramble a" must start with "Uso: tavri-bank ".
    const QString start = problem.isEmpty() ? usage : tool + QStringLiteral(": ") + problem;
    QVERIFY2(r.err.startsWith(start), qPrintable(r.err));
    QVERIFY2(r.err.contains(usage), qPrintable(r.err));
    // Every calling error ends by pointing to the tool's --help on a last line of its own.
    QVERIFY2(r.err.endsWith(tool + QStringLiteral(" --help\n")), qPrintable(r.err));
}

// A problem with what the tool works on, not with how it was called: the message alone
// on standard error, exit code 1. "@" in an argument stands for a temporary folder.
void TestToolUsage::problemsExitWithOne_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("problem");
    // Only the folder path given as an argument appears in this message, so it needs no "@".
    QTest::newRow("tavri-check no such folder") << "tavri-check" << QStringList{"/no/such/folder"}
                                                << "la cartella \"/no/such/folder\" non esiste.";
    // Banks the program would refuse to start on.
    QTest::newRow("tavri-bank encode empty text") << "tavri-bank" << QStringList{"encode", "@/vuoto.txt", "@/OUT.SET"}
                                                  << "@/vuoto.txt: il testo non ha domande";
    QTest::newRow("tavri-bank encode line 0 alone") << "tavri-bank" << QStringList{"encode", "@/riga0.txt", "@/OUT.SET"}
                                                    << "@/riga0.txt: il testo non ha domande";
    // Only the start of the message is compared; the required minimum after "almeno" is left out.
    QTest::newRow("tavri-bank encode AM bank too short") << "tavri-bank" << QStringList{"encode", "@/breve.txt", "@/TAVRI_AM.SET"}
                                                         << "@/breve.txt: il testo ha 2 domande, e \"TAVRI_AM.SET\" ne deve avere almeno";
}

void TestToolUsage::problemsExitWithOne()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, args);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    // All three texts are written for every row, and each row reads at most one; each QFile closes
    // when its loop pass ends, so the data is on disk before the tool runs.
    for (const auto &[name, text] : {std::pair{"vuoto.txt", ""}, std::pair{"riga0.txt", "Banca\n"},
                                     std::pair{"breve.txt", "Banca\nuno\ndue\n"}}) {
        QFile f(dir.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Every "@" in the arguments becomes the temporary folder's path.
    args.replaceInStrings(QStringLiteral("@"), dir.path());
    const Run r = run(tool, args);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out, QString());
    // The expected problem gets the same "@" replacement, so the path in the message matches.
    QVERIFY2(r.err.startsWith(tool + QStringLiteral(": ") + problem.replace(QStringLiteral("@"), dir.path())), qPrintable(r.err));
    // No usage text is allowed, because the call itself was correct.
    QVERIFY2(!r.err.contains(QStringLiteral("Uso: ")), qPrintable(r.err));
    // A refused text must not leave either output name behind; TAVRI_AM.SET is the target of the
    // third row.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("OUT.SET"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("TAVRI_AM.SET"))));
}

// An output that is there must be a regular file: a FIFO or a device given as output
// would be replaced by the new file (as root, /dev/full was).
void TestToolUsage::outputsMustBeRegularFiles_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("kind");
    // Two tools times four kinds gives eight rows.
    for (const char *tool : {"tavri-bank", "tavri-img"}) {
        for (const char *kind : {"fifo", "device", "link to nothing", "folder"})
            QTest::addRow("%s, %s", tool, kind) << QString::fromLatin1(tool) << QString::fromLatin1(kind);
    }
}

void TestToolUsage::outputsMustBeRegularFiles()
{
    QFETCH(QString, tool);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("uscita"));
    const QByteArray name = QFile::encodeName(out);
    if (kind == QLatin1String("fifo")) {
        // A FIFO made here with owner-only access.
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
        // A device node of its own (the null device's numbers), so nothing of the
        // system's is at stake if the tool replaced it.
        if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("device nodes cannot be made here");
    } else if (kind == QLatin1String("link to nothing")) {
        // The link's target is inside a folder that does not exist, so the link points to nothing.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nessuno/file")), out));
    } else {
        // Any other kind is a plain folder named like the output.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("uscita")));
    }
    struct stat before {};
    // lstat looks at the node itself and does not follow a link; its inode and mode are saved to
    // compare after the run.
    QCOMPARE(::lstat(name.constData(), &before), 0);

    QStringList args;
    if (tool == QLatin1String("tavri-bank")) {
        QFile text(dir.filePath(QStringLiteral("banca.txt")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        // A small two-question text, so the refusal is expected to come from the output path.
        text.write("Banca\nuno\ndue\n");
        args = QStringList{QStringLiteral("encode"), text.fileName(), out};
    } else {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("figure")));
        QFile gif(dir.filePath(QStringLiteral("figure/1.gif")));
        QVERIFY(gif.open(QIODevice::WriteOnly));
        // A fixed set of bytes is written as figure 1 in the folder that build reads.
        gif.write(QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b"));
        args = QStringList{QStringLiteral("build"), dir.filePath(QStringLiteral("figure")), out};
    }
    const Run r = run(tool, args);
    // Exit code 1 marks a problem with what the tool works on, not with how it was called.
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith(tool + QStringLiteral(": ")) && r.err.contains(QStringLiteral("non è un file normale")), qPrintable(r.err));
    struct stat after {};
    QCOMPARE(::lstat(name.constData(), &after), 0);
    // The same inode and mode show the node was neither replaced nor changed into another kind of
    // file.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
}

QTEST_GUILESS_MAIN(TestToolUsage)
#include "tst_toolusage.moc"

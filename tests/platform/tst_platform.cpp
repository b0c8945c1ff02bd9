/*
 * Checks the platform layer one piece at a time with QtTest. It covers the CP1252 codec against
 * every byte and against chosen characters, and how the program, module and guide folders are
 * picked from environment variables and from files placed in temporary folders. It also covers the
 * order of drive roots, string settings, the single-instance lock file, the seed read from a
 * variable, the bounds of the random generator, and a process end that must not wait on a busy
 * stream. Most tests make their own temporary folders and set or clear the variables they read, so
 * they do not rely on each other's files.
 */
#include "platform/Cp1252.h"
#include "platform/DriveRoots.h"
#include "platform/ProcessEnd.h"
#include "platform/ProgramFolder.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"

#include <QProcess>
#include <QSettings>
#include <QSysInfo>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void codecRoundTripsEveryByte();
    void codecKnowsTheHighCharacters_data();
    void codecKnowsTheHighCharacters();
    void codecRejectsWhatItCannotHold();
    void programPaths();
    void programFolderChoice_data();
    void programFolderChoice();
    void programFolderOfThisProcess();
    void moduleBesideTheProgramOrInstalled_data();
    void guideBesideTheProgramOrInstalled();
    void drawSeedFromTheVariable_data();
    void drawSeedFromTheVariable();
    void moduleBesideTheProgramOrInstalled();
    void processEndsWhileAStreamIsBusy();
    void driveRootsFromEnvironment();
    void driveRootsInOrder();
    void settingsAreStringsPerKey();
    void secondCopyIsRefused();
    void locksThatBlockNothing_data();
    void locksThatBlockNothing();
    void lockThatCannotBeTakenIsReported();
    void randomStaysInRange();
};

void TestPlatform::codecRoundTripsEveryByte()
{
    // Every byte value from 0 to 255 in order. Decoding must give one character per byte, and
    // encoding must give the same bytes back, so no two bytes may decode to the same character.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = Cp1252::decode(all);
    QCOMPARE(text.size(), 256);
    QByteArray back;
    QVERIFY(Cp1252::encode(text, &back));
    QCOMPARE(back, all);
}

void TestPlatform::codecKnowsTheHighCharacters_data()
{
    // Each row pairs a byte with the code point it must decode to. The test checks both
    // directions, so each row also fixes what encode() gives for that character.
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("codePoint");
    QTest::newRow("euro") << 0x80 << 0x20AC;
    QTest::newRow("em dash") << 0x97 << 0x2014;
    QTest::newRow("left double quote") << 0x93 << 0x201C;
    QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
    QTest::newRow("e grave") << 0xE8 << 0x00E8;
    QTest::newRow("non-breaking space") << 0xA0 << 0x00A0;
}

void TestPlatform::codecKnowsTheHighCharacters()
{
    QFETCH(int, byte);
    QFETCH(int, codePoint);
    QCOMPARE(int(Cp1252::decode(QByteArray(1, char(byte))).at(0).unicode()), codePoint);
    QByteArray out;
    QVERIFY(Cp1252::encode(QString(QChar(codePoint)), &out));
    QCOMPARE(out, QByteArray(1, char(byte)));
}

void TestPlatform::codecRejectsWhatItCannotHold()
{
    // Filled beforehand so the test can see that a failed encode leaves the output untouched.
    QByteArray out = "unchanged";
    qsizetype bad = -1;
    // In "ok → no" the arrow is the fourth character, after 'o', 'k' and the blank, so encode()
    // must fail and report index 3.
    QVERIFY(!Cp1252::encode(QStringLiteral("ok → no"), &out, &bad));
    QCOMPARE(bad, qsizetype(3));
    QCOMPARE(out, QByteArray("unchanged"));
}

void TestPlatform::programPaths()
{
    // The trailing slash is given on purpose: programFolder() must return the folder without it.
    qputenv("TAVRI_HOME", "/opt/tavri/");
    QCOMPARE(programFolder(), QStringLiteral("/opt/tavri"));
    // Program paths in the program's own form start with a backslash and separate parts with
    // backslashes. programPath() joins them to the folder with forward slashes and keeps blanks in
    // names.
    QCOMPARE(programPath(QStringLiteral("\\TMP\\STAMPA.HTM")), QStringLiteral("/opt/tavri/TMP/STAMPA.HTM"));
    QCOMPARE(programPath(QStringLiteral("\\limiti vel.txt")), QStringLiteral("/opt/tavri/limiti vel.txt"));
    // Cleared so that later tests which read TAVRI_HOME find it unset.
    qunsetenv("TAVRI_HOME");
}

void TestPlatform::programFolderChoice_data()
{
    // HOME, EXE and USER are placeholders for folders inside the temporary directory; chosen names
    // the folder the choice must return.
    QTest::addColumn<QString>("home");
    QTest::addColumn<bool>("bankBesideExecutable");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("isUserFolder");
    // TAVRI_HOME wins first, even over a bank beside the executable. Without it, a TAVRI.SET
    // beside the executable picks that folder. Otherwise the user's folder is used and flagged as
    // such.
    QTest::newRow("TAVRI_HOME") << "HOME/" << false << "HOME" << false;
    QTest::newRow("TAVRI_HOME before a bank beside the executable") << "HOME" << true << "HOME" << false;
    QTest::newRow("a school's copy: the bank beside the executable") << "" << true << "EXE" << false;
    QTest::newRow("installed: the user's folder") << "" << false << "USER" << true;
}

void TestPlatform::programFolderChoice()
{
    QFETCH(QString, home);
    QFETCH(bool, bankBesideExecutable);
    QFETCH(QString, chosen);
    QFETCH(bool, isUserFolder);
    QTemporaryDir dir;
    // The executable's folder, passed to chooseProgramFolder() as its second argument.
    const QString executable = dir.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(executable));
    if (bankBesideExecutable) {
        // An empty TAVRI.SET is created; its presence alone must make the executable's folder the
        // choice.
        QFile bank(executable + QStringLiteral("/TAVRI.SET"));
        QVERIFY(bank.open(QIODevice::WriteOnly));
    }
    const QMap<QString, QString> folders{{QStringLiteral("HOME"), dir.filePath(QStringLiteral("home"))},
                                         {QStringLiteral("EXE"), executable},
                                         {QStringLiteral("USER"), dir.filePath(QStringLiteral("user/TAVRI"))}};
    // Only the placeholder is replaced, so "HOME/" becomes the real home folder with its trailing
    // slash kept, and the choice must strip that slash.
    if (!home.isEmpty())
        home.replace(QStringLiteral("HOME"), folders[QStringLiteral("HOME")]);

    const ProgramFolderChoice choice = chooseProgramFolder(home, executable, folders[QStringLiteral("USER")]);
    QCOMPARE(choice.path, folders[chosen]);
    QCOMPARE(choice.isUserFolder, isUserFolder);
}

// The test programs have no bank beside them: without TAVRI_HOME the program folder is
// the user's, in the data location the test points XDG_DATA_HOME at, whatever the
// application's name.
void TestPlatform::programFolderOfThisProcess()
{
    qunsetenv("TAVRI_HOME");
    const QString expected = QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/TAVRI"));
    // The environment must point XDG_DATA_HOME at a folder; otherwise expected would be just
    // "/TAVRI".
    QVERIFY(!qEnvironmentVariableIsEmpty("XDG_DATA_HOME"));
    QCOMPARE(userDataFolder(), expected);
    QCOMPARE(programFolder(), expected);
    QVERIFY(currentProgramFolder().isUserFolder);
    // With the user's folder chosen, program paths are built under it the same way as under
    // TAVRI_HOME.
    QCOMPARE(programPath(QStringLiteral("\\datiAB\\x.TVP")), expected + QStringLiteral("/datiAB/x.TVP"));
    // The shared data folder is found relative to the executable's folder, in share/tavri one
    // level up.
    QCOMPARE(sharedDataFolder(), QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tavri")));
}

// The build and a school's own copy keep the sound module beside the program; otherwise
// it is where the installation puts it, in a "tavri" folder beside "bin" (the
// installation test checks the installed file is there).
void TestPlatform::moduleBesideTheProgramOrInstalled_data()
{
    QTest::addColumn<bool>("sound");
    QTest::addColumn<QString>("file");
    QTest::newRow("sound") << true << QStringLiteral("libtavri_sound.so");
    QTest::newRow("print") << false << QStringLiteral("libtavri_print.so");
}

void TestPlatform::moduleBesideTheProgramOrInstalled()
{
    QFETCH(bool, sound);
    QFETCH(QString, file);
    // Both module functions take the executable's folder and follow the same rule, so one test
    // body checks each of them through this lambda.
    const auto path = [sound](const QString &bin) { return sound ? soundModulePath(bin) : printModulePath(bin); };
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    // With no module file in bin, the path must lie under the prefix but outside bin, and must end
    // in tavri/ followed by the file name.
    const QString installed = path(bin);
    QVERIFY2(installed.startsWith(prefix.path() + QLatin1Char('/')) && !installed.startsWith(bin + QLatin1Char('/')),
             qPrintable(installed));
    QVERIFY2(installed.endsWith(QStringLiteral("/tavri/") + file), qPrintable(installed));

    // Once a file of that name sits in bin, even an empty one, it is the path returned.
    const QString beside = QDir(bin).filePath(file);
    QFile module(beside);
    QVERIFY(module.open(QIODevice::WriteOnly));
    module.close();
    QCOMPARE(path(bin), beside);
}

// The guide follows the program as its modules do: the build's "docs/guida" beside the
// executable, otherwise the installed shared data's.
void TestPlatform::guideBesideTheProgramOrInstalled()
{
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    // With no docs/guida in bin, the guide is the installed one under share/tavri beside bin.
    // cleanPath removes any ".." or doubled slash from the expected path.
    QCOMPARE(guideFolder(bin), QDir::cleanPath(prefix.filePath(QStringLiteral("share/tavri/docs/guida"))));
    QVERIFY(QDir().mkpath(bin + QStringLiteral("/docs/guida")));
    // Creating the folder beside the executable switches the choice to it.
    QCOMPARE(guideFolder(bin), bin + QStringLiteral("/docs/guida"));
}

// The end of the process waits for nobody: a library's thread blocked in a read on a
// stream of its own (libspeechd's, on a voice still connecting) holds that stream's lock,
// and flushing every stream would wait for it for ever.
void TestPlatform::processEndsWhileAStreamIsBusy()
{
    if (endProcessReturns())
        QSKIP("with the address sanitizer the process ends the normal way, for its leak check");
    // Flushes every stream before fork(), so the child does not inherit output buffered in the
    // parent and write it out a second time.
    std::fflush(nullptr);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Nothing is ever written to the pipe and its write end stays open. The reader's fgets()
        // therefore blocks for good while it holds the lock of the stream it reads.
        int ends[2];
        if (pipe(ends) != 0)
            _exit(90);
        FILE *silent = fdopen(ends[0], "r");
        std::thread reader([silent] {
            char line[16];
            (void)std::fgets(line, sizeof line, silent);
        });
        reader.detach();
        std::printf("written before the end\n");
        // Gives the reader thread 100 ms to reach its blocking read before the end begins.
        usleep(100 * 1000);
        // Must end the process with status 7. Exit code 90 marks a failed pipe() and 91 an
        // endProcess() that returned; neither matches the 7 the parent expects.
        endProcess(7);
        _exit(91);
    }
    int status = 0;
    QElapsedTimer waited;
    waited.start();
    // Polls without blocking so the test's event loop keeps running. After 60 s the child is taken
    // as stuck.
    while (waitpid(child, &status, WNOHANG) == 0 && waited.elapsed() < 60000)
        QTest::qWait(10);
    if (waited.elapsed() >= 60000) {
        // A stuck child is killed and reaped so that it does not outlive the test.
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        QFAIL("the process did not end");
    }
    // The child must have exited by itself, not by a signal, and with the status handed to
    // endProcess().
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 7);
}

void TestPlatform::driveRootsFromEnvironment()
{
    QTemporaryDir shared;
    // TAVRI_DRIVES is a colon-separated list that replaces the roots found otherwise. The shared
    // folder exists, yet it is not added.
    qputenv("TAVRI_DRIVES", "/media/a:/media/b");
    QCOMPARE(driveRoots(shared.path()), (QStringList{QStringLiteral("/media/a"), QStringLiteral("/media/b")}));
    // Set but empty gives no roots at all; the unset case is covered by the next test.
    qputenv("TAVRI_DRIVES", "");
    QCOMPARE(driveRoots(shared.path()), QStringList());
}

// "/", home, the mounted file systems sorted, and last the installed shared data folder
// when there is one.
void TestPlatform::driveRootsInOrder()
{
    qunsetenv("TAVRI_DRIVES");
    QTemporaryDir shared;
    // The temporary folder exists, so it must come last.
    QStringList roots = driveRoots(shared.path());
    QCOMPARE(roots.takeLast(), shared.path());
    QVERIFY(roots.size() >= 2);
    QCOMPARE(roots[0], QStringLiteral("/"));
    QCOMPARE(roots[1], QDir::homePath());
    QStringList rest = roots.mid(2);
    QStringList sorted = rest;
    sorted.sort();
    QCOMPARE(rest, sorted);
    // No root may appear twice.
    QCOMPARE(QSet<QString>(roots.begin(), roots.end()).size(), roots.size());
    // A shared folder that does not exist is left out, and the rest of the list is unchanged.
    QCOMPARE(driveRoots(shared.filePath(QStringLiteral("not-installed"))), roots);
}

void TestPlatform::settingsAreStringsPerKey()
{
    // A key that was never written reads as an empty string.
    QCOMPARE(SettingsStore::read(QStringLiteral("NeverWritten")), QString());
    // Values are stored as strings and must keep non-ASCII characters such as "sì".
    SettingsStore::write(QStringLiteral("AvanzaQ"), QStringLiteral("sì"));
    QCOMPARE(SettingsStore::read(QStringLiteral("AvanzaQ")), QStringLiteral("sì"));
    // Application "MDS", section "TAVRI2", in the user's native store.
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("MDS"), QStringLiteral("MDS"));
    QCOMPARE(store.value(QStringLiteral("TAVRI2/AvanzaQ")).toString(), QStringLiteral("sì"));
}

void TestPlatform::secondCopyIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tavri.lock"));
    // The first lock is held until the end of the test, so the second object, in the same process,
    // must find the file taken.
    SingleInstance first(path);
    QCOMPARE(first.acquire(), SingleInstance::Outcome::Acquired);
    SingleInstance second(path);
    QCOMPARE(second.acquire(), SingleInstance::Outcome::AlreadyRunning);
}

// Lock files that no running copy holds: each is taken over at start.
void TestPlatform::locksThatBlockNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    // Each lock content is written as three lines: a process id, the program name and the host.
    // DEAD and OTHER are markers that the test body replaces with process ids.
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    QTest::newRow("empty (killed while written)") << QByteArray();
    QTest::newRow("garbled") << QByteArray("\x01\x02 not a lock\n");
    QTest::newRow("dead process") << QByteArray("DEAD\ntst_platform\n" + host + "\n");
    QTest::newRow("another program") << QByteArray("OTHER\ntst_platform\n" + host + "\n");
    // This process's own id, but recorded for a host name other than this machine's.
    QTest::newRow("another host") << QByteArray(QByteArray::number(QCoreApplication::applicationPid())
                                                + "\ntst_platform\nsome-other-host\n");
}

void TestPlatform::locksThatBlockNothing()
{
    QFETCH(QByteArray, content);
    // Declared outside the branch so that the sleeping process keeps running until the lock has
    // been taken; it is killed at the end.
    QProcess other;
    if (content.startsWith("DEAD")) {
        QProcess finished;
        // DEAD becomes the id that QProcess reports for a process that has already finished.
        finished.start(QStringLiteral("true"), {});
        QVERIFY(finished.waitForFinished());
        content.replace("DEAD", QByteArray::number(finished.processId()));
    } else if (content.startsWith("OTHER")) {
        // A live process running another program, so a matching process id alone must not block
        // the lock.
        other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(other.waitForStarted());
        content.replace("OTHER", QByteArray::number(other.processId()));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tavri.lock"));
    QFile lock(path);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(content);
    lock.close();

    SingleInstance instance(path);
    QString error;
    // Each stale content must be taken over with no error text.
    QCOMPARE(instance.acquire(&error), SingleInstance::Outcome::Acquired);
    QVERIFY(error.isEmpty());
    // And it is a real lock now: a second copy is refused.
    QCOMPARE(SingleInstance(path).acquire(), SingleInstance::Outcome::AlreadyRunning);
    other.kill();
    other.waitForFinished();
}

void TestPlatform::lockThatCannotBeTakenIsReported()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tavri.lock"));
    // A folder at the lock's path cannot be opened as a lock file. acquire() must report Failed,
    // with an error that names the path.
    QVERIFY(QDir().mkpath(path));
    QString error;
    QCOMPARE(SingleInstance(path).acquire(&error), SingleInstance::Outcome::Failed);
    QVERIFY2(error.contains(path) && error.contains(QStringLiteral("Impossibile")), qPrintable(error));
}

// Only a whole number that fits the generator's seed replaces the clock's.
void TestPlatform::drawSeedFromTheVariable_data()
{
    // variable is the text given to drawSeed() and seed is the expected result. 77 is the fallback
    // drawSeed() is given, and it must be returned for every text that is rejected.
    QTest::addColumn<QString>("variable");
    QTest::addColumn<uint>("seed");
    QTest::newRow("unset") << QString() << 77u;
    QTest::newRow("number") << QStringLiteral("12345") << 12345u;
    QTest::newRow("zero") << QStringLiteral("0") << 0u;
    // Surrounding blanks are allowed.
    QTest::newRow("spaces") << QStringLiteral(" 42 ") << 42u;
    QTest::newRow("word") << QStringLiteral("sempre") << 77u;
    // Both are rejected: a negative number, and 4294967296, which is one past the largest 32-bit
    // unsigned value.
    QTest::newRow("negative") << QStringLiteral("-5") << 77u;
    QTest::newRow("too large") << QStringLiteral("4294967296") << 77u;
}

void TestPlatform::drawSeedFromTheVariable()
{
    QFETCH(QString, variable);
    QFETCH(uint, seed);
    QCOMPARE(drawSeed(variable, 77u), seed);
}

void TestPlatform::randomStaysInRange()
{
    // A generator stuck at its largest output must still give numbers below 1.
    class Top : public Random
    {
    public:
        // 1 - 2^-24 is the largest float below 1.
        float next() override { return 1.0f - 1.0f / 16777216.0f; }
        void seed(std::uint32_t) override {}
    } top;
    // between() must include its upper bound: the top output maps to 29 for 0..29 and to 2390 for
    // 2148..2390, never beyond.
    QCOMPARE(top.between(0, 29), 29);
    QCOMPARE(top.between(2148, 2390), 2390);

    // Seed 7 makes the sequence repeatable. All 20000 draws must stay in range, and the draws from
    // 1..10 must hit each of the 10 values.
    MersenneRandom random(7);
    QSet<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const float r = random.next();
        QVERIFY(r >= 0.0f && r < 1.0f);
        const int v = random.between(1, 10);
        QVERIFY(v >= 1 && v <= 10);
        seen.insert(v);
    }
    QCOMPARE(seen.size(), 10);
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"

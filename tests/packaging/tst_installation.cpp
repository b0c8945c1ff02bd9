/*
 * Installs the build once, with cmake --install, into a temporary prefix, then checks the
 * installed tree: programs, modules, data, guides, manual pages and icon; the menu entry and
 * metainfo checked by external validators; two starts of the installed program with a fresh home;
 * and metainfo pictures that exist in the sources. Every check reaches files through installed()
 * and shared(), so all of them depend on initTestCase having installed into m_prefix first.
 */
#include "platform/ProgramFolder.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

class TestInstallation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installedLayout();
    void desktopFilesValidate_data();
    void desktopFilesValidate();
    void startsForANewUser();
    void metainfoShowsPicturesThatExist();

private:
    // Maps a path relative to the prefix, so "bin/tavri" becomes <prefix>/bin/tavri.
    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }
    QString shared() const { return installed(QStringLiteral("share/tavri")); }
    // Every entry under the shared data folder with its size and time of change.
    QStringList sharedListing() const;

    // Holds the installation for the whole test object; QTemporaryDir removes it when the object
    // is destroyed.
    QTemporaryDir m_prefix;
};

namespace {

struct Run
{
    // Stays -1 when the program timed out or did not exit normally.
    int exitCode = -1;
    QString output;
};

// Merges stderr into the output so failure messages show everything the program printed; the
// default timeout is 240 s.
Run run(const QString &program, const QStringList &args,
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(), int timeoutMs = 240000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // Waits after the kill so the QProcess is not destroyed while its program still runs; the
        // exit code stays -1.
        p.waitForFinished();
        r.output = QStringLiteral("%1 did not finish").arg(program);
        return r;
    }
    // A crash gives -1, since exitCode() means nothing after an abnormal exit.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAll());
    return r;
}

// Files the shared folder must hold with a size above zero, and that the user's folder must link
// to.
const QStringList kDataFiles{QStringLiteral("TAVRI.SET"), QStringLiteral("TAVRI_AM.SET"), QStringLiteral("TAVRI.IMG"),
                             QStringLiteral("limiti vel.txt"), QStringLiteral("bip.wav")};

} // namespace

QStringList TestInstallation::sharedListing() const
{
    QStringList listing;
    // Hidden and system entries are included, and the walk is recursive, so any change anywhere
    // under the shared folder shows up.
    QDirIterator it(shared(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Each line is path, size and change time in milliseconds, so a rewrite or a touch changes
        // the listing.
        listing << QStringLiteral("%1 %2 %3").arg(it.filePath()).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
    }
    // Sorted so the order the iterator walks in does not affect the comparison.
    listing.sort();
    return listing;
}

void TestInstallation::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    // The prefix points at the temporary folder, so nothing is written outside it.
    const Run install = run(QStringLiteral(CMAKE_PROGRAM),
                            {QStringLiteral("--install"), QStringLiteral(BUILD_FOLDER), QStringLiteral("--prefix"), m_prefix.path()});
    QVERIFY2(install.exitCode == 0, qPrintable(install.output));
}

void TestInstallation::installedLayout()
{
    // Each tool must be a regular, executable file.
    for (const char *tool : {"tavri", "tavri-bank", "tavri-check", "tavri-class", "tavri-draw", "tavri-img", "tavri-sheets"}) {
        const QFileInfo program(installed(QStringLiteral("bin/") + QLatin1String(tool)));
        QVERIFY2(program.isFile() && program.isExecutable(), tool);
    }
    // The figure renderer is a step of the build, not a tool for schools.
    QVERIFY(!QFileInfo::exists(installed(QStringLiteral("bin/tavri-render"))));
    // The sound and print modules, where the installed program looks for them.
    for (const QString &module : {soundModulePath(installed(QStringLiteral("bin"))), printModulePath(installed(QStringLiteral("bin")))})
        QVERIFY2(QFileInfo(module).isFile() && module.startsWith(m_prefix.path()), qPrintable(module));

    // A size above zero shows that the file both exists and is not empty.
    for (const QString &name : kDataFiles)
        QVERIFY2(QFileInfo(QDir(shared()).filePath(name)).size() > 0, qPrintable(name));
    QVERIFY(!QDir(shared() + QStringLiteral("/Tavri_Audio/it")).isEmpty());
    // The shared installation holds no folder a user writes into.
    for (const char *folder : {"TMP", "datiAB", "datiAM", "datiABrev"})
        QVERIFY2(!QFileInfo::exists(QDir(shared()).filePath(QLatin1String(folder))), folder);

    // TAVRI_APP_ID is pasted into the literal at compile time.
    QVERIFY(QFileInfo::exists(installed(QStringLiteral("share/icons/hicolor/scalable/apps/" TAVRI_APP_ID ".svg"))));

    // The guide that F1 opens, where the installed program looks for it, beside the
    // schools' guide and the pictures both show.
    const QString guide = guideFolder(installed(QStringLiteral("bin")));
    // cleanPath makes the comparison independent of doubled separators.
    QCOMPARE(guide, QDir::cleanPath(shared() + QStringLiteral("/docs/guida")));
    // The "../" pages resolve from the guide folder to its siblings under docs.
    for (const char *page : {"README.md", "esame.md", "../scuola/allievi.md", "../screenshots/menu.png"})
        QVERIFY2(QFileInfo(QDir(guide).filePath(QLatin1String(page))).size() > 0, page);

    // Debian's documents, the guides, and a manual page for every installed program.
    for (const char *document : {"copyright", "changelog.Debian.gz", "guida/README.md", "scuola/README.md"})
        QVERIFY2(QFileInfo(installed(QStringLiteral("share/doc/tavri/") + QLatin1String(document))).size() > 0, document);
    const QStringList programs = QDir(installed(QStringLiteral("bin"))).entryList(QDir::Files);
    QVERIFY(programs.contains(QStringLiteral("tavri")));
    for (const QString &program : programs) {
        // The main program gets section 6, the games section, and every other program gets section
        // 1, both gzipped.
        const QString page = program == QLatin1String("tavri") ? QStringLiteral("share/man/man6/tavri.6.gz")
                                                               : QStringLiteral("share/man/man1/%1.1.gz").arg(program);
        QVERIFY2(QFileInfo(installed(page)).size() > 0, qPrintable(page));
    }
}

void TestInstallation::desktopFilesValidate_data()
{
    QTest::addColumn<QString>("validator");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("file");
    QTest::newRow("menu entry") << "desktop-file-validate" << QStringList()
                                << "share/applications/" TAVRI_APP_ID ".desktop";
    // --no-net keeps appstreamcli from fetching the URLs in the file.
    QTest::newRow("AppStream metainfo") << "appstreamcli" << QStringList{"validate", "--no-net"}
                                        << "share/metainfo/" TAVRI_APP_ID ".metainfo.xml";
}

void TestInstallation::desktopFilesValidate()
{
    QFETCH(QString, validator);
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    // A validator missing from PATH fails the test rather than skipping it.
    const QString program = QStandardPaths::findExecutable(validator);
    if (program.isEmpty())
        QFAIL(qPrintable(validator + QStringLiteral(" is missing: scripts/setup.sh installs it")));
    const Run check = run(program, args << installed(file));
    QVERIFY2(check.exitCode == 0, qPrintable(check.output));
}

// The installed program with a fresh home: the user's folder is prepared under that home,
// from links to the shared data, and the shared data are left untouched.
void TestInstallation::startsForANewUser()
{
    QTemporaryDir home;
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing these overrides makes the program derive its folders from HOME alone.
    for (const char *name : {"TAVRI_HOME", "TAVRI_DRIVES", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // The offscreen platform lets the program start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TAVRI_CLOSE_WHEN_READY"), QStringLiteral("1"));
    const QStringList before = sharedListing();

    // The second start checks that a folder prepared by the first is accepted and stays the same.
    for (int start = 1; start <= 2; ++start) {
        const Run tavri = run(installed(QStringLiteral("bin/tavri")), {}, env, 60000);
        QVERIFY2(tavri.exitCode == 0, qPrintable(QStringLiteral("start %1: %2").arg(start).arg(tavri.output)));

        const QDir user(home.filePath(QStringLiteral(".local/share/TAVRI")));
        for (const QString &name : kDataFiles)
            QCOMPARE(QFileInfo(user.filePath(name)).canonicalFilePath(), QFileInfo(QDir(shared()).filePath(name)).canonicalFilePath());
        for (const char *folder : {"TMP", "datiAB", "datiAM", "datiABrev"})
            QVERIFY2(QFileInfo(user.filePath(QLatin1String(folder))).isDir(), folder);
        // Even a changed time under the shared folder fails this.
        QCOMPARE(sharedListing(), before);
    }
}

// Every picture the AppStream description shows is one of docs/screenshots, which are
// published at TAVRI_SCREENSHOTS_URL.
void TestInstallation::metainfoShowsPicturesThatExist()
{
    QFile metainfo(installed(QStringLiteral("share/metainfo/" TAVRI_APP_ID ".metainfo.xml")));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&metainfo);
    int pictures = 0;
    while (!xml.atEnd()) {
        // Only the start of an image element is of interest; its text is the picture's URL.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("image"))
            continue;
        const QString url = xml.readElementText();
        QVERIFY2(url.startsWith(QStringLiteral(TAVRI_SCREENSHOTS_URL)), qPrintable(url));
        // Strips the published prefix, so prefix + "menu.png" becomes
        // SOURCE_FOLDER/docs/screenshots/menu.png.
        const QString picture = QStringLiteral(SOURCE_FOLDER "/docs/screenshots/") + url.mid(int(strlen(TAVRI_SCREENSHOTS_URL)));
        QVERIFY2(QFileInfo(picture).isFile(), qPrintable(picture));
        ++pictures;
    }
    // A parse error also ends the loop, so it is checked once reading is over.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Requires at least one picture, so a description without any does not pass.
    QVERIFY(pictures > 0);
}

QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"

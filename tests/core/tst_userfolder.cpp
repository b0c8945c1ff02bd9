/*
 * Tests prepareUserFolder and makeProgramFolderReady against throwaway installations built inside
 * a temporary directory. Each test creates an Installation, which lays out a shared data folder
 * holding the data files and an empty audio folder, and names, under the same root, the path where
 * the user's folder goes. prepareUserFolder is expected to fill the user folder with symbolic
 * links to the shared files plus empty starting folders, and to report each failure through its
 * error string naming the folders involved. Later runs must leave the user's removals and own
 * files alone and only point links at a moved installation. Folder listings are sorted, so
 * comparisons do not depend on directory order.
 */
#include "core/QuestionBank.h"
#include "core/UserFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class TestUserFolder : public QObject
{
    Q_OBJECT

private slots:
    void firstStartPreparesTheFolder();
    void laterStartsAddNothingBack();
    void folderThatCannotBeUsed_data();
    void folderThatCannotBeUsed();
    void folderThatCannotBeWrittenInto();
    void danglingLinkGivesTheBankMessage();
    void linksFollowAMovedInstallation();
    void thisProcessWithoutInstalledData();

private:
    // A shared installation as the package lays it out, and where a user's folder goes.
    struct Installation
    {
        // Every path of the installation and of the user's folder lies under this root, so
        // removing it removes the whole setup.
        QTemporaryDir root;
        QString shared() const { return root.filePath(QStringLiteral("share/tavri")); }
        QString user() const { return root.filePath(QStringLiteral("home/.local/share/TAVRI")); }
        Installation()
        {
            // mkpath also creates share/tavri itself, and the audio subfolder becomes part of what
            // sharedListing records.
            QDir().mkpath(shared() + QStringLiteral("/Tavri_Audio/it"));
            for (const QString &name : dataFiles()) {
                QFile file(QDir(shared()).filePath(name));
                // Each file holds its own name, so the files differ in size and a write into one
                // changes the listing.
                if (file.open(QIODevice::WriteOnly))
                    file.write(name.toUtf8());
            }
        }
        // Names and sizes of everything under the shared folder.
        QStringList sharedListing() const
        {
            QStringList listing;
            // Hidden entries and subfolders are included, so a new or changed file anywhere under
            // the shared folder shows in the listing.
            QDirIterator it(shared(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                // The size is recorded beside the path, so a write through a link into a shared
                // file makes the listing differ.
                listing << it.filePath() + QLatin1Char(' ') + QString::number(it.fileInfo().size());
            }
            // Sorting makes the listing independent of the iterator's order.
            listing.sort();
            return listing;
        }
    };

    static QStringList dataFiles()
    {
        return {QStringLiteral("TAVRI.SET"), QStringLiteral("TAVRI_AM.SET"), QStringLiteral("TAVRI.IMG"),
                QStringLiteral("limiti vel.txt"), QStringLiteral("bip.wav")};
    }
    static QStringList startingFolders()
    {
        return {QStringLiteral("TMP"), QStringLiteral("datiAB"), QStringLiteral("datiABrev"), QStringLiteral("datiAM")};
    }
    static QStringList entries(const QString &folder)
    {
        // Sorted names of every entry directly in the folder, used to require an exact set of
        // contents.
        QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
};

void TestUserFolder::firstStartPreparesTheFolder()
{
    Installation install;
    const QStringList before = install.sharedListing();
    QString error;
    // The home chain under the root does not exist yet, so preparing must create every folder up
    // to the user's.
    QVERIFY2(prepareUserFolder(install.user(), install.shared(), &error), qPrintable(error));

    // Exactly the five data links and the four starting folders are expected, with nothing extra.
    QStringList expected = dataFiles() + startingFolders();
    expected.sort();
    QCOMPARE(entries(install.user()), expected);
    for (const QString &name : dataFiles()) {
        const QFileInfo link(QDir(install.user()).filePath(name));
        QVERIFY2(link.isSymLink(), qPrintable(name));
        // Each link must point at the shared file of the same name, by its full path.
        QCOMPARE(link.symLinkTarget(), QDir(install.shared()).filePath(name));
    }
    for (const QString &name : startingFolders())
        QVERIFY(QFileInfo(QDir(install.user()).filePath(name)).isDir());
    // Nothing was left beside it, and the shared installation is as it was.
    QCOMPARE(entries(QFileInfo(install.user()).absolutePath()), QStringList{QStringLiteral("TAVRI")});
    QCOMPARE(install.sharedListing(), before);
}

// Once prepared, the folder is the user's: what the user removed stays removed.
void TestUserFolder::laterStartsAddNothingBack()
{
    Installation install;
    QString error;
    QVERIFY(prepareUserFolder(install.user(), install.shared(), &error));
    QVERIFY(QFile::remove(QDir(install.user()).filePath(QStringLiteral("bip.wav"))));
    QVERIFY(QDir(install.user()).rmdir(QStringLiteral("datiAB")));
    QFile sheet(QDir(install.user()).filePath(QStringLiteral("datiAM/mario.TVP")));
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    sheet.close();
    // Snapshot after the user's changes: the second run must reproduce it exactly, so neither
    // bip.wav nor datiAB comes back and mario.TVP is kept.
    const QStringList kept = entries(install.user());

    QVERIFY2(prepareUserFolder(install.user(), install.shared(), &error), qPrintable(error));
    QCOMPARE(entries(install.user()), kept);
    QVERIFY(sheet.exists());
}

void TestUserFolder::folderThatCannotBeUsed_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("reason");
    // Each row names a situation to set up and a fragment of the Italian message expected for it.
    QTest::newRow("a file in its place") << "file" << "non è una cartella";
    QTest::newRow("a file where its parent should be") << "parent is a file" << "Impossibile creare";
    QTest::newRow("no shared data installed") << "no shared data" << "Reinstallare";
    QTest::newRow("no home folder") << "no home" << "HOME";
}

void TestUserFolder::folderThatCannotBeUsed()
{
    QFETCH(QString, situation);
    QFETCH(QString, reason);
    Installation install;
    QString folder = install.user();
    QString shared = install.shared();
    const QString parent = QFileInfo(folder).absolutePath();
    // An empty regular file is created where the user's folder should be.
    if (situation == QLatin1String("file")) {
        QVERIFY(QDir().mkpath(parent));
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (situation == QLatin1String("parent is a file")) {
        QVERIFY(QDir().mkpath(QFileInfo(parent).absolutePath()));
        QFile file(parent);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (situation == QLatin1String("no shared data")) {
        // The shared data is pointed at a path that was never created.
        shared = install.root.filePath(QStringLiteral("nowhere/share/tavri"));
    } else {
        // An empty folder path stands for a missing home, and the message must then mention HOME.
        folder.clear();
    }

    QString error;
    QVERIFY(!prepareUserFolder(folder, shared, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // Whenever there is a folder path, the message must name it.
    if (!folder.isEmpty())
        QVERIFY2(error.contains(folder), qPrintable(error));
    if (situation == QLatin1String("no shared data")) {
        QVERIFY2(error.contains(shared), qPrintable(error));
        // The missing shared data must be found before anything is created, so the user's folder
        // must not exist afterwards.
        QVERIFY(!QFileInfo::exists(folder));
    }
}

void TestUserFolder::folderThatCannotBeWrittenInto()
{
    // The superuser ignores permission bits, so the write checks below could not fail and the test
    // is skipped.
    if (::geteuid() == 0)
        QSKIP("the superuser may write into any folder");
    Installation install;
    QString error;
    QVERIFY(prepareUserFolder(install.user(), install.shared(), &error));
    // The folder is made read and execute only for its owner, so a second run finds it present but
    // unwritable.
    QVERIFY(QFile::setPermissions(install.user(), QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(!prepareUserFolder(install.user(), install.shared(), &error));
    QVERIFY2(error.contains(install.user()) && error.contains(QStringLiteral("non si può scrivere")), qPrintable(error));
    // Write permission is restored so the temporary directory can be removed afterwards.
    QFile::setPermissions(install.user(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A parent that cannot take the folder: nothing is created, not even half of it.
    Installation locked;
    const QString parent = QFileInfo(locked.user()).absolutePath();
    QVERIFY(QDir().mkpath(parent));
    // Only the parent exists, and it is locked; the message must name both the folder and its
    // parent.
    QVERIFY(QFile::setPermissions(parent, QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(!prepareUserFolder(locked.user(), locked.shared(), &error));
    QVERIFY2(error.contains(locked.user()) && error.contains(parent), qPrintable(error));
    // The failed run must leave the parent empty, with no partly created folder.
    QVERIFY(entries(parent).isEmpty());
    // Restored so the temporary directory can be cleaned up.
    QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The shared data removed or moved after the user's folder was prepared: the bank is
// reported missing by name, as any missing bank is.
void TestUserFolder::danglingLinkGivesTheBankMessage()
{
    Installation install;
    QString error;
    QVERIFY(prepareUserFolder(install.user(), install.shared(), &error));
    // Removing the shared file leaves the user's link to it dangling.
    QVERIFY(QFile::remove(QDir(install.shared()).filePath(QStringLiteral("TAVRI.SET"))));
    QuestionBank bank;
    // Loading through the dangling link must fail with the same not-found message used for any
    // missing bank.
    QVERIFY(!BankFile::load(QDir(install.user()).filePath(QStringLiteral("TAVRI.SET")), &bank, &error));
    QVERIFY2(error.contains(QStringLiteral("\"TAVRI.SET\" non è stato trovato")), qPrintable(error));
    // The folder itself still counts as prepared: nothing is relinked behind the user's back.
    QVERIFY(prepareUserFolder(install.user(), install.shared(), &error));
}

// Installed again under another prefix: the user's links are pointed at the new
// installation, and the user's own files are left alone.
void TestUserFolder::linksFollowAMovedInstallation()
{
    Installation install;
    QString error;
    QVERIFY(prepareUserFolder(install.user(), install.shared(), &error));
    const QString mine = QDir(install.user()).filePath(QStringLiteral("TAVRI_AM.SET"));
    QVERIFY(QFile::remove(mine));
    // The user replaces the AM link with an own link into a path outside the installation that is
    // never created.
    QVERIFY(QFile::link(install.root.filePath(QStringLiteral("usb/banca AM.SET")), mine));

    const QString moved = install.root.filePath(QStringLiteral("usr/local/share/tavri"));
    QVERIFY(QDir().mkpath(QFileInfo(moved).absolutePath()));
    // Renaming moves the whole shared tree, so every link made by the first run now dangles.
    QVERIFY(QDir().rename(install.shared(), moved));
    QVERIFY2(prepareUserFolder(install.user(), moved, &error), qPrintable(error));

    for (const QString &name : dataFiles()) {
        // The user's own link is checked on its own below.
        if (name == QLatin1String("TAVRI_AM.SET"))
            continue;
        QCOMPARE(QFileInfo(QDir(install.user()).filePath(name)).symLinkTarget(), QDir(moved).filePath(name));
    }
    // The user's link keeps its own target after the installation moves.
    QCOMPARE(QFileInfo(mine).symLinkTarget(), install.root.filePath(QStringLiteral("usb/banca AM.SET")));
}

// The test program has no bank beside it and no installed data beside its folder: an
// installed program in that state refuses to start with a message naming both folders.
// With TAVRI_HOME set there is nothing to prepare.
void TestUserFolder::thisProcessWithoutInstalledData()
{
    // With TAVRI_HOME unset, makeProgramFolderReady takes the installed path, which for this test
    // program has no data.
    qunsetenv("TAVRI_HOME");
    QVERIFY(!qEnvironmentVariableIsEmpty("XDG_DATA_HOME"));
    // The user's folder is expected at XDG_DATA_HOME/TAVRI; cleanPath removes a doubled slash when
    // the variable ends with one.
    const QString user = QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/TAVRI"));
    QString error;
    QVERIFY(!makeProgramFolderReady(&error));
    // The message must name both the user's folder and the shared data path it looked for.
    QVERIFY2(error.contains(user) && error.contains(QStringLiteral("share/tavri")), qPrintable(error));
    // Failing must not leave a user folder behind.
    QVERIFY(!QFileInfo::exists(user));

    QTemporaryDir home;
    // With TAVRI_HOME pointing at an empty temporary folder, the call must succeed without error
    // text and write nothing there.
    qputenv("TAVRI_HOME", home.path().toLocal8Bit());
    error.clear();
    QVERIFY(makeProgramFolderReady(&error));
    QVERIFY(error.isEmpty());
    QVERIFY(entries(home.path()).isEmpty());
    // Unset again so later tests do not inherit it.
    qunsetenv("TAVRI_HOME");
}

QTEST_GUILESS_MAIN(TestUserFolder)
#include "tst_userfolder.moc"

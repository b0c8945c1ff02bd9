#include "ResultsFixtures.h"
#include "core/Settings.h"
#include "results/HistoryRecorder.h"
#include "results/SqliteResultsStore.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <map>
#include <sqlite3.h>

namespace {

// A raw connection for looking at a file behind the store's back.
class RawFile
{
public:
    explicit RawFile(const QString &path) : m_name(QStringLiteral("raw-%1").arg(++s_serial))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~RawFile()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    QVariant value(const QString &sql) const
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    QVariantList column(const QString &sql) const
    {
        QVariantList values;
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        q.exec(sql);
        while (q.next())
            values << q.value(0);
        return values;
    }
    bool exec(const QString &sql) const
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        return q.exec(sql);
    }

private:
    static inline int s_serial = 0;
    QString m_name;
};

// The helper process of history_writer.cpp.
class OtherProcess
{
public:
    OtherProcess(const QString &mode, const QString &path)
    {
        m_process.start(QStringLiteral(HISTORY_WRITER), {mode, path});
    }
    ~OtherProcess()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool waitReady()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(60000))
                return false;
        }
        return m_process.readLine() == "ready\n";
    }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};

// A full disk as SQLite's own file layer reports one: while full is set, every write
// fails with SQLITE_FULL. It is SQLite's default file layer with only the write of its
// files replaced, installed as the default, so the QSQLITE driver (which uses the
// same libsqlite3) opens the history through it.
class FullDisk
{
public:
    static inline std::atomic<bool> full{false};

    static void install()
    {
        static const bool installed = [] {
            s_base = sqlite3_vfs_find(nullptr);
            s_vfs = *s_base;
            s_vfs.zName = "tavri-test-full-disk";
            s_vfs.xOpen = open;
            return sqlite3_vfs_register(&s_vfs, 1) == SQLITE_OK;
        }();
        QVERIFY(installed);
    }

private:
    // Each kind of file (the database, its journals) has its own table of methods; every
    // one gets a copy with the write replaced. They share SQLite's one write function.
    static int open(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
    {
        const int rc = s_base->xOpen(s_base, name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods)
            return rc;
        if (!s_realWrite)
            s_realWrite = file->pMethods->xWrite;
        if (file->pMethods->xWrite != s_realWrite)
            return rc;
        auto wrapped = s_wrapped.find(file->pMethods);
        if (wrapped == s_wrapped.end()) {
            sqlite3_io_methods copy = *file->pMethods;
            copy.xWrite = write;
            wrapped = s_wrapped.emplace(file->pMethods, copy).first;
        }
        file->pMethods = &wrapped->second;
        return rc;
    }
    static int write(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
    {
        return full ? SQLITE_FULL : s_realWrite(file, data, amount, offset);
    }

    static inline sqlite3_vfs *s_base = nullptr;
    static inline sqlite3_vfs s_vfs{};
    static inline int (*s_realWrite)(sqlite3_file *, const void *, int, sqlite3_int64) = nullptr;
    static inline std::map<const sqlite3_io_methods *, sqlite3_io_methods> s_wrapped;
};

void writeSettingsAutoscuola(int value)
{
    Settings settings;
    settings.autoscuola = value;
    settings.write();
}

} // namespace

class TestResultsStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void newFileHasSchemaAndWal();
    void olderFileIsMigrated();
    void newerFileIsReadNeverWritten();
    void damagedFileIsMovedAside_data();
    void damagedFileIsMovedAside();
    void impossibleVersionIsDamage_data();
    void impossibleVersionIsDamage();
    void examRowsOutOfBoundsAreLeftOut_data();
    void examRowsOutOfBoundsAreLeftOut();
    void answerRowsOutOfBoundsAreLeftOut();
    void commitFailureNamesItsReason();
    void fileTheUserMayOnlyReadIsToldAtStart_data();
    void fileTheUserMayOnlyReadIsToldAtStart();
    void readOnlyNeverMovesAFile();
    void cannotOpen();
    void lockedFile();
    void recorderFollowsTheClassroomSwitch();
    void recorderGivesUpOnceWithOneNotice();
    void killedWriterLeavesEveryCommittedRecord();

private:
    QString dbPath() const { return m_dir->filePath(QStringLiteral("storico.sqlite")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestResultsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    writeSettingsAutoscuola(0);
}

void TestResultsStore::newFileHasSchemaAndWal()
{
    const QString path = m_dir->filePath(QStringLiteral("nuova/cartella/storico.sqlite"));
    {
        SqliteResultsStore store(path);
        QVERIFY(store.open());
        QCOMPARE(store.problem(), SqliteResultsStore::Problem::None);
        QVERIFY(store.recordPracticeAnswer(practice(QStringLiteral("AM"), QStringLiteral("01001 01"), true)));
    }
    RawFile raw(path);
    QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), SqliteResultsStore::kSchemaVersion);
    QCOMPARE(raw.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM answers")).toInt(), 1);
}

// A file of version 0 without tables (an empty database another program left) is
// brought up to date.
void TestResultsStore::olderFileIsMigrated()
{
    {
        RawFile raw(dbPath());
        QVERIFY(raw.exec(QStringLiteral("CREATE TABLE unrelated (x)")));
        QVERIFY(raw.exec(QStringLiteral("DROP TABLE unrelated")));
    }
    QVERIFY(QFileInfo(dbPath()).size() > 0);
    SqliteResultsStore store(dbPath());
    QVERIFY(store.open());
    QVERIFY(store.isWritable());
    QCOMPARE(store.problem(), SqliteResultsStore::Problem::None);
    QVERIFY(store.recordPracticeAnswer(practice(QStringLiteral("AM"), QStringLiteral("01001 01"), false)));
    QCOMPARE(mistakeCodes(store), QStringList{QStringLiteral("AM 01001 01")});
    store.close();
    QCOMPARE(RawFile(dbPath()).value(QStringLiteral("PRAGMA user_version")).toInt(), SqliteResultsStore::kSchemaVersion);
}

void TestResultsStore::newerFileIsReadNeverWritten()
{
    {
        SqliteResultsStore store(dbPath());
        QVERIFY(store.open());
        QVERIFY(store.recordExam(exam(PaperKind::AM, kMorning, {QStringLiteral("01001 01")}, QStringLiteral("R"))));
    }
    {
        RawFile raw(dbPath());
        QVERIFY(raw.exec(QStringLiteral("PRAGMA user_version = %1").arg(SqliteResultsStore::kSchemaVersion + 1)));
    }
    const QByteArray before = [&] {
        QFile f(dbPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    SqliteResultsStore store(dbPath());
    QVERIFY(store.open());
    QCOMPARE(store.problem(), SqliteResultsStore::Problem::Newer);
    QVERIFY(store.problemMessage().contains(QDir::toNativeSeparators(dbPath())));
    QVERIFY(store.problemMessage().contains(QStringLiteral("versione più recente")));
    QVERIFY(store.isOpen());
    QVERIFY(!store.isWritable());
    QCOMPARE(store.exams().size(), 1);
    QVERIFY(!store.recordExam(exam(PaperKind::AM, kMorning, {QStringLiteral("01001 01")}, QStringLiteral("V"))));
    QVERIFY(!store.recordPracticeAnswer(practice(QStringLiteral("AM"), QStringLiteral("01001 01"), true)));
    store.close();

    QFile f(dbPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    QCOMPARE(RawFile(dbPath()).value(QStringLiteral("SELECT count(*) FROM answers")).toInt(), 1);
}

void TestResultsStore::damagedFileIsMovedAside_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("not a database") << QStringLiteral("text");
    QTest::newRow("header kept, pages overwritten") << QStringLiteral("pages");
    QTest::newRow("truncated") << QStringLiteral("truncated");
}

void TestResultsStore::damagedFileIsMovedAside()
{
    QFETCH(QString, damage);
    if (damage == QLatin1String("text")) {
        QFile f(dbPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("Questo non è uno storico, ma un file di testo qualsiasi.\n").repeated(200));
        QFile wal(dbPath() + QStringLiteral("-wal"));
        QVERIFY(wal.open(QIODevice::WriteOnly));
        wal.write("journal left behind");
    } else {
        {
            SqliteResultsStore store(dbPath());
            QVERIFY(store.open());
            for (int n = 0; n < 300; ++n)
                QVERIFY(store.recordExam(exam(PaperKind::AB, kMorning.addSecs(n), {QStringLiteral("11001 01"), QStringLiteral("11002 01")},
                                              QStringLiteral("RV"))));
        }
        QFile f(dbPath());
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.size() > 8192);
        if (damage == QLatin1String("pages")) {
            f.seek(4096);
            f.write(QByteArray(f.size() - 4096, '\x5A'));
        } else {
            f.resize(f.size() / 2);
        }
    }

    SqliteResultsStore store(dbPath());
    QVERIFY(!store.open());
    QCOMPARE(store.problem(), SqliteResultsStore::Problem::Damaged);
    QVERIFY(!store.isOpen());
    const QString aside = dbPath() + QStringLiteral(".guasto-") + QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(store.movedAsidePath(), aside);
    QVERIFY(QFile::exists(aside));
    QVERIFY(!QFile::exists(dbPath()));
    QVERIFY(!QFile::exists(dbPath() + QStringLiteral("-wal")));
    QVERIFY(store.problemMessage().contains(QDir::toNativeSeparators(dbPath())));
    QVERIFY(store.problemMessage().contains(QDir::toNativeSeparators(aside)));

    // The next start begins a new history; a second damaged file goes beside the first.
    QVERIFY(store.open());
    QVERIFY(store.recordPracticeAnswer(practice(QStringLiteral("AM"), QStringLiteral("01001 01"), true)));
    QCOMPARE(store.integrityCheck(), QStringLiteral("ok"));
    store.close();
    QFile::remove(dbPath() + QStringLiteral("-wal"));
    QFile::remove(dbPath() + QStringLiteral("-shm"));
    QFile f(dbPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    QVERIFY(!store.open());
    QCOMPARE(store.movedAsidePath(), aside + QStringLiteral("-2"));
}

// A version the program never writes is damage like any other: the tool reports it and
// leaves the file, the program moves it aside and starts a new one.
void TestResultsStore::impossibleVersionIsDamage_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("negative") << QStringList{QStringLiteral("PRAGMA user_version = -1")};
    QTest::newRow("most negative") << QStringList{QStringLiteral("PRAGMA user_version = -2147483648")};
    QTest::newRow("none, with tables") << QStringList{QStringLiteral("CREATE TABLE exams (x)"), QStringLiteral("CREATE TABLE answers (y)")};
    QTest::newRow("none, with another program's table") << QStringList{QStringLiteral("CREATE TABLE unrelated (x)")};
    QTest::newRow("current, without its tables")
        << QStringList{QStringLiteral("PRAGMA user_version = %1").arg(SqliteResultsStore::kSchemaVersion)};
    // Tables of the right names that would take no record of this program's.
    QTest::newRow("current, with other columns")
        << QStringList{QStringLiteral("CREATE TABLE exams (id INTEGER PRIMARY KEY, taken TEXT)"),
                       QStringLiteral("CREATE TABLE answers (id INTEGER PRIMARY KEY, text TEXT)"),
                       QStringLiteral("PRAGMA user_version = %1").arg(SqliteResultsStore::kSchemaVersion)};
}

void TestResultsStore::impossibleVersionIsDamage()
{
    QFETCH(QStringList, statements);
    {
        RawFile raw(dbPath());
        for (const QString &statement : statements)
            QVERIFY(raw.exec(statement));
    }
    SqliteResultsStore reader(dbPath());
    QVERIFY(!reader.open(SqliteResultsStore::Mode::ReadOnly));
    QCOMPARE(reader.problem(), SqliteResultsStore::Problem::Damaged);
    QVERIFY(QFile::exists(dbPath()));

    SqliteResultsStore store(dbPath());
    QVERIFY(!store.open());
    QCOMPARE(store.problem(), SqliteResultsStore::Problem::Damaged);
    const QString aside = dbPath() + QStringLiteral(".guasto-") + QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(store.movedAsidePath(), aside);
    QCOMPARE(store.problemMessage(), QStringLiteral("Lo storico dei risultati \"%1\" è danneggiato: è stato spostato in \"%2\".")
                                         .arg(QDir::toNativeSeparators(dbPath()), QDir::toNativeSeparators(aside)));
    QVERIFY(store.open());
    QVERIFY(store.recordPracticeAnswer(practice(QStringLiteral("AM"), QStringLiteral("01001 01"), false)));
    QCOMPARE(mistakeCodes(store), QStringList{QStringLiteral("AM 01001 01")});
}

// Rows another program or a damaged disk left: each is one the program cannot have
// written, and none may reach a screen. The row is added between two sound exams.
void TestResultsStore::examRowsOutOfBoundsAreLeftOut_data()
{
    QTest::addColumn<QString>("row"); // taken_at, category, paper, seconds_used, errors, passed
    QTest::newRow("two billion errors") << QStringLiteral("1772442000, 'AB', 'AB', 600, 2000000000, 0");
    QTest::newRow("errors below zero") << QStringLiteral("1772442000, 'AB', 'AB', 600, -1, 1");
    QTest::newRow("more errors than statements") << QStringLiteral("1772442000, 'AM', 'AM', 600, 31, 0");
    QTest::newRow("errors as text") << QStringLiteral("1772442000, 'AB', 'AB', 600, 'molti', 0");
    QTest::newRow("errors with a fraction") << QStringLiteral("1772442000, 'AB', 'AB', 600, 2.5, 1");
    QTest::newRow("seconds below zero") << QStringLiteral("1772442000, 'AB', 'AB', -5, 2, 1");
    QTest::newRow("seconds beyond the AB exam") << QStringLiteral("1772442000, 'AB', 'AB', 1201, 2, 1");
    QTest::newRow("seconds beyond the revised exam") << QStringLiteral("1772442000, 'AB', 'REV', 1201, 2, 1");
    QTest::newRow("seconds beyond the AM exam") << QStringLiteral("1772442000, 'AM', 'AM', 1501, 2, 1");
    QTest::newRow("seconds beyond any reach") << QStringLiteral("1772442000, 'AM', 'AM', 9223372036854775807, 2, 1");
    QTest::newRow("unknown category") << QStringLiteral("1772442000, 'XY', 'AB', 600, 2, 1");
    QTest::newRow("unknown paper") << QStringLiteral("1772442000, 'AB', 'ZZ', 600, 2, 1");
    QTest::newRow("paper of the other category") << QStringLiteral("1772442000, 'AM', 'AB', 600, 2, 1");
    QTest::newRow("verdict neither passed nor failed") << QStringLiteral("1772442000, 'AB', 'AB', 600, 2, 7");
    QTest::newRow("date before 1970") << QStringLiteral("-1, 'AB', 'AB', 600, 2, 1");
    QTest::newRow("date after 9999") << QStringLiteral("253402300800, 'AB', 'AB', 600, 2, 1");
    QTest::newRow("date as text") << QStringLiteral("'ieri', 'AB', 'AB', 600, 2, 1");
}

void TestResultsStore::examRowsOutOfBoundsAreLeftOut()
{
    QFETCH(QString, row);
    {
        SqliteResultsStore store(dbPath());
        QVERIFY(store.open());
        QVERIFY(store.recordExam(exam(PaperKind::AB, kMorning, {QStringLiteral("11001 01")}, QStringLiteral("R"), 1200)));
        QVERIFY(store.recordExam(exam(PaperKind::AM, kMorning, {QStringLiteral("01001 01")}, QStringLiteral("V"), 1500)));
    }
    QVERIFY(RawFile(dbPath()).exec(
        QStringLiteral("INSERT INTO exams (taken_at, category, paper, seconds_used, errors, passed) VALUES (%1)").arg(row)));
    SqliteResultsStore store(dbPath());
    QVERIFY(store.open());
    const QVector<ExamEntry> all = store.exams();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).kind, PaperKind::AB);
    QCOMPARE(all.at(0).secondsUsed, 1200);
    QCOMPARE(all.at(1).kind, PaperKind::AM);
    QCOMPARE(all.at(1).secondsUsed, 1500);
    // The latest exam listed is the latest sound one.
    for (const QString &category : {QStringLiteral("AB"), QStringLiteral("AM")}) {
        const QVector<ExamEntry> latest = store.exams(category, 1);
        QCOMPARE(latest.size(), 1);
        QCOMPARE(latest.first().kind, category == QLatin1String("AB") ? PaperKind::AB : PaperKind::AM);
    }
}

void TestResultsStore::answerRowsOutOfBoundsAreLeftOut()
{
    {
        SqliteResultsStore store(dbPath());
        QVERIFY(store.open());
        QVERIFY(store.recordPracticeAnswer(practice(QStringLiteral("AB"), QStringLiteral("11001 01"), false)));
        QVERIFY(store.recordPracticeAnswer(practice(QStringLiteral("AB"), QStringLiteral("11002 01"), true)));
    }
    {
        RawFile raw(dbPath());
        const QString insert = QStringLiteral("INSERT INTO answers (answered_at, category, question_code, answer, mark) VALUES (0, %1)");
        QVERIFY(raw.exec(insert.arg(QStringLiteral("'AB', '11003 01', 'V', 'X'"))));
        QVERIFY(raw.exec(insert.arg(QStringLiteral("'AB', '11004 01', 'V', ''"))));
        QVERIFY(raw.exec(insert.arg(QStringLiteral("'ZZ', '11005 01', 'V', 'R'"))));
        // A later answer with an unknown mark does not undo the right one.
        QVERIFY(raw.exec(insert.arg(QStringLiteral("'AB', '11002 01', 'V', 'Q'"))));
    }
    SqliteResultsStore store(dbPath());
    QVERIFY(store.open());
    QCOMPARE(mistakeCodes(store), QStringList{QStringLiteral("AB 11001 01")});
    const QVector<ChapterAnswers> chapters = store.chapterAnswers(QStringLiteral("AB"));
    QCOMPARE(chapters.size(), 1);
    QCOMPARE(chapters.first().answered, 2);
    QCOMPARE(chapters.first().wrong, 1);
}

// The commit is where a full disk shows in WAL mode: the reason given is the disk's.
void TestResultsStore::commitFailureNamesItsReason()
{
    FullDisk::install();
    SqliteResultsStore store(dbPath());
    QVERIFY(store.open());
    QVERIFY(store.recordPracticeAnswer(practice(QStringLiteral("AB"), QStringLiteral("11001 01"), false)));
    FullDisk::full = true;
    const bool recorded = store.recordPracticeAnswer(practice(QStringLiteral("AB"), QStringLiteral("11002 01"), false));
    FullDisk::full = false;
    QVERIFY(!recorded);
    // The history was open all along: what failed is the write, for want of room.
    QCOMPARE(store.problem(), SqliteResultsStore::Problem::NotRecorded);
    QCOMPARE(store.problemMessage(), QStringLiteral("Scrittura nello storico dei risultati \"%1\" non riuscita: il disco è pieno.")
                                         .arg(QDir::toNativeSeparators(dbPath())));
    // Nothing of the failed record stays, and the next one goes in.
    QVERIFY(store.recordPracticeAnswer(practice(QStringLiteral("AB"), QStringLiteral("11003 01"), false)));
    QCOMPARE(mistakeCodes(store), (QStringList{QStringLiteral("AB 11001 01"), QStringLiteral("AB 11003 01")}));
}

// A history the user may only read is offered for reading and said so once, as the
// program starts, before any exam is lost. Root may write any file, so the helper
// opens it as the user "nobody" when the test runs as root.
void TestResultsStore::fileTheUserMayOnlyReadIsToldAtStart_data()
{
    QTest::addColumn<bool>("folderReadOnly");
    QTest::newRow("read-only file") << false;
    // The file itself may be written, but SQLite's journal beside it may not be made.
    QTest::newRow("read-only folder") << true;
}

void TestResultsStore::fileTheUserMayOnlyReadIsToldAtStart()
{
    QFETCH(bool, folderReadOnly);
    const QString reason = folderReadOnly
                               ? QStringLiteral("la sua cartella \"%1\" è di sola lettura").arg(QDir::toNativeSeparators(m_dir->path()))
                               : QStringLiteral("permesso negato");
    {
        SqliteResultsStore store(dbPath());
        QVERIFY(store.open());
        QVERIFY(store.recordExam(exam(PaperKind::AM, kMorning, {QStringLiteral("01001 01")}, QStringLiteral("R"))));
    }
    QVERIFY(!QFile::exists(dbPath() + QStringLiteral("-wal")));
    // Otherwise the folder stays the user's own, open to the helper whoever it runs as.
    if (folderReadOnly) {
        QVERIFY(QFile::setPermissions(dbPath(), QFileDevice::Permissions(0x6666)));
        QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x5555)));
    } else {
        QVERIFY(QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7777)));
    }
    OtherProcess other(QStringLiteral("recorder"), dbPath());
    QVERIFY(other.process().waitForFinished(30000));
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7777)));
    const QStringList lines = QString::fromUtf8(other.process().readAllStandardOutput()).split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("available 1"));
    QCOMPARE(lines.value(1), QStringLiteral("notice Lo storico dei risultati \"%1\" non si può scrivere: %2."
                                            " Lo si può consultare, ma i nuovi risultati non vengono registrati.")
                                 .arg(QDir::toNativeSeparators(dbPath()), reason));
    // After an exam: no second message, and the history still offered as it was.
    QCOMPARE(lines.value(2), QStringLiteral("notice "));
    QCOMPARE(lines.value(3), QStringLiteral("exams 1"));
}

// The tool reads a user's file: it reports a damaged one and leaves it where it is.
void TestResultsStore::readOnlyNeverMovesAFile()
{
    QFile f(dbPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    SqliteResultsStore store(dbPath());
    QVERIFY(!store.open(SqliteResultsStore::Mode::ReadOnly));
    QCOMPARE(store.problem(), SqliteResultsStore::Problem::Damaged);
    QVERIFY(QFile::exists(dbPath()));
    QVERIFY(store.movedAsidePath().isEmpty());

    SqliteResultsStore missing(m_dir->filePath(QStringLiteral("nessuno.sqlite")));
    QVERIFY(!missing.open(SqliteResultsStore::Mode::ReadOnly));
    QCOMPARE(missing.problem(), SqliteResultsStore::Problem::Missing);
    QVERIFY(!QFile::exists(missing.path()));
}

void TestResultsStore::cannotOpen()
{
    // The data folder's place is taken by a file.
    QFile blocker(m_dir->filePath(QStringLiteral("TAVRI")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SqliteResultsStore store(m_dir->filePath(QStringLiteral("TAVRI/storico.sqlite")));
    QVERIFY(!store.open());
    QCOMPARE(store.problem(), SqliteResultsStore::Problem::CannotOpen);
    QVERIFY(store.problemMessage().startsWith(QStringLiteral("Impossibile aprire lo storico dei risultati \"%1\"")
                                                  .arg(QDir::toNativeSeparators(store.path()))));
    // A folder where the file should be.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("cartella.sqlite")));
    SqliteResultsStore folder(m_dir->filePath(QStringLiteral("cartella.sqlite")));
    QVERIFY(!folder.open());
    QCOMPARE(folder.problem(), SqliteResultsStore::Problem::CannotOpen);
}

void TestResultsStore::lockedFile()
{
    {
        SqliteResultsStore store(dbPath());
        QVERIFY(store.open());
    }
    {
        // Another program holds the whole file: nothing can be read.
        OtherProcess other(QStringLiteral("lock"), dbPath());
        QVERIFY(other.waitReady());
        SqliteResultsStore store(dbPath());
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!store.open());
        QVERIFY(timer.elapsed() < 2000);
        QCOMPARE(store.problem(), SqliteResultsStore::Problem::Locked);
        QVERIFY(store.problemMessage().contains(QDir::toNativeSeparators(dbPath())));
        QVERIFY(QFile::exists(dbPath()));
    }
    // Another program writes: the history is read, but a record fails as locked.
    SqliteResultsStore store(dbPath());
    QVERIFY(store.open());
    OtherProcess other(QStringLiteral("hold"), dbPath());
    QVERIFY(other.waitReady());
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!store.recordPracticeAnswer(practice(QStringLiteral("AM"), QStringLiteral("01001 01"), true)));
    QVERIFY(timer.elapsed() < 500);
    QCOMPARE(store.problem(), SqliteResultsStore::Problem::Locked);
    QVERIFY(QFile::exists(dbPath()));
}

void TestResultsStore::recorderFollowsTheClassroomSwitch()
{
    writeSettingsAutoscuola(1);
    HistoryRecorder recorder(dbPath());
    recorder.recordExam(exam(PaperKind::AM, kMorning, {QStringLiteral("01001 01")}, QStringLiteral("R")));
    recorder.recordPracticeAnswer(practice(QStringLiteral("AM"), QStringLiteral("01001 01"), false));
    QVERIFY(!recorder.available());
    QVERIFY(!recorder.store());
    QVERIFY(!QFile::exists(dbPath()));

    // Switched off at home, the same run records from then on.
    writeSettingsAutoscuola(0);
    recorder.recordPracticeAnswer(practice(QStringLiteral("AM"), QStringLiteral("01001 01"), false));
    QVERIFY(recorder.available());
    QCOMPARE(mistakeCodes(*recorder.store()), QStringList{QStringLiteral("AM 01001 01")});
    QVERIFY(recorder.takeNotice().isEmpty());

    writeSettingsAutoscuola(1);
    recorder.recordPracticeAnswer(practice(QStringLiteral("AM"), QStringLiteral("01001 01"), true));
    QVERIFY(!recorder.available());
    writeSettingsAutoscuola(0);
    QCOMPARE(mistakeCodes(*recorder.store()), QStringList{QStringLiteral("AM 01001 01")});
}

void TestResultsStore::recorderGivesUpOnceWithOneNotice()
{
    QFile f(dbPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();

    HistoryRecorder recorder(dbPath());
    QVERIFY(!recorder.available());
    const QString notice = recorder.takeNotice();
    QVERIFY(notice.contains(QStringLiteral("danneggiato")));
    QVERIFY(notice.contains(QStringLiteral("al prossimo avvio")));
    // The rest of the run goes on without history and without more messages.
    recorder.recordExam(exam(PaperKind::AM, kMorning, {QStringLiteral("01001 01")}, QStringLiteral("R")));
    recorder.recordPracticeAnswer(practice(QStringLiteral("AM"), QStringLiteral("01001 01"), false));
    QVERIFY(!recorder.available());
    QVERIFY(recorder.takeNotice().isEmpty());
    QVERIFY(!QFile::exists(dbPath()));

    // A newer file: offered for reading, with its notice, and never written.
    {
        SqliteResultsStore store(dbPath());
        QVERIFY(store.open());
    }
    QVERIFY(RawFile(dbPath()).exec(QStringLiteral("PRAGMA user_version = 99")));
    HistoryRecorder newer(dbPath());
    QVERIFY(newer.available());
    QVERIFY(newer.takeNotice().contains(QStringLiteral("non vengono registrati")));
    newer.recordPracticeAnswer(practice(QStringLiteral("AM"), QStringLiteral("01001 01"), false));
    QVERIFY(newer.takeNotice().isEmpty());
    QVERIFY(newer.store()->mistakes().isEmpty());
}

// A writer killed at random moments, over and over: the file always opens sound, with
// every exam the writer saw committed, and never an exam without its 30 statements.
void TestResultsStore::killedWriterLeavesEveryCommittedRecord()
{
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    qInfo("seed %u", seed);
    QSet<int> committed;
    for (int round = 0; round < 25; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(HISTORY_WRITER), {QStringLiteral("loop"), dbPath(), QString::number(round * 100000 + 1)});
        QVERIFY(writer.waitForStarted());
        // Every other round waits for the writer's first commit before its random wait,
        // so that kills fall among commits however slowly the writer starts (a
        // sanitized build on a loaded machine may not have opened the file in 150 ms).
        if (round % 2 == 1)
            QVERIFY(writer.waitForReadyRead(30000));
        QTest::qWait(int(random.bounded(0, 150)));
        writer.kill();
        QVERIFY(writer.waitForFinished());
        const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
        // The last piece has no line end: a line cut by the kill, or nothing.
        for (int i = 0; i + 1 < lines.size(); ++i) {
            QVERIFY2(lines.at(i).startsWith("exam "), lines.at(i).constData());
            committed.insert(lines.at(i).mid(5).toInt());
        }

        SqliteResultsStore store(dbPath());
        QVERIFY2(store.open(), qPrintable(store.problemMessage()));
        QCOMPARE(store.integrityCheck(), QStringLiteral("ok"));
        store.close();
        RawFile raw(dbPath());
        QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM (SELECT exam_id FROM answers WHERE exam_id IS NOT NULL"
                                          " GROUP BY exam_id HAVING count(*) <> 30)"))
                     .toInt(),
                 0);
        QCOMPARE(raw.value(QStringLiteral("SELECT count(DISTINCT exam_id) FROM answers")).toInt(),
                 raw.value(QStringLiteral("SELECT count(*) FROM exams")).toInt());
        QSet<int> stored;
        for (const QVariant &n : raw.column(QStringLiteral("SELECT seconds_used FROM exams")))
            stored.insert(n.toInt());
        for (int n : std::as_const(committed))
            QVERIFY2(stored.contains(n), qPrintable(QStringLiteral("exam %1 lost in round %2, seed %3").arg(n).arg(round).arg(seed)));
    }
    QVERIFY(!committed.isEmpty());
    qInfo("%lld exams committed in 25 runs", qint64(committed.size()));
}

QTEST_GUILESS_MAIN(TestResultsStore)
#include "tst_resultsstore.moc"

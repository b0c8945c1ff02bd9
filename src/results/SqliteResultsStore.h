#pragma once

#include "results/ResultsStore.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QSqlError;

// The results history of a home computer: an SQLite database (WAL journal). Each
// record is one transaction: a kill at any moment loses at most the record being
// written.
//
// The file's schema version is PRAGMA user_version; opening brings an older file up
// to date in code. A file of a newer version, or one the user may only read, is opened
// read-only; a version this program cannot have written counts as damage. Every
// failure is reported through problem() with an Italian message naming the file; a
// damaged file is moved aside so that the next start begins a new one.
class SqliteResultsStore : public ResultsStore
{
public:
    static constexpr int kSchemaVersion = 1;

    enum class Mode { ReadWrite, ReadOnly };
    enum class Problem {
        None,
        CannotOpen,  // missing folder that cannot be made, no permission, a disk error
        Missing,     // ReadOnly and no such file
        Damaged,     // not a database, one that fails its check or has an impossible version; moved aside
        Locked,      // another process holds the file
        Newer,       // written by a newer version: opened read-only
        NotWritable, // the user may only read the file, or not write its folder: opened read-only
        NotRecorded, // a record could not be written (a full disk, a disk error)
    };

    // "storico.sqlite" in the user's data folder (QStandardPaths::AppDataLocation of the
    // program, the same for its tools); empty when the user has no home folder.
    static QString userDatabasePath();

    explicit SqliteResultsStore(const QString &path);
    ~SqliteResultsStore() override;
    SqliteResultsStore(const SqliteResultsStore &) = delete;
    SqliteResultsStore &operator=(const SqliteResultsStore &) = delete;

    const QString &path() const { return m_path; }

    // Opens the file, creating it (and its folder) in ReadWrite mode. False when the
    // history cannot be read at all; a newer file, or in ReadWrite mode one that cannot
    // be written, opens read-only and returns true with problem() Newer or NotWritable.
    // Only ReadWrite moves a damaged file aside.
    bool open(Mode mode = Mode::ReadWrite);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    bool isWritable() const { return isOpen() && m_writable; }

    Problem problem() const { return m_problem; }
    // The Italian message of the last problem, naming the file; empty without one.
    const QString &problemMessage() const { return m_problemMessage; }
    // Where a damaged file was moved; empty otherwise.
    const QString &movedAsidePath() const { return m_movedAside; }

    // One transaction each. False when nothing was written; problem() says why, and a
    // damaged file is closed and moved aside.
    bool recordExam(const CorrectedExam &exam) override;
    bool recordPracticeAnswer(const PracticeAnswer &answer) override;

    // A row with a value this program cannot have written is left out.
    QVector<ExamEntry> exams(const QString &category = QString(), int limit = 0) const override;
    QVector<ChapterAnswers> chapterAnswers(const QString &category) const override;
    QVector<Mistake> mistakes(const QString &category = QString()) const override;
    QVector<DatedAnswer> datedAnswers(const QString &category) const override;

    // The result of PRAGMA integrity_check: "ok" for a sound file.
    QString integrityCheck() const;

private:
    class Connection;

    bool fail(Problem problem, const QString &detail = QString());
    bool failFromError(int sqliteCode, const QString &detail);
    bool migrate(int fromVersion);
    int writeRefusal(int fileVersion);
    void moveAside();
    bool write(const std::function<QSqlError()> &work);

    QString m_path;
    std::unique_ptr<Connection> m_db;
    Mode m_mode = Mode::ReadWrite;
    bool m_writable = false;
    Problem m_problem = Problem::None;
    QString m_problemMessage;
    QString m_movedAside;
    // A record is being written: a failure now is one of writing, not of opening.
    bool m_writing = false;
};

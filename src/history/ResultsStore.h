#pragma once

#include "core/Category.h"
#include "core/PaperKind.h"
#include "core/ResultsRecorder.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class QSqlError;

// A recorded exam as the history lists it.
struct ExamEntry
{
    QDateTime when;
    PaperKind kind = PaperKind::AB;
    int secondsUsed = 0;
    int errors = 0;
    bool passed = false;
};

// The answers recorded on the statements of one chapter code: how many, how many
// wrong (an exam statement left unanswered counts as wrong).
struct ChapterAnswers
{
    int chapterCode = 0;
    int answered = 0;
    int wrong = 0;
};

// A statement on the mistake list.
struct Mistake
{
    QString category; // "AB" or "AM"
    QString questionCode;
};

// The results history: an SQLite database (WAL journal) holding every corrected exam
// with its 30 statements and every first answer on a practice sheet. Statements are
// kept by category and QuestionCode, never by bank index, so the history outlives a
// new bank. Each record is one transaction: a kill at any moment loses at most the
// record being written.
//
// The file's schema version is PRAGMA user_version; opening brings an older file up
// to date in code. A file of a newer version, or one the user may only read, is opened
// read-only; a version this program cannot have written counts as damage. Every
// failure is reported through problem() with an Italian message naming the file; a
// damaged file is moved aside so that the next start begins a new one.
class ResultsStore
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
        NotWritable, // the user may only read the file: opened read-only
    };

    // "storico.sqlite" in the user's data folder (QStandardPaths::AppDataLocation of the
    // program, the same for its tools); empty when the user has no home folder.
    static QString userDatabasePath();

    explicit ResultsStore(const QString &path);
    ~ResultsStore();
    ResultsStore(const ResultsStore &) = delete;
    ResultsStore &operator=(const ResultsStore &) = delete;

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
    bool recordExam(const CorrectedExam &exam);
    bool recordPracticeAnswer(const PracticeAnswer &answer);

    // The exams of a category (paper AB and REV belong to AB), oldest first; with
    // limit > 0 only the latest limit ones. Every exam with an empty category. A row
    // with a value this program cannot have written is left out.
    QVector<ExamEntry> exams(const QString &category = QString(), int limit = 0) const;
    // Per chapter code, the answers recorded on its statements, in chapter order.
    QVector<ChapterAnswers> chapterAnswers(const QString &category) const;
    // The statements whose latest recorded answer was not right, by category and
    // QuestionCode; only the given category's with a category.
    QVector<Mistake> mistakes(const QString &category = QString()) const;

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
};

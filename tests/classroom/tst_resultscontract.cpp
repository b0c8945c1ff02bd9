// The one contract of ResultsStore, checked on every back-end: the SQLite file of a
// home computer, the school's PostgreSQL server (for one signed-in candidate) and the
// snapshot a classroom's history screen reads.
#include "../results/ResultsFixtures.h"
#include "TestServer.h"
#include "results/ResultsSnapshot.h"
#include "results/SqliteResultsStore.h"
#include "classroom/ServerConnection.h"
#include "classroom/ServerResultsStore.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Renders each exam the store lists as one text line: ISO time, paper code, errors, pass word and
// seconds. Two stores' lists can then be compared with QCOMPARE, and a mismatch prints readably.
// The default empty category is passed on unchanged, and the "all, oldest first" rows show that an
// empty category reads every category.
QStringList examLines(const ResultsStore &store, const QString &category = QString())
{
    QStringList lines;
    for (const ExamEntry &e : store.exams(category))
        lines << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(e.when.toString(Qt::ISODate), paperCode(e.kind))
                     .arg(e.errors)
                     .arg(e.passed ? "IDONEO" : "RESPINTO")
                     .arg(e.secondsUsed);
    return lines;
}

// Gives one line per chapter the store reports for the category: chapter code, statements
// answered, statements wrong. So "3 1 1" is chapter 3 with one answer, which was wrong.
QStringList chapterLines(const ResultsStore &store, const QString &category)
{
    QStringList lines;
    for (const ChapterAnswers &c : store.chapterAnswers(category))
        lines << QStringLiteral("%1 %2 %3").arg(c.chapterCode).arg(c.answered).arg(c.wrong);
    return lines;
}

// Gives one line per dated answer. Its time is held as seconds since the epoch and is turned back
// into a local date-time so it compares with kMorning's ISO text. Then come the statement code and
// "sbagliata" when the answer is wrong, "giusta" otherwise.
QStringList answerLines(const ResultsStore &store, const QString &category)
{
    QStringList lines;
    for (const DatedAnswer &a : store.datedAnswers(category))
        lines << QStringLiteral("%1 %2 %3").arg(QDateTime::fromSecsSinceEpoch(a.when).toString(Qt::ISODate), a.questionCode,
                                                a.wrong ? QStringLiteral("sbagliata") : QStringLiteral("giusta"));
    return lines;
}

// The server's reading of what a hand put on the server: the classroom's own writer
// takes only whole exams of thirty statements of the paper's category, and the
// contract is about reading, on whatever rows there are.
class SeededServerStore : public ServerResultsStore
{
public:
    using ServerResultsStore::ServerResultsStore;

    // Writes the exam row under a fresh UUID, then one answer row per statement tied to that UUID
    // and to the statement's position. It returns false at the first insert that fails, and rows
    // already written stay in place.
    bool recordExam(const CorrectedExam &exam) override
    {
        // Braceless text so that the SQL cast ?::uuid accepts it; the same value goes into every
        // answer row of this exam as exam_id.
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // toSecsSinceEpoch drops milliseconds before to_timestamp sees the value, so an exam at
        // kMorning plus 3 days and 400 ms reads back at kMorning plus 3 days. The values bind in
        // column order.
        if (!insert(QStringLiteral("INSERT INTO tavri.exams (id, candidate_id, taken_at, category, paper, seconds_used, errors, passed)"
                                   " VALUES (?::uuid, ?, to_timestamp(?), ?, ?, ?, ?, ?)"),
                    {id, candidate().id, exam.when.toSecsSinceEpoch(), exam.category, paperCode(exam.kind), exam.secondsUsed,
                     exam.errors, exam.passed}))
            return false;
        // slot is the statement's 0-based place on the paper, so a five-statement exam writes
        // slots 0 to 4.
        for (int slot = 0; slot < exam.statements.size(); ++slot) {
            const RecordedStatement &s = exam.statements.at(slot);
            if (!answer(exam.when, exam.category, s.questionCode, s.answer, s.mark, id, slot))
                return false;
        }
        return true;
    }

    // A practice answer belongs to no exam, so exam id and slot go in as invalid variants, which
    // answer() turns into typed nulls. 'V' marks right and 'R' wrong, the same letters the exam
    // mark strings use.
    bool recordPracticeAnswer(const PracticeAnswer &a) override
    {
        return answer(a.when, a.category, a.questionCode, a.answer, a.right ? QLatin1Char('V') : QLatin1Char('R'), QVariant(), QVariant());
    }

private:
    // A blank answer, the space character, is stored as a null string. An invalid exam or slot
    // becomes a null of string or int type, which the ?::uuid and ?::smallint casts read as NULL.
    // Each row gets its id from gen_random_uuid() on the server.
    bool answer(const QDateTime &when, const QString &category, const QString &code, QChar given, QChar mark, const QVariant &exam,
                const QVariant &slot)
    {
        return insert(QStringLiteral("INSERT INTO tavri.answers (id, candidate_id, answered_at, category, question_code, answer, mark,"
                                     " exam_id, slot) VALUES (gen_random_uuid(), ?, to_timestamp(?), ?, ?, ?, ?, ?::uuid, ?::smallint)"),
                      {candidate().id, when.toSecsSinceEpoch(), category, code,
                       given == QLatin1Char(' ') ? QVariant(QMetaType::fromType<QString>()) : QVariant(QString(given)), QString(mark),
                       exam.isValid() ? exam : QVariant(QMetaType::fromType<QString>()),
                       slot.isValid() ? slot : QVariant(QMetaType::fromType<int>())});
    }

    // Binds the values by position in list order, so their order must match the ? placeholders.
    // Only success or failure comes back; the error text is dropped.
    bool insert(const QString &sql, const QVariantList &values)
    {
        // Uses the admin connection, not the store's own: the classroom role is refused direct
        // inserts into these tables, as the school server tests check.
        QSqlQuery q(m_admin.db());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        return q.exec();
    }

    // A connection through the admin service, used only by insert() to put rows in directly.
    RawServer m_admin{QStringLiteral("tavri-admin")};
};

// A back-end, empty, by name: "file", "server" or "snapshot".
class Backend
{
public:
    // Builds the named back-end with no results in it; any name other than "file" or "server"
    // gives a snapshot.
    explicit Backend(const QString &kind)
    {
        if (kind == QLatin1String("file")) {
            // The database file lives in m_dir, a temporary directory removed together with the
            // Backend.
            auto file = std::make_unique<SqliteResultsStore>(m_dir.filePath(QStringLiteral("storico.sqlite")));
            m_ready = file->open();
            m_store = std::move(file);
        } else if (kind == QLatin1String("server")) {
            m_server = std::make_unique<TestDatabase>();
            // Adds a candidate with a code, name and PIN. When the test database is not ready, id
            // stays 0, and the && in the ready check then skips opening the connection.
            const int id = m_server->isReady() ? m_server->addCandidate(QStringLiteral("C1"), QStringLiteral("Conti Carla"),
                                                                        QStringLiteral("7531"))
                                               : 0;
            m_connection = std::make_unique<ServerConnection>(ServerConnection::classroomService());
            // Ready only with a real candidate id and an open classroom connection. The store is
            // still built below either way, so store() is never left without an object.
            m_ready = id > 0 && m_connection->open();
            // The store gets the same code and PIN given to addCandidate, since its reads prove
            // the candidate by them; the name is left empty.
            m_store = std::make_unique<SeededServerStore>(m_connection->db(), Candidate{id, QStringLiteral("C1"), QString(), 0},
                                                          QStringLiteral("7531"));
        } else {
            // A snapshot made from nothing holds no results and needs no connection, so it is
            // ready at once.
            m_store = std::make_unique<ResultsSnapshot>();
            m_ready = true;
        }
    }
    bool isReady() const { return m_ready; }
    // Valid for the Backend's lifetime, since every branch of the constructor sets m_store.
    ResultsStore &store() { return *m_store; }

private:
    // Members are destroyed in reverse order: the store first, then the connection it uses, then
    // the test database, and last the directory holding the SQLite file.
    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_server;
    std::unique_ptr<ServerConnection> m_connection;
    std::unique_ptr<ResultsStore> m_store;
    bool m_ready = false;
};

// Every contract test gets one data row per entry here, so each check runs on all three back-ends.
const char *const kBackends[] = {"file", "server", "snapshot"};

void addBackendColumn()
{
    // The column name must match the QFETCH(QString, backend) in each test.
    QTest::addColumn<QString>("backend");
}

} // namespace

// Each test slot is paired with a _data slot. Qt Test runs the slot once per row, and the slot
// builds a fresh Backend each time.
class TestResultsContract : public QObject
{
    Q_OBJECT

private slots:
    void recordsExamsAndLists_data();
    void recordsExamsAndLists();
    void latestAnswerDecidesTheMistakeList_data();
    void latestAnswerDecidesTheMistakeList();
    void chapterAnswersCountUnansweredAsWrong_data();
    void chapterAnswersCountUnansweredAsWrong();
    void datedAnswersKeepTheOrderRecorded_data();
    void datedAnswersKeepTheOrderRecorded();
    void emptyStoreReadsEmpty_data();
    void emptyStoreReadsEmpty();
    void snapshotReadsAsItsSourceAndFollowsNewRecords();
};

// The expected lines follow from the four exams the test records. Errors count every R and B mark,
// so "RBVVV" gives 2, "RRRRB" 5 and "RRRRV" 4. The revised paper is listed under category AB.
void TestResultsContract::recordsExamsAndLists_data()
{
    addBackendColumn();
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("expected");
    for (const char *backend : kBackends) {
        QTest::addRow("%s, AM", backend) << backend << QStringLiteral("AM")
                                         << QStringList{QStringLiteral("AM 2 IDONEO 700"), QStringLiteral("AM 5 RESPINTO 1500")};
        QTest::addRow("%s, AB and revised", backend)
            << backend << QStringLiteral("AB") << QStringList{QStringLiteral("AB 0 IDONEO 300"), QStringLiteral("REV 4 RESPINTO 1200")};
        QTest::addRow("%s, all, oldest first", backend)
            << backend << QString()
            << QStringList{QStringLiteral("AM 2 IDONEO 700"), QStringLiteral("AB 0 IDONEO 300"), QStringLiteral("AM 5 RESPINTO 1500"),
                           QStringLiteral("REV 4 RESPINTO 1200")};
    }
}

void TestResultsContract::recordsExamsAndLists()
{
    QFETCH(QString, backend);
    QFETCH(QString, category);
    QFETCH(QStringList, expected);
    Backend b(backend);
    QVERIFY(b.isReady());
    ResultsStore &store = b.store();
    // Five statement codes shared by all four exams; each marks string gives one letter per code,
    // in the same order.
    const QStringList codes{QStringLiteral("01001 01"), QStringLiteral("01001 02"), QStringLiteral("02003 01"),
                            QStringLiteral("02004 01"), QStringLiteral("03001 01")};
    QVERIFY(store.recordExam(exam(PaperKind::AM, kMorning, codes, QStringLiteral("RBVVV"), 700)));
    QVERIFY(store.recordExam(exam(PaperKind::AB, kMorning.addDays(1), codes, QStringLiteral("VVVVV"), 300)));
    QVERIFY(store.recordExam(exam(PaperKind::AM, kMorning.addDays(2), codes, QStringLiteral("RRRRB"), 1500)));
    // The extra 400 ms is there for the second-precision check further down on the AB list.
    QVERIFY(store.recordExam(exam(PaperKind::RevisedAB, kMorning.addDays(3).addMSecs(400), codes, QStringLiteral("RRRRV"), 1200)));

    QStringList listed;
    for (const ExamEntry &e : store.exams(category))
        listed << QStringLiteral("%1 %2 %3 %4").arg(paperCode(e.kind)).arg(e.errors).arg(e.passed ? "IDONEO" : "RESPINTO").arg(e.secondsUsed);
    QCOMPARE(listed, expected);
    // A limit of 1 yields the newest exam while the unlimited list runs oldest first, so the one
    // entry matches the last of the full list.
    const QVector<ExamEntry> latest = store.exams(category, 1);
    QCOMPARE(latest.size(), 1);
    QCOMPARE(latest.first().when, store.exams(category).last().when);
    QCOMPARE(store.exams(QStringLiteral("AM")).first().when, kMorning);
    // Kept to the second.
    QCOMPARE(store.exams(QStringLiteral("AB")).last().when, kMorning.addDays(3));
    // With no category the limit counts across all categories: 3 of the 4 exams.
    QCOMPARE(store.exams(QString(), 3).size(), 3);
}

// One row per back-end, named after it; three other tests reuse these rows.
void TestResultsContract::latestAnswerDecidesTheMistakeList_data()
{
    addBackendColumn();
    for (const char *backend : kBackends)
        QTest::newRow(backend) << backend;
}

// The mistake list holds, per category and code, every statement whose most recently recorded
// answer is wrong or blank.
void TestResultsContract::latestAnswerDecidesTheMistakeList()
{
    QFETCH(QString, backend);
    Backend b(backend);
    QVERIFY(b.isReady());
    ResultsStore &store = b.store();
    const QStringList codes{QStringLiteral("11001 01"), QStringLiteral("11001 02"), QStringLiteral("11002 01"),
                            QStringLiteral("12001 01")};
    // Wrong, unanswered, right, wrong in the exam.
    QVERIFY(store.recordExam(exam(PaperKind::AB, kMorning, codes, QStringLiteral("RBVR"))));
    // Then in practice: the first wrong one answered right, the right one answered wrong.
    QVERIFY(store.recordPracticeAnswer(practice(QStringLiteral("AB"), QStringLiteral("11001 01"), true)));
    QVERIFY(store.recordPracticeAnswer(practice(QStringLiteral("AB"), QStringLiteral("11002 01"), false)));
    // The same code in the other category is another statement.
    QVERIFY(store.recordPracticeAnswer(practice(QStringLiteral("AM"), QStringLiteral("11001 01"), false)));

    // 11001 01 was wrong in the exam and then answered right in practice, so it leaves. 11001 02
    // stays because it was blank, 11002 01 joins after its wrong practice answer, and 12001 01
    // stays wrong.
    QCOMPARE(mistakeCodes(store, QStringLiteral("AB")),
             (QStringList{QStringLiteral("AB 11001 02"), QStringLiteral("AB 11002 01"), QStringLiteral("AB 12001 01")}));
    // Without a category the list spans both categories, sorted by category then code, so the AM
    // entry comes last.
    QCOMPARE(mistakeCodes(store),
             (QStringList{QStringLiteral("AB 11001 02"), QStringLiteral("AB 11002 01"), QStringLiteral("AB 12001 01"),
                          QStringLiteral("AM 11001 01")}));

    // Answered right in a drill, a statement leaves the list; the order of answers
    // counts, not their dates.
    QVERIFY(store.recordPracticeAnswer(practice(QStringLiteral("AB"), QStringLiteral("12001 01"), true, kMorning.addYears(-1))));
    // The practice answer dated a year before the exam still counts as newest because it was
    // recorded last, so 12001 01 drops out.
    QCOMPARE(mistakeCodes(store, QStringLiteral("AB")), (QStringList{QStringLiteral("AB 11001 02"), QStringLiteral("AB 11002 01")}));
}

void TestResultsContract::chapterAnswersCountUnansweredAsWrong_data()
{
    latestAnswerDecidesTheMistakeList_data();
}

// The counts per chapter treat a blank as answered and wrong.
void TestResultsContract::chapterAnswersCountUnansweredAsWrong()
{
    QFETCH(QString, backend);
    Backend b(backend);
    QVERIFY(b.isReady());
    ResultsStore &store = b.store();
    QVERIFY(store.recordExam(exam(PaperKind::AB, kMorning,
                                  {QStringLiteral("11001 01"), QStringLiteral("11002 01"), QStringLiteral("12001 01"),
                                   QStringLiteral("12002 01")},
                                  QStringLiteral("RBVV"))));
    QVERIFY(store.recordPracticeAnswer(practice(QStringLiteral("AB"), QStringLiteral("12003 01"), false)));
    QVERIFY(store.recordPracticeAnswer(practice(QStringLiteral("AM"), QStringLiteral("03001 01"), false)));

    // Chapter 11 has 11001 01 wrong and 11002 01 blank, so 2 answered, 2 wrong. Chapter 12 has two
    // right exam answers plus one wrong practice answer, so 3 answered, 1 wrong. The chapter is
    // read as a number, which puts 03001 01 in chapter 3.
    QCOMPARE(chapterLines(store, QStringLiteral("AB")), (QStringList{QStringLiteral("11 2 2"), QStringLiteral("12 3 1")}));
    QCOMPARE(chapterLines(store, QStringLiteral("AM")), QStringList{QStringLiteral("3 1 1")});
}

void TestResultsContract::datedAnswersKeepTheOrderRecorded_data()
{
    latestAnswerDecidesTheMistakeList_data();
}

// Every answer with its time, exam blanks wrong, in the order recorded even when a
// later record carries an earlier date.
void TestResultsContract::datedAnswersKeepTheOrderRecorded()
{
    QFETCH(QString, backend);
    Backend b(backend);
    QVERIFY(b.isReady());
    ResultsStore &store = b.store();
    // Recorded first but dated two days after the exam, so it heads the list even though its date
    // is the latest.
    QVERIFY(store.recordPracticeAnswer(practice(QStringLiteral("AB"), QStringLiteral("12003 01"), true, kMorning.addDays(2))));
    QVERIFY(store.recordExam(exam(PaperKind::AB, kMorning, {QStringLiteral("11001 01"), QStringLiteral("11002 01"), QStringLiteral("12001 01")},
                                  QStringLiteral("RBV"))));
    QVERIFY(store.recordPracticeAnswer(practice(QStringLiteral("AM"), QStringLiteral("03001 01"), false)));
    // Recorded last and dated a minute before the exam, so it ends the list even though its date
    // is the earliest.
    QVERIFY(store.recordPracticeAnswer(practice(QStringLiteral("AB"), QStringLiteral("11001 01"), false, kMorning.addSecs(-60))));

    const QString day2 = kMorning.addDays(2).toString(Qt::ISODate);
    const QString day0 = kMorning.toString(Qt::ISODate);
    // All three exam statements carry the exam's own time, and the blank 11002 01 reads as
    // "sbagliata". The undated practice answer shows kMorning's time in the AM list.
    QCOMPARE(answerLines(store, QStringLiteral("AB")),
             (QStringList{day2 + QStringLiteral(" 12003 01 giusta"), day0 + QStringLiteral(" 11001 01 sbagliata"),
                          day0 + QStringLiteral(" 11002 01 sbagliata"), day0 + QStringLiteral(" 12001 01 giusta"),
                          kMorning.addSecs(-60).toString(Qt::ISODate) + QStringLiteral(" 11001 01 sbagliata")}));
    QCOMPARE(answerLines(store, QStringLiteral("AM")), QStringList{day0 + QStringLiteral(" 03001 01 sbagliata")});
}

void TestResultsContract::emptyStoreReadsEmpty_data()
{
    latestAnswerDecidesTheMistakeList_data();
}

// Every read, with or without a category or limit, must give an empty list on a back-end that
// holds nothing.
void TestResultsContract::emptyStoreReadsEmpty()
{
    QFETCH(QString, backend);
    Backend b(backend);
    QVERIFY(b.isReady());
    QVERIFY(b.store().exams().isEmpty());
    QVERIFY(b.store().exams(QStringLiteral("AB"), 10).isEmpty());
    QVERIFY(b.store().chapterAnswers(QStringLiteral("AM")).isEmpty());
    QVERIFY(b.store().mistakes().isEmpty());
    QVERIFY(b.store().datedAnswers(QStringLiteral("AB")).isEmpty());
}

// The classroom's history screen reads a snapshot taken of the server: it reads as the
// server does, and what the candidate records meanwhile reads as if the server had it.
void TestResultsContract::snapshotReadsAsItsSourceAndFollowsNewRecords()
{
    Backend server(QStringLiteral("server"));
    QVERIFY(server.isReady());
    ResultsStore &store = server.store();
    const QStringList codes{QStringLiteral("11001 01"), QStringLiteral("13002 01"), QStringLiteral("25004 02")};
    QVERIFY(store.recordExam(exam(PaperKind::AB, kMorning, codes, QStringLiteral("RVB"))));
    QVERIFY(store.recordExam(exam(PaperKind::AM, kMorning.addSecs(90), {QStringLiteral("02001 01")}, QStringLiteral("R"))));
    QVERIFY(store.recordPracticeAnswer(practice(QStringLiteral("AB"), QStringLiteral("11001 01"), true)));

    // Built from the server store after the three records above.
    ResultsSnapshot snapshot(store);
    // Compares every read the history screen could make, for all categories and per category. A
    // failing QCOMPARE returns from this lambda only, and the failure is still recorded.
    const auto same = [&] {
        QCOMPARE(examLines(snapshot), examLines(store));
        for (const QString &category : {QStringLiteral("AB"), QStringLiteral("AM")}) {
            QCOMPARE(examLines(snapshot, category), examLines(store, category));
            QCOMPARE(chapterLines(snapshot, category), chapterLines(store, category));
            QCOMPARE(mistakeCodes(snapshot, category), mistakeCodes(store, category));
            QCOMPARE(answerLines(snapshot, category), answerLines(store, category));
        }
    };
    same();
    // Makes sure the two do not agree merely on empty lists. AB 25004 02 stays blank and AM 02001
    // 01 wrong, so the list has entries.
    QVERIFY(!mistakeCodes(snapshot).isEmpty());
    // The cast gives the initializer list a single element type. The same three records go
    // separately into the snapshot and into the server store. After them, 25004 02 is answered
    // right in practice, then wrong again in the revised exam marked "VVR".
    for (ResultsStore *s : {static_cast<ResultsStore *>(&snapshot), &store}) {
        QVERIFY(s->recordPracticeAnswer(practice(QStringLiteral("AB"), QStringLiteral("25004 02"), true)));
        QVERIFY(s->recordPracticeAnswer(practice(QStringLiteral("AM"), QStringLiteral("02001 01"), true)));
        QVERIFY(s->recordExam(exam(PaperKind::RevisedAB, kMorning.addDays(1), codes, QStringLiteral("VVR"))));
    }
    same();
}

// Runs the tests under a QCoreApplication, without a GUI. The moc include follows because the
// Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(TestResultsContract)
#include "tst_resultscontract.moc"

#include "results/SqliteConnection.h"

#include <QSqlError>

using namespace sqlitestore;

// Runs work in one transaction; work returns its error, an invalid one when it
// succeeded. On any failure the transaction is rolled back and the problem recorded.
// BEGIN and COMMIT run as queries: QSqlDatabase's transaction() and commit() report a
// failure without SQLite's code, and a full disk at the commit would read as a folder
// that cannot be reached.
bool SqliteResultsStore::write(const std::function<QSqlError()> &work)
{
    if (!isWritable())
        return false;
    int failure = 0;
    {
        QSqlQuery control(m_db->db());
        QSqlError error;
        if (!control.exec(QStringLiteral("BEGIN"))) {
            error = control.lastError();
        } else {
            error = work();
            if (!error.isValid() && !control.exec(QStringLiteral("COMMIT")))
                error = control.lastError();
            // After some failures SQLite has rolled back already; then this one fails, harmlessly.
            if (error.isValid())
                control.exec(QStringLiteral("ROLLBACK"));
        }
        if (!error.isValid())
            return true;
        failure = primaryCode(error);
    }
    // The query is gone before a damaged file's connection is closed.
    m_writing = true;
    const bool result = failFromError(failure, QString());
    m_writing = false;
    return result;
}

bool SqliteResultsStore::recordExam(const CorrectedExam &exam)
{
    return write([&] {
        QSqlQuery &e = *m_db->insertExam;
        const qint64 when = exam.when.toSecsSinceEpoch();
        e.bindValue(0, when);
        e.bindValue(1, exam.category);
        e.bindValue(2, paperCode(exam.kind));
        e.bindValue(3, exam.secondsUsed);
        e.bindValue(4, exam.errors);
        e.bindValue(5, exam.passed ? 1 : 0);
        if (!e.exec())
            return e.lastError();
        const QVariant examId = e.lastInsertId();
        e.finish();
        QSqlQuery &a = *m_db->insertAnswer;
        for (int slot = 0; slot < exam.statements.size(); ++slot) {
            const RecordedStatement &s = exam.statements.at(slot);
            a.bindValue(0, when);
            a.bindValue(1, exam.category);
            a.bindValue(2, s.questionCode);
            a.bindValue(3, s.answer == QLatin1Char(' ') ? QVariant() : QVariant(QString(s.answer)));
            a.bindValue(4, QString(s.mark));
            a.bindValue(5, examId);
            a.bindValue(6, slot);
            if (!a.exec())
                return a.lastError();
        }
        a.finish();
        return QSqlError();
    });
}

bool SqliteResultsStore::recordPracticeAnswer(const PracticeAnswer &answer)
{
    return write([&] {
        QSqlQuery &a = *m_db->insertAnswer;
        a.bindValue(0, answer.when.toSecsSinceEpoch());
        a.bindValue(1, answer.category);
        a.bindValue(2, answer.questionCode);
        a.bindValue(3, QString(answer.answer));
        a.bindValue(4, answer.right ? QStringLiteral("V") : QStringLiteral("R"));
        a.bindValue(5, QVariant());
        a.bindValue(6, QVariant());
        if (!a.exec())
            return a.lastError();
        a.finish();
        return QSqlError();
    });
}

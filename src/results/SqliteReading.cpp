#include "results/SqliteConnection.h"

#include <QSqlError>
#include <algorithm>

using namespace sqlitestore;

// The file is data from outside: an exam is listed only when every value is one the
// program can have written (a known category with one of its papers, whole numbers,
// errors within a paper, seconds within the exam's time, a date of this era), so no
// screen ever draws or counts with an absurd one. The other rows are left out.
QVector<ExamEntry> SqliteResultsStore::exams(const QString &category, int limit) const
{
    QVector<ExamEntry> list;
    if (!isOpen())
        return list;
    QSqlQuery q(m_db->db());
    q.setForwardOnly(true);
    QString sql = QStringLiteral(
        "SELECT taken_at, paper, seconds_used, errors, passed FROM exams"
        " WHERE typeof(taken_at) = 'integer' AND taken_at BETWEEN 0 AND ?"
        " AND typeof(errors) = 'integer' AND errors BETWEEN 0 AND ?"
        " AND typeof(seconds_used) = 'integer' AND seconds_used >= 0"
        " AND passed IN (0, 1) AND typeof(passed) = 'integer'"
        " AND ((category = 'AB' AND paper IN ('AB', 'REV') AND seconds_used <= ?)"
        "  OR (category = 'AM' AND paper = 'AM' AND seconds_used <= ?))");
    if (!category.isEmpty())
        sql += QStringLiteral(" AND category = ?");
    sql += QStringLiteral(" ORDER BY id DESC");
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    q.prepare(sql);
    q.addBindValue(kLatestSecond);
    q.addBindValue(kPaperSlots);
    q.addBindValue(Category::ab().examSeconds);
    q.addBindValue(Category::am().examSeconds);
    if (!category.isEmpty())
        q.addBindValue(category);
    if (!q.exec())
        return list;
    while (q.next()) {
        ExamEntry entry;
        entry.when = QDateTime::fromSecsSinceEpoch(q.value(0).toLongLong());
        entry.kind = *paperFromCode(q.value(1).toString());
        entry.secondsUsed = q.value(2).toInt();
        entry.errors = q.value(3).toInt();
        entry.passed = q.value(4).toInt() != 0;
        list.append(entry);
    }
    std::reverse(list.begin(), list.end());
    return list;
}

QVector<ChapterAnswers> SqliteResultsStore::chapterAnswers(const QString &category) const
{
    QVector<ChapterAnswers> list;
    if (!isOpen())
        return list;
    QSqlQuery q(m_db->db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT substr(question_code, 1, 2), count(*), sum(mark <> 'V') FROM answers"
                             " WHERE category = ? AND mark IN ('V', 'R', 'B') GROUP BY 1 ORDER BY 1"));
    q.addBindValue(category);
    if (!q.exec())
        return list;
    while (q.next()) {
        bool ok = false;
        const int code = q.value(0).toString().toInt(&ok);
        if (ok)
            list.append({code, q.value(1).toInt(), q.value(2).toInt()});
    }
    return list;
}

QVector<Mistake> SqliteResultsStore::mistakes(const QString &category) const
{
    QVector<Mistake> list;
    if (!isOpen())
        return list;
    QSqlQuery q(m_db->db());
    q.setForwardOnly(true);
    // SQLite takes the bare column "mark" from the row that holds max(id): the
    // statement's latest answer.
    // Answers of an unknown category or with an unknown mark are left out.
    QString sql = QStringLiteral("SELECT category, question_code, mark, max(id) FROM answers"
                                 " WHERE category IN ('AB', 'AM') AND mark IN ('V', 'R', 'B')");
    if (!category.isEmpty())
        sql += QStringLiteral(" AND category = ?");
    sql += QStringLiteral(" GROUP BY category, question_code ORDER BY category, question_code");
    q.prepare(sql);
    if (!category.isEmpty())
        q.addBindValue(category);
    if (!q.exec())
        return list;
    while (q.next()) {
        if (q.value(2).toString() != QLatin1String("V"))
            list.append({q.value(0).toString(), q.value(1).toString()});
    }
    return list;
}

QVector<DatedAnswer> SqliteResultsStore::datedAnswers(const QString &category) const
{
    QVector<DatedAnswer> list;
    if (!isOpen())
        return list;
    QSqlQuery q(m_db->db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT answered_at, question_code, mark <> 'V' FROM answers WHERE category = ?"
                             " AND mark IN ('V', 'R', 'B') AND typeof(answered_at) = 'integer' AND typeof(question_code) = 'text'"
                             " ORDER BY id"));
    q.addBindValue(category);
    if (!q.exec())
        return list;
    while (q.next())
        list.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toInt() != 0});
    return list;
}

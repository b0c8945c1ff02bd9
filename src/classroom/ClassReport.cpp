/*
 * Builds the instructor's class report from the school's server inside one read-only,
 * repeatable-read transaction. That transaction reads the listed candidates, their latest and
 * recent exams, their answer counts by chapter and, when both banks are given, every dated answer.
 * Each reader fills a hash keyed by candidate id. read then walks the candidate list, combines
 * those hashes into one CandidateReport per candidate using examStanding,
 * answeredChaptersByWeakness and mainPaperEstimate, pools all chapter rows for the class, and
 * sorts the least ready first. fields, fieldTitles and lines render the result as tab-separated
 * text, with one extra column when the estimate was read.
 */
#include "classroom/ClassReport.h"

#include "core/PaperKind.h"
#include "results/PassSummary.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace {

// Rows with more errors than this are filtered out twice: once in the SQL and again on reading.
constexpr int kMaxErrors = 30;

// The statements below read only the candidates still listed.
const QString kListed = QStringLiteral("(SELECT id FROM tavri.candidates WHERE removed_at IS NULL)");

// Every statement of the report fails with the same wording, whichever of them the server refused.
QString readFailure(const QSqlError &error)
{
    return Candidates::refusal(error, QStringLiteral("leggere i risultati della classe"),
                               QStringLiteral("Il server non ha dato i risultati della classe"));
}

// Runs a statement of the report; false with the problem when the server refused it.
bool run(QSqlQuery &q, const QString &sql, const QVariantList &values, QString *problem)
{
    q.setForwardOnly(true);
    bool done = false;
    // Statements without values run directly. The others are prepared and bound positionally, so
    // the order of values must match the order of the ? marks.
    if (values.isEmpty()) {
        done = q.exec(sql);
    } else {
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        done = q.exec();
    }
    if (done)
        return true;
    *problem = readFailure(q.lastError());
    return false;
}

// Each listed candidate's latest `keep` exams, oldest first, and how many they took
// after since. Exams out of bounds (more errors than statements, a paper of no kind) are
// left out, in the statement so that they take no place among the latest, and here.
bool readExams(const QSqlDatabase &db, int keep, const QDateTime &since, QHash<int, QVector<ExamEntry>> *exams,
               QHash<int, int> *recent, QString *problem)
{
    QSqlQuery q(db);
    // n numbers each candidate's in-bounds exams from the newest (ties broken by received), so an
    // out-of-bounds exam cannot take a place among the latest keep. The outer WHERE keeps a row if
    // it is among the latest keep or newer than since, and n DESC puts each candidate's exams
    // oldest first. The bound values since, keep, since follow the three ? marks in that order.
    if (!run(q,
             QStringLiteral("SELECT candidate_id, extract(epoch FROM taken_at)::bigint, paper, seconds_used, errors, passed, n,"
                            " taken_at > to_timestamp(?) FROM ("
                            " SELECT e.*, row_number() OVER (PARTITION BY e.candidate_id ORDER BY e.taken_at DESC, e.received DESC) AS n"
                            " FROM tavri.exams e WHERE e.candidate_id IN %1 AND e.errors BETWEEN 0 AND %2"
                            " AND e.paper IN ('AB', 'AM', 'REV')) latest"
                            " WHERE n <= ? OR taken_at > to_timestamp(?) ORDER BY candidate_id, n DESC")
                 .arg(kListed)
                 .arg(kMaxErrors),
             {since.toSecsSinceEpoch(), keep, since.toSecsSinceEpoch()}, problem))
        return false;
    while (q.next()) {
        const std::optional<PaperKind> kind = paperFromCode(q.value(2).toString());
        const int errors = q.value(4).toInt();
        // Checked again on this side: a paper code that paperFromCode does not recognise is
        // skipped, and so is an error count outside 0..kMaxErrors.
        if (!kind || errors < 0 || errors > kMaxErrors)
            continue;
        const int candidate = q.value(0).toInt();
        // Column 7 is taken_at > since. With keep 30, a candidate with 40 exams in the last 30
        // days returns 40 rows: recent counts all 40, while only the 30 with n ≤ 30 enter exams.
        if (q.value(7).toBool())
            ++(*recent)[candidate];
        if (q.value(6).toLongLong() <= keep)
            (*exams)[candidate].append({QDateTime::fromSecsSinceEpoch(q.value(1).toLongLong()), *kind, q.value(3).toInt(), errors,
                                        q.value(5).toBool()});
    }
    return true;
}

// The answers of each listed candidate by chapter code.
bool readChapters(const QSqlDatabase &db, QHash<int, QVector<ChapterAnswers>> *chapters, QString *problem)
{
    QSqlQuery q(db);
    // Any mark other than 'V' counts as wrong, the same rule that readAnswers applies per answer.
    if (!run(q,
             QStringLiteral("SELECT candidate_id, chapter, count(*), count(*) FILTER (WHERE mark <> 'V') FROM tavri.answers"
                            " WHERE candidate_id IN %1 GROUP BY candidate_id, chapter")
                 .arg(kListed),
             {}, problem))
        return false;
    while (q.next()) {
        const ChapterAnswers a{q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()};
        // A chapter row with no answers, or with a wrong count outside 0..answered, is dropped on
        // its own; the rest of the report is still built.
        if (a.answered < 1 || a.wrong < 0 || a.wrong > a.answered)
            continue;
        (*chapters)[q.value(0).toInt()].append(a);
    }
    return true;
}

// Every answer of each listed candidate with its time, by candidate and category, in the
// order the server received them.
bool readAnswers(const QSqlDatabase &db, QHash<int, QHash<QString, QVector<DatedAnswer>>> *answers, QString *problem)
{
    QSqlQuery q(db);
    // answered_at is floored to whole seconds. The rows arrive in received order, and appending
    // keeps that order within each candidate and category.
    if (!run(q,
             QStringLiteral("SELECT candidate_id, category, floor(extract(epoch FROM answered_at))::bigint, question_code, mark <> 'V'"
                            " FROM tavri.answers WHERE candidate_id IN %1 ORDER BY received")
                 .arg(kListed),
             {}, problem))
        return false;
    while (q.next())
        (*answers)[q.value(0).toInt()][q.value(1).toString()].append(
            {q.value(2).toLongLong(), q.value(3).toString(), q.value(4).toBool()});
    return true;
}

} // namespace

std::optional<ClassReport> ClassReport::read(const QSqlDatabase &db, const ReadinessRule &rule, const QDateTime &now,
                                             QString *problem, const ReportBanks &banks)
{
    // A copy of the handle, so the transaction can be started while db stays const; QSqlDatabase
    // copies share one connection.
    QSqlDatabase session = db;
    if (!session.transaction()) {
        *problem = readFailure(session.lastError());
        return std::nullopt;
    }
    std::optional<QVector<Candidate>> candidates;
    QHash<int, QVector<ExamEntry>> exams;
    QHash<int, int> recent;
    QHash<int, QVector<ChapterAnswers>> chapters;
    QHash<int, QHash<QString, QVector<DatedAnswer>>> dated;
    // The estimate needs both banks; with only one bank, no dated answers are read and no pass
    // column appears.
    const bool estimating = banks.ab && banks.am;
    {
        QSqlQuery snapshot(session);
        // SET TRANSACTION runs first, so every later read sees the same snapshot. The && chain
        // stops at the first failure with that reader's message in problem, and the assignment to
        // candidates counts as true only when the list was read.
        const bool read = run(snapshot, QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"), {}, problem)
                          && (candidates = Candidates::list(session, problem))
                          && readExams(session, std::max(rule.last, kChartExams), now.addDays(-kRecentDays), &exams,
                                       &recent, problem)
                          && readChapters(session, &chapters, problem)
                          && (!estimating || readAnswers(session, &dated, problem));
        // Rolled back whether the reads succeeded or not: nothing was written, and the snapshot
        // ends before the report is built.
        session.rollback();
        if (!read)
            return std::nullopt;
    }

    ClassReport report;
    report.madeAt = now;
    report.rule = rule;
    report.m_hasPass = estimating;
    QVector<ChapterAnswers> classAnswers;
    for (const Candidate &c : std::as_const(*candidates)) {
        CandidateReport line;
        line.candidate = c;
        line.examsRecent = recent.value(c.id);
        // A candidate with no exams gets an empty vector from value().
        const QVector<ExamEntry> latest = exams.value(c.id);
        line.standing = examStanding(latest, rule);
        // Only the newest kChartExams of the oldest-first list go to the chart: with rule.last 40,
        // 40 exams are read and mid(10) keeps the last 30.
        line.latestExams = latest.mid(std::max<qsizetype>(0, latest.size() - kChartExams));
        const QVector<ChapterAnswers> answers = chapters.value(c.id);
        line.weakest = weakestChapter(answeredChaptersByWeakness(answers));
        // Every candidate's chapter rows are pooled, so the class's chapters are ranked on all
        // answers together.
        classAnswers += answers;
        if (estimating) {
            const QHash<QString, QVector<DatedAnswer>> mine = dated.value(c.id);
            // Only the AB and AM categories feed the estimate; a category with no answers gives an
            // empty vector.
            line.pass = mainPaperEstimate(*banks.ab, *banks.am, mine.value(QStringLiteral("AB")), mine.value(QStringLiteral("AM")),
                                          latest, now);
        }
        report.candidates.append(line);
    }
    report.chapters = answeredChaptersByWeakness(classAnswers);

    QCollator collator{QLocale(QLocale::Italian, QLocale::Italy)};
    // isLessReady is checked in both directions, so equal readiness falls through to Italian
    // collation of names, then to plain string order of codes; stable_sort keeps any remaining
    // ties in list order.
    std::stable_sort(report.candidates.begin(), report.candidates.end(), [&](const CandidateReport &a, const CandidateReport &b) {
        if (isLessReady(a.standing, b.standing))
            return true;
        if (isLessReady(b.standing, a.standing))
            return false;
        const int byName = collator.compare(a.candidate.name, b.candidate.name);
        return byName != 0 ? byName < 0 : a.candidate.code < b.candidate.code;
    });
    return report;
}

QString chapterCaption(const ChapterScore &chapter)
{
    return QStringLiteral("%1 %2 %3").arg(chapter.category).arg(chapter.chapter).arg(chapter.title);
}

QString averageText(const std::optional<double> &average)
{
    // The Italian locale gives the decimal comma with one decimal: 0.5 becomes "0,5".
    return average ? QLocale(QLocale::Italian, QLocale::Italy).toString(*average, 'f', 1) : QStringLiteral("-");
}

QString passCaption(const PassEstimate &e)
{
    if (!e.enough)
        return QStringLiteral("-");
    return QStringLiteral("%1 %2% (%3-%4)")
        .arg(paperCode(e.paper))
        .arg(wholePercent(e.probability))
        .arg(wholePercent(e.low))
        .arg(wholePercent(e.high));
}

QStringList ClassReport::fields(const CandidateReport &c)
{
    // The order must match fieldTitles. c.pass is set only when the report was read with both
    // banks, which is also when fieldTitles adds its last title.
    QStringList list{c.candidate.code,
                     c.candidate.name,
                     QString::number(c.examsRecent),
                     QString::number(c.standing.passed),
                     averageText(c.standing.averageErrors),
                     c.weakest ? chapterCaption(*c.weakest) : QStringLiteral("-"),
                     readinessWord(c.standing.readiness)};
    if (c.pass)
        list << passCaption(*c.pass);
    return list;
}

QStringList ClassReport::fieldTitles() const
{
    QStringList titles{QStringLiteral("Codice"),
                       QStringLiteral("Nome"),
                       QStringLiteral("Esami negli ultimi %1 giorni").arg(kRecentDays),
                       QStringLiteral("Superati fra gli ultimi %1").arg(rule.last),
                       QStringLiteral("Errori medi fra gli ultimi %1").arg(rule.last),
                       QStringLiteral("Capitolo più debole"),
                       QStringLiteral("Preparazione")};
    if (m_hasPass)
        titles << QStringLiteral("Probabilità di superare l'esame");
    return titles;
}

QStringList ClassReport::lines() const
{
    QStringList out;
    // Tabs separate the fields, and codes and names cannot hold a tab because the list rejects
    // control characters.
    for (const CandidateReport &c : candidates)
        out << fields(c).join(QLatin1Char('\t'));
    return out;
}

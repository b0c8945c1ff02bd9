#include "classroom/ClassReport.h"

#include "core/PaperKind.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace {

constexpr int kMaxErrors = 30;

// The statements below read only the candidates still listed.
const QString kListed = QStringLiteral("(SELECT id FROM tavri.candidates WHERE removed_at IS NULL)");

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
        if (!kind || errors < 0 || errors > kMaxErrors)
            continue;
        const int candidate = q.value(0).toInt();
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
    if (!run(q,
             QStringLiteral("SELECT candidate_id, chapter, count(*), count(*) FILTER (WHERE mark <> 'V') FROM tavri.answers"
                            " WHERE candidate_id IN %1 GROUP BY candidate_id, chapter")
                 .arg(kListed),
             {}, problem))
        return false;
    while (q.next()) {
        const ChapterAnswers a{q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()};
        if (a.answered < 1 || a.wrong < 0 || a.wrong > a.answered)
            continue;
        (*chapters)[q.value(0).toInt()].append(a);
    }
    return true;
}

} // namespace

std::optional<ClassReport> ClassReport::read(const QSqlDatabase &db, const ReadinessRule &rule, const QDateTime &now,
                                             QString *problem)
{
    QSqlDatabase session = db;
    if (!session.transaction()) {
        *problem = readFailure(session.lastError());
        return std::nullopt;
    }
    std::optional<QVector<Candidate>> candidates;
    QHash<int, QVector<ExamEntry>> exams;
    QHash<int, int> recent;
    QHash<int, QVector<ChapterAnswers>> chapters;
    {
        QSqlQuery snapshot(session);
        const bool read = run(snapshot, QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"), {}, problem)
                          && (candidates = Candidates::list(session, problem))
                          && readExams(session, std::max(rule.last, kChartExams), now.addDays(-kRecentDays), &exams,
                                       &recent, problem)
                          && readChapters(session, &chapters, problem);
        session.rollback();
        if (!read)
            return std::nullopt;
    }

    ClassReport report;
    report.madeAt = now;
    report.rule = rule;
    QVector<ChapterAnswers> classAnswers;
    for (const Candidate &c : std::as_const(*candidates)) {
        CandidateReport line;
        line.candidate = c;
        line.examsRecent = recent.value(c.id);
        const QVector<ExamEntry> latest = exams.value(c.id);
        line.standing = examStanding(latest, rule);
        line.latestExams = latest.mid(std::max<qsizetype>(0, latest.size() - kChartExams));
        const QVector<ChapterAnswers> answers = chapters.value(c.id);
        line.weakest = weakestChapter(answeredChaptersByWeakness(answers));
        classAnswers += answers;
        report.candidates.append(line);
    }
    report.chapters = answeredChaptersByWeakness(classAnswers);

    QCollator collator{QLocale(QLocale::Italian, QLocale::Italy)};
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
    return average ? QLocale(QLocale::Italian, QLocale::Italy).toString(*average, 'f', 1) : QStringLiteral("-");
}

QStringList ClassReport::fields(const CandidateReport &c)
{
    return {c.candidate.code,
            c.candidate.name,
            QString::number(c.examsRecent),
            QString::number(c.standing.passed),
            averageText(c.standing.averageErrors),
            c.weakest ? chapterCaption(*c.weakest) : QStringLiteral("-"),
            readinessWord(c.standing.readiness)};
}

QStringList ClassReport::fieldTitles() const
{
    return {QStringLiteral("Codice"),
            QStringLiteral("Nome"),
            QStringLiteral("Esami negli ultimi %1 giorni").arg(kRecentDays),
            QStringLiteral("Superati fra gli ultimi %1").arg(rule.last),
            QStringLiteral("Errori medi fra gli ultimi %1").arg(rule.last),
            QStringLiteral("Capitolo più debole"),
            QStringLiteral("Preparazione")};
}

QStringList ClassReport::lines() const
{
    QStringList out;
    for (const CandidateReport &c : candidates)
        out << fields(c).join(QLatin1Char('\t'));
    return out;
}

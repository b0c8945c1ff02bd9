/*
 * Keeps a candidate's results in memory behind the ResultsStore interface. The constructor copies
 * exams, chapter counts, dated answers and mistakes of both categories from another store. Each
 * record call then goes through answered(), which updates the answer list, the chapter count and
 * the latest mark together, so the reads stay consistent with one another. Reads only filter or
 * copy these maps; nothing is written back to the source store.
 */
#include "results/ResultsSnapshot.h"

namespace {

const QString kCategories[] = {QStringLiteral("AB"), QStringLiteral("AM")};

QString categoryOf(PaperKind kind)
{
    // Any paper whose category is not AB is filed under AM.
    return paperCategory(kind) == CategoryId::AB ? QStringLiteral("AB") : QStringLiteral("AM");
}

} // namespace

ResultsSnapshot::ResultsSnapshot(const ResultsStore &from)
{
    for (const ExamEntry &e : from.exams())
        m_exams.append({categoryOf(e.kind), e});
    for (const QString &category : kCategories) {
        for (const ChapterAnswers &c : from.chapterAnswers(category))
            m_chapters[category][c.chapterCode] = c;
    }
    for (const QString &category : kCategories)
        m_answers[category] = from.datedAnswers(category);
    // Only statements on the source's mistake list are seeded, all of them as wrong; answered()
    // later overwrites a statement's entry with its newest mark.
    for (const Mistake &m : from.mistakes())
        m_latestWrong[{m.category, m.questionCode}] = true;
}

void ResultsSnapshot::answered(const QString &category, const QDateTime &when, const QString &questionCode, bool wrong)
{
    m_answers[category].append({when.toSecsSinceEpoch(), questionCode, wrong});
    bool ok = false;
    // The chapter code is the first two characters of the QuestionCode. When they are not a
    // number, the answer still enters the dated list and the latest mark, but no chapter count.
    const int code = questionCode.left(2).toInt(&ok);
    if (ok) {
        // operator[] creates the chapter on its first answer, which is why chapterCode is assigned
        // each time.
        ChapterAnswers &chapter = m_chapters[category][code];
        chapter.chapterCode = code;
        ++chapter.answered;
        chapter.wrong += wrong ? 1 : 0;
    }
    m_latestWrong[{category, questionCode}] = wrong;
}

bool ResultsSnapshot::recordExam(const CorrectedExam &exam)
{
    // Kept to the second, as the other stores keep it.
    m_exams.append({exam.category,
                    {QDateTime::fromSecsSinceEpoch(exam.when.toSecsSinceEpoch()), exam.kind, exam.secondsUsed, exam.errors, exam.passed}});
    // Each exam statement counts as an answer, and any mark other than 'V' is counted as wrong.
    for (const RecordedStatement &s : exam.statements)
        answered(exam.category, exam.when, s.questionCode, s.mark != QLatin1Char('V'));
    // Recording into memory has no failing path here, so both record calls return true.
    return true;
}

bool ResultsSnapshot::recordPracticeAnswer(const PracticeAnswer &answer)
{
    answered(answer.category, answer.when, answer.questionCode, !answer.right);
    return true;
}

QVector<ExamEntry> ResultsSnapshot::exams(const QString &category, int limit) const
{
    QVector<ExamEntry> list;
    for (const auto &[c, entry] : m_exams) {
        if (category.isEmpty() || c == category)
            list.append(entry);
    }
    // With limit 3 and 5 matching exams, the two oldest are removed, which keeps the latest three
    // in oldest-first order.
    if (limit > 0 && list.size() > limit)
        list.remove(0, list.size() - limit);
    return list;
}

QVector<ChapterAnswers> ResultsSnapshot::chapterAnswers(const QString &category) const
{
    // QMap iterates by key, so chapters come out in ascending chapter code, as the interface
    // requires.
    return m_chapters.value(category).values();
}

QVector<Mistake> ResultsSnapshot::mistakes(const QString &category) const
{
    QVector<Mistake> list;
    for (auto it = m_latestWrong.cbegin(); it != m_latestWrong.cend(); ++it) {
        // Statements whose latest answer was right stay in the map with the value false and are
        // skipped here.
        if (it.value() && (category.isEmpty() || it.key().first == category))
            list.append({it.key().first, it.key().second});
    }
    return list;
}

QVector<DatedAnswer> ResultsSnapshot::datedAnswers(const QString &category) const
{
    return m_answers.value(category);
}

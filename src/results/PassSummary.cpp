/*
 * Turns a category's recorded answers into the pass-chance figures the history screen shows, and
 * into the words read out for them. Each function builds an ExamBlueprint from the category and a
 * PassEvidence over the dated answers as of now. It then takes estimates, trend, gains or a study
 * plan from that evidence. No state is kept between calls.
 */
#include "results/PassSummary.h"

#include "core/Category.h"
#include "results/ResultsStore.h"

PassSummary PassSummary::read(const ResultsStore &store, const Category &category, const QDateTime &now)
{
    const ExamBlueprint blueprint(category);
    const PassEvidence evidence(blueprint, store.datedAnswers(category.shortName), now);
    PassSummary s;
    s.estimates = evidence.estimates();
    s.trend = evidence.trend(blueprint.mainPaper());
    // Gains are listed only once the main estimate rests on enough answers; otherwise topGains
    // stays empty.
    if (s.main().enough) {
        for (const ChapterGain &g : evidence.gains(blueprint.mainPaper())) {
            // Using break rather than skipping relies on gains arriving largest first, so nothing
            // after the first gain under one whole percent could qualify.
            if (s.topGains.size() == kChaptersShown || wholePercent(g.gain) < 1)
                break;
            s.topGains.append(g);
        }
    }
    return s;
}

PassEstimate mainPaperEstimate(const ExamBlueprint &ab, const ExamBlueprint &am, const QVector<DatedAnswer> &abAnswers,
                               const QVector<DatedAnswer> &amAnswers, const QVector<ExamEntry> &exams, const QDateTime &now)
{
    // Without exams the paper with more answers wins, and a tie (including no answers at all)
    // falls to AB: 40 AM answers against 40 AB answers gives AB.
    PaperKind paper = amAnswers.size() > abAnswers.size() ? PaperKind::AM : PaperKind::AB;
    // Exams are oldest first, so the latest exam's paper overrides the answer count.
    if (!exams.isEmpty())
        paper = exams.last().kind;
    const bool isAm = paper == PaperKind::AM;
    return PassEvidence(isAm ? am : ab, isAm ? amAnswers : abAnswers, now).estimate(paper);
}

QVector<qint16> studyPlanList(const ResultsStore &store, const Category &category, const QDateTime &now, int size)
{
    const ExamBlueprint blueprint(category);
    const PassEvidence evidence(blueprint, store.datedAnswers(category.shortName), now);
    QVector<qint16> list;
    // StudyPlan chooses the bank indices; each one is stored as qint16 for the practice sheet.
    for (int index : StudyPlan::make(evidence, size).bankIndices)
        list.append(qint16(index));
    return list;
}

QString intervalText(const PassEstimate &estimate)
{
    return QStringLiteral("tra %1 e %2").arg(percentText(estimate.low), percentText(estimate.high));
}

QString trendSentence(const QVector<std::optional<double>> &trend)
{
    std::optional<double> first;
    std::optional<double> last;
    // Days without a value are skipped, so first and last are the earliest and latest days that
    // have one; with a single such day, both hold it.
    for (const std::optional<double> &day : trend) {
        if (!day)
            continue;
        if (!first)
            first = day;
        last = day;
    }
    // When no day has a value, the sentence still names the window length as trend.size().
    if (!first)
        return QStringLiteral("Andamento degli ultimi %1 giorni: non ancora disponibile").arg(trend.size());
    return QStringLiteral("Andamento degli ultimi %1 giorni: da %2 a %3 per cento")
        .arg(trend.size())
        .arg(wholePercent(*first))
        .arg(wholePercent(*last));
}

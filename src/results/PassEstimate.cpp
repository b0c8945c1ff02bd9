/*
 * Estimates the chance of passing a paper from a candidate's dated answers. PassEvidence keeps,
 * for each kept answer, its chapter, time, weight at now and outcome, and rates() turns these into
 * per-chapter Beta posteriors at any moment. passProbability convolves, group by group, the
 * chances of 0 to kMaxErrorsToPass errors, and their sum is the pass chance. estimates() adds an
 * 80% interval by drawing every chapter's rate kDraws times from a fixed seed and evaluating
 * passProbabilityAt on each draw. trend() and gains() reuse passProbability at earlier moments or
 * on improved rates.
 */
#include "results/PassEstimate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace {

constexpr qint64 kDaySeconds = 24 * 60 * 60;
// The half-life is in seconds, so an answer's age in seconds divides by it directly.
constexpr double kHalfLifeSeconds = PassEvidence::kHalfLifeDays * kDaySeconds;
// The draws of the interval always start from here.
constexpr std::uint64_t kDrawSeed = 20260301;
// The mean of a prior stays inside this, so that a candidate who never erred (or never
// got one right) still has a proper Beta.
constexpr double kLowestRate = 0.005;

// The probabilities of 0 to kMaxErrorsToPass errors; more errors fail and are not kept.
using Head = std::array<double, kMaxErrorsToPass + 1>;

// Truncated inputs lose nothing here, because a total of at most kMaxErrorsToPass needs only terms
// up to that on each side.
Head convolve(const Head &a, const Head &b)
{
    Head c{};
    for (int i = 0; i <= kMaxErrorsToPass; ++i) {
        for (int j = 0; i + j <= kMaxErrorsToPass; ++j)
            c[i + j] += a[i] * b[j];
    }
    return c;
}

double sum(const Head &h)
{
    double s = 0.0;
    for (double p : h)
        s += p;
    return s;
}

// A running product, with C(n - k + i, i) after step i; e.g. choose(5, 2): 1·4/1 = 4, then 4·5/2 =
// 10.
double choose(int n, int k)
{
    double c = 1.0;
    for (int i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return c;
}

// P(j errors) = C(k, j) B(j + a, k - j + b) / B(a, b), as rising products.
Head betaBinomialHead(int k, const BetaRate &r)
{
    Head h{};
    // j above k cannot happen, and j above kMaxErrorsToPass is not kept; e.g. k = 2 fills h[0..2]
    // and leaves h[3] at 0.
    for (int j = 0; j <= std::min(k, kMaxErrorsToPass); ++j) {
        double p = choose(k, j);
        for (int i = 0; i < j; ++i)
            p *= r.alpha + i;
        for (int i = 0; i < k - j; ++i)
            p *= r.beta + i;
        // Dividing by the rising product of alpha + beta completes the ratio of Beta functions for
        // each j.
        for (int i = 0; i < k; ++i)
            p /= r.alpha + r.beta + i;
        h[j] = p;
    }
    return h;
}

Head binomialHead(int k, double p)
{
    // p^j and (1 - p)^(k - j) by multiplication: this runs for every group of every draw.
    const double q = 1.0 - p;
    Head h{};
    double qPower = 1.0;
    // qPower starts at (1 - p)^(k - top), the power needed by the highest kept j; e.g. k = 5 gives
    // (1 - p)^2.
    for (int i = 0; i < k - std::min(k, kMaxErrorsToPass); ++i)
        qPower *= q;
    double coefficient = 1.0;
    double pPower = 1.0;
    for (int j = 0; j <= std::min(k, kMaxErrorsToPass); ++j) {
        h[j] = coefficient * pPower;
        // Steps C(k, j) to C(k, j + 1); e.g. with k = 5: 1, 5, 10, 10.
        coefficient = coefficient * (k - j) / (j + 1);
        pPower *= p;
    }
    // h[j] still lacks (1 - p)^(k - j); qPower is (1 - p)^(k - top).
    const int top = std::min(k, kMaxErrorsToPass);
    // Walking j downward adds one power of q per step, so h[top] gets (1 - p)^(k - top) and h[0]
    // gets (1 - p)^k.
    for (int j = top; j >= 0; --j) {
        h[j] *= qPower;
        qPower *= q;
    }
    return h;
}

// A group's rate, the mean of its chapters' rates, as the Beta of the same mean and
// variance (the chapters are independent). One chapter gives its own Beta back.
BetaRate groupRate(const SlotGroup &group, const QVector<BetaRate> &rates)
{
    // Chapters are 0-based indices into rates, and a single chapter needs no matching of moments.
    if (group.chapters.size() == 1)
        return rates.at(group.chapters.first().first);
    double mean = 0.0;
    double variance = 0.0;
    for (const auto &[chapter, share] : group.chapters) {
        mean += share * rates.at(chapter).mean();
        variance += share * share * rates.at(chapter).variance();
    }
    // A Beta with mean m and variance v has alpha + beta = m(1 - m)/v - 1.
    const double strength = variance > 0.0 ? mean * (1.0 - mean) / variance - 1.0 : 0.0;
    // With zero variance, or a variance no Beta can have, the strength is not positive. A Beta of
    // weight 1e9 concentrated at the mean is used instead.
    if (!(strength > 0.0) || !std::isfinite(strength))
        return {mean * 1e9, (1.0 - mean) * 1e9};
    return {mean * strength, (1.0 - mean) * strength};
}

// Draws of a Beta as two Gamma draws (Marsaglia and Tsang's method), the constants of
// each chapter's Gammas worked out once for all the draws.
class BetaSampler
{
public:
    explicit BetaSampler(std::uint64_t seed) : m_random(seed) {}

    // Must run before draw(), whose chapter argument indexes these shapes.
    void setRates(const QVector<BetaRate> &rates)
    {
        m_shapes.clear();
        for (const BetaRate &r : rates)
            m_shapes.append({shape(r.alpha), shape(r.beta)});
    }

    double draw(int chapter)
    {
        const auto &[a, b] = m_shapes.at(chapter);
        const double x = gamma(a);
        const double y = gamma(b);
        // If both Gamma draws are 0, the Beta's mean alpha / (alpha + beta) is returned.
        return x + y > 0.0 ? x / (x + y) : a.alpha / (a.alpha + b.alpha);
    }

private:
    struct Shape
    {
        double alpha = 1.0;
        double d = 0.0;
        double c = 0.0;
        bool boosted = false; // alpha < 1: drawn at alpha + 1 and scaled down
    };

    static Shape shape(double alpha)
    {
        Shape s;
        s.alpha = alpha;
        s.boosted = alpha < 1.0;
        // The method needs a shape of at least 1, so d = shape - 1/3 and c = 1/sqrt(9d) use alpha
        // + 1 when boosted.
        s.d = (s.boosted ? alpha + 1.0 : alpha) - 1.0 / 3.0;
        s.c = 1.0 / std::sqrt(9.0 * s.d);
        return s;
    }

    // A uniform value in [0, 1) drawn from the same engine, with 53 random bits.
    double uniform() { return std::generate_canonical<double, 53>(m_random); }

    double gamma(const Shape &s)
    {
        double g = 0.0;
        for (;;) {
            double x = 0.0;
            double v = 0.0;
            // A proposal with 1 + c·x not positive is redrawn, since v is cubed and its log taken.
            do {
                x = m_normal(m_random);
                v = 1.0 + s.c * x;
            } while (v <= 0.0);
            v = v * v * v;
            const double u = uniform();
            // The first test is a quick squeeze that skips the logarithms for most draws; the
            // second is the exact acceptance test.
            if (u < 1.0 - 0.0331 * x * x * x * x || std::log(u) < 0.5 * x * x + s.d * (1.0 - v + std::log(v))) {
                g = s.d * v;
                break;
            }
        }
        // A Gamma(alpha + 1) draw times U^(1/alpha) is a Gamma(alpha) draw.
        return s.boosted ? g * std::pow(uniform(), 1.0 / s.alpha) : g;
    }

    std::mt19937_64 m_random;
    std::normal_distribution<double> m_normal;
    QVector<std::pair<Shape, Shape>> m_shapes;
};

} // namespace

double BetaRate::variance() const
{
    const double n = alpha + beta;
    // Gives alpha·beta / ((alpha + beta)^2 (alpha + beta + 1)); e.g. alpha = beta = 1 gives 1/12.
    return alpha * beta / (n * n * (n + 1.0));
}

double passProbability(const QVector<SlotGroup> &groups, const QVector<BetaRate> &rates)
{
    // Head{1.0} means zero errors for certain, the identity of convolve, so a paper with no groups
    // gives 1.
    Head total{1.0};
    for (const SlotGroup &group : groups)
        total = convolve(total, betaBinomialHead(group.slotCount, groupRate(group, rates)));
    // The clamp absorbs rounding in the sum of the kept error counts.
    return std::clamp(sum(total), 0.0, 1.0);
}

double passProbabilityAt(const QVector<SlotGroup> &groups, const QVector<double> &rates)
{
    Head total{1.0};
    for (const SlotGroup &group : groups) {
        double p = 0.0;
        // The group's exact rate is the share-weighted mean of the chapter rates drawn.
        for (const auto &[chapter, share] : group.chapters)
            p += share * rates.at(chapter);
        total = convolve(total, binomialHead(group.slotCount, p));
    }
    return std::clamp(sum(total), 0.0, 1.0);
}

PassEvidence::PassEvidence(const ExamBlueprint &blueprint, const QVector<DatedAnswer> &answers, const QDateTime &now)
    : m_blueprint(blueprint), m_now(now.toSecsSinceEpoch())
{
    m_chapter.reserve(answers.size());
    m_when.reserve(answers.size());
    m_weightNow.reserve(answers.size());
    m_wrong.reserve(answers.size());
    // Every bank index starts at order -1, never answered.
    m_latest.resize(std::max(blueprint.lastIndex() + 1, 0));
    for (int i = 0; i < answers.size(); ++i) {
        const DatedAnswer &a = answers.at(i);
        const int index = blueprint.indexOf(a.questionCode);
        if (index < 0)
            continue;
        const int chapter = blueprint.chapterAt(index);
        const qint64 when = std::min(a.when, m_now);
        m_chapter.append(chapter);
        m_when.append(when);
        // The weight is 2^((when - now)/half-life): 1 at now, 0.5 at kHalfLifeDays old, and 0.25
        // at twice that.
        m_weightNow.append(std::exp2(double(when - m_now) / kHalfLifeSeconds));
        m_wrong.append(a.wrong);
        // A later answer overwrites an earlier one, so each index keeps its latest. The order i
        // counts skipped answers too.
        m_latest[index] = {i, a.wrong};
    }
}

QVector<BetaRate> PassEvidence::rates(qint64 asOf) const
{
    const int chapters = m_blueprint.chapterCount();
    QVector<double> wrong(chapters, 0.0);
    QVector<double> weight(chapters, 0.0);
    for (int i = 0; i < m_chapter.size(); ++i) {
        // Answers after asOf had not been given yet at that moment.
        if (m_when.at(i) > asOf)
            continue;
        weight[m_chapter.at(i)] += m_weightNow.at(i);
        if (m_wrong.at(i))
            wrong[m_chapter.at(i)] += m_weightNow.at(i);
    }
    // The weights were taken at now; at an earlier moment each is larger by one factor.
    const double scale = std::exp2(double(m_now - std::min(asOf, m_now)) / kHalfLifeSeconds);
    double allWrong = 0.0;
    double all = 0.0;
    for (int c = 0; c < chapters; ++c) {
        allWrong += wrong.at(c);
        all += weight.at(c);
    }
    // The pooled rate over all chapters sets every prior's mean, and no answers give 0.5; e.g.
    // wrong weight 3 of 30 gives 0.1.
    const double overall = all > 0.0 ? std::clamp(allWrong / all, kLowestRate, 1.0 - kLowestRate) : 0.5;
    QVector<BetaRate> rates(chapters);
    for (int c = 0; c < chapters; ++c) {
        // kPriorAnswers pseudo-answers at that mean, plus the rescaled wrong and right weights;
        // e.g. overall 0.1, scale 1, wrong 2 and weight 10 give alpha 2.2 and beta 9.8.
        rates[c].alpha = kPriorAnswers * overall + scale * wrong.at(c);
        rates[c].beta = kPriorAnswers * (1.0 - overall) + scale * (weight.at(c) - wrong.at(c));
    }
    return rates;
}

int PassEvidence::recentAnswers(qint64 asOf) const
{
    // Counts the answers in the window (asOf - kRecentDays days, asOf], by their time alone.
    const qint64 from = asOf - kRecentDays * kDaySeconds;
    int count = 0;
    for (qint64 when : m_when)
        count += when > from && when <= asOf ? 1 : 0;
    return count;
}

PassEstimate PassEvidence::estimate(PaperKind paper) const
{
    return estimates({paper}).first();
}

QVector<PassEstimate> PassEvidence::estimates(const QVector<PaperKind> &papers) const
{
    QVector<PassEstimate> list;
    // The recent count covers the category, not one paper, so a single figure decides for every
    // paper.
    const int recent = recentAnswers(m_now);
    const QVector<BetaRate> posterior = rates();
    for (PaperKind paper : papers) {
        PassEstimate e;
        e.paper = paper;
        e.recentAnswers = recent;
        e.enough = recent >= kMinRecentAnswers;
        if (e.enough)
            e.probability = passProbability(m_blueprint.groups(paper), posterior);
        list.append(e);
    }
    // Without enough answers, low and high stay at 0 like the probability.
    if (recent < kMinRecentAnswers)
        return list;

    // The same draws of the chapters' rates serve every paper.
    BetaSampler sampler(kDrawSeed);
    sampler.setRates(posterior);
    QVector<double> drawn(posterior.size());
    // outcomes[p][d] holds paper p's pass chance under draw d.
    QVector<QVector<double>> outcomes(papers.size(), QVector<double>(kDraws));
    for (int d = 0; d < kDraws; ++d) {
        for (int c = 0; c < posterior.size(); ++c)
            drawn[c] = sampler.draw(c);
        for (int p = 0; p < papers.size(); ++p)
            outcomes[p][d] = passProbabilityAt(m_blueprint.groups(papers.at(p)), drawn);
    }
    for (int p = 0; p < papers.size(); ++p) {
        QVector<double> &o = outcomes[p];
        std::sort(o.begin(), o.end());
        // These are the 10th and 90th percentiles; with kDraws = 2000 they sit at indices 200 and
        // 1799.
        list[p].low = o.at(kDraws / 10);
        list[p].high = o.at(kDraws - 1 - kDraws / 10);
    }
    return list;
}

double PassEvidence::probability(PaperKind paper, qint64 asOf) const
{
    return passProbability(m_blueprint.groups(paper), rates(asOf));
}

QVector<std::optional<double>> PassEvidence::trend(PaperKind paper) const
{
    QVector<std::optional<double>> days;
    const QDate today = QDateTime::fromSecsSinceEpoch(m_now).date();
    for (int back = kTrendDays - 1; back >= 0; --back) {
        // A past day ends one second before the following local midnight, and today ends at now;
        // e.g. back = 1 ends at the last second of yesterday.
        const qint64 end = back == 0 ? m_now : QDateTime(today.addDays(1 - back), QTime(0, 0)).toSecsSinceEpoch() - 1;
        // Each day is judged on the recent window that ends at that day's end.
        if (recentAnswers(end) < kMinRecentAnswers)
            days.append(std::nullopt);
        else
            days.append(probability(paper, end));
    }
    return days;
}

QVector<ChapterGain> PassEvidence::gains(PaperKind paper) const
{
    const QVector<SlotGroup> &groups = m_blueprint.groups(paper);
    const QVector<BetaRate> posterior = rates();
    const double now = passProbability(groups, posterior);
    // Only chapters that some group draws from are scored, since the rest cannot change this
    // paper.
    QVector<bool> onPaper(posterior.size(), false);
    for (const SlotGroup &g : groups) {
        for (const auto &share : g.chapters)
            onPaper[share.first] = true;
    }
    QVector<ChapterGain> gains;
    for (int c = 0; c < posterior.size(); ++c) {
        if (!onPaper.at(c))
            continue;
        // Half the rate, as sure of it as before: the same weight of answers.
        QVector<BetaRate> better = posterior;
        // beta takes half of the old alpha before alpha halves; e.g. 2 and 8 become 1 and 9, and
        // the mean falls from 0.2 to 0.1.
        better[c].beta += better[c].alpha / 2.0;
        better[c].alpha /= 2.0;
        gains.append({c, passProbability(groups, better) - now});
    }
    std::stable_sort(gains.begin(), gains.end(), [](const ChapterGain &a, const ChapterGain &b) { return a.gain > b.gain; });
    return gains;
}

int wholePercent(double probability)
{
    // Clamped, then rounded half away from zero; e.g. 0.4666 gives 47, and 1.2 gives 100.
    return int(std::lround(std::clamp(probability, 0.0, 1.0) * 100.0));
}

QString percentText(double probability)
{
    return QStringLiteral("%1%").arg(wholePercent(probability));
}

QString passSentence(const PassEstimate &e)
{
    QString paper = paperName(e.paper);
    // Lowers the first letter so the paper name reads mid-sentence after "l'".
    paper[0] = paper.at(0).toLower();
    if (!e.enough)
        return QStringLiteral("Probabilità di superare l'%1: non ancora calcolata. Servono almeno %2 risposte negli ultimi %3 giorni"
                              " (finora %4).")
            .arg(paper)
            .arg(PassEvidence::kMinRecentAnswers)
            .arg(PassEvidence::kRecentDays)
            .arg(e.recentAnswers);
    return QStringLiteral("Probabilità di superare l'%1: %2 per cento, tra %3 e %4")
        .arg(paper)
        .arg(wholePercent(e.probability))
        .arg(wholePercent(e.low))
        .arg(wholePercent(e.high));
}

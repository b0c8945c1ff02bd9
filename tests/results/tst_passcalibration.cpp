// How honest the pass probability is, on 2,000 simulated candidates of category AB.
//
// Each candidate has an error rate per chapter that starts somewhere in a spread like a
// real class's (a few chapters much weaker than the rest) and falls with practice in
// that chapter. They practise for some weeks, take simulated AB exams now and then
// (their statements count as answers), and then sit the next exam, which they pass with
// at most three errors. Against that outcome the test scores the probability and the
// readiness word of the last five exams (each word counted as the pass rate of the
// candidates who got it): Brier scores, and the expected calibration error of the
// probability over ten equal bins. The figures are printed for the README.
#include "TestFolder.h"

#include "results/PassEstimate.h"
#include "results/Readiness.h"

#include <QtTest>
#include <cmath>
#include <random>

namespace {

constexpr int kCandidates = 2000;
constexpr int kBins = 10;
const QDateTime kExamDay(QDate(2026, 5, 4), QTime(9, 0));

struct Outcome
{
    double probability = 0.0;
    Readiness readiness = Readiness::NotReady;
    bool passed = false;
};

class Candidate
{
public:
    Candidate(const ExamBlueprint &blueprint, std::mt19937_64 &random) : m_blueprint(blueprint), m_random(random)
    {
        const int chapters = blueprint.chapterCount();
        const double overall = std::uniform_real_distribution<double>(0.04, 0.25)(random);
        const double learning = std::uniform_real_distribution<double>(0.35, 0.8)(random);
        std::lognormal_distribution<double> spread(0.0, 0.35);
        for (int c = 0; c < chapters; ++c) {
            const double start = std::min(0.9, overall * spread(random));
            m_start.append(start);
            m_floor.append(start * learning);
        }
        // A few chapters the candidate finds much harder, and learns more slowly.
        const int weak = std::uniform_int_distribution<int>(1, 4)(random);
        for (int w = 0; w < weak; ++w) {
            const int c = std::uniform_int_distribution<int>(0, chapters - 1)(random);
            m_start[c] = std::min(0.9, m_start[c] * 2.5);
            m_floor[c] = std::min(0.7, m_floor[c] * 3.0);
        }
        m_done.fill(0, chapters);
        m_pace = std::uniform_real_distribution<double>(100.0, 300.0)(random);
    }

    Outcome live()
    {
        const int days = std::uniform_int_distribution<int>(15, 100)(m_random);
        const int perDay = std::uniform_int_distribution<int>(10, 60)(m_random);
        std::bernoulli_distribution active(0.7);
        std::bernoulli_distribution examDay(0.3);
        const qint64 end = kExamDay.toSecsSinceEpoch();
        for (int day = days; day >= 1; --day) {
            if (!active(m_random))
                continue;
            const qint64 dayStart = end - qint64(day) * 86400;
            for (int n = 0; n < perDay; ++n) {
                const int c = std::uniform_int_distribution<int>(0, m_blueprint.chapterCount() - 1)(m_random);
                answer(c, dayStart + n * 60);
            }
            if (day < days / 2 + 1 && examDay(m_random))
                m_exams.append(exam(dayStart + perDay * 60, true));
        }
        Outcome o;
        const PassEvidence evidence(m_blueprint, m_answers, kExamDay);
        o.probability = evidence.probability(PaperKind::AB, end);
        o.readiness = examStanding(m_exams, ReadinessRule()).readiness;
        o.passed = exam(end, false).passed;
        return o;
    }

private:
    double rate(int c) const { return m_floor.at(c) + (m_start.at(c) - m_floor.at(c)) * std::exp(-m_done.at(c) / m_pace); }

    bool answer(int c, qint64 when)
    {
        const QVector<int> &statements = m_blueprint.statements(c);
        const int index = statements.at(std::uniform_int_distribution<int>(0, int(statements.size()) - 1)(m_random));
        const bool wrong = std::bernoulli_distribution(rate(c))(m_random);
        m_answers.append({when, m_blueprint.codeAt(index), wrong});
        ++m_done[c];
        return wrong;
    }

    // An AB paper at the candidate's present rates; recorded ones count as answers.
    ExamEntry exam(qint64 when, bool recorded)
    {
        int errors = 0;
        for (const SlotGroup &group : m_blueprint.groups(PaperKind::AB)) {
            const int c = group.chapters.first().first;
            for (int s = 0; s < group.slotCount; ++s)
                errors += (recorded ? answer(c, when) : std::bernoulli_distribution(rate(c))(m_random)) ? 1 : 0;
        }
        return {QDateTime::fromSecsSinceEpoch(when), PaperKind::AB, 900, errors, errors <= kMaxErrorsToPass};
    }

    const ExamBlueprint &m_blueprint;
    std::mt19937_64 &m_random;
    QVector<double> m_start;
    QVector<double> m_floor;
    QVector<int> m_done;
    double m_pace = 40.0;
    QVector<DatedAnswer> m_answers;
    QVector<ExamEntry> m_exams;
};

} // namespace

class TestPassCalibration : public QObject
{
    Q_OBJECT

private slots:
    void probabilityIsCalibratedAndBeatsTheReadinessWord();
};

void TestPassCalibration::probabilityIsCalibratedAndBeatsTheReadinessWord()
{
    Category ab = Category::ab();
    ab.bank = QuestionBank(syntheticBank(ab.chapters, ab.chapterCodeOffset));
    const ExamBlueprint blueprint(ab);
    std::mt19937_64 random(4242);
    QVector<Outcome> outcomes;
    for (int n = 0; n < kCandidates; ++n)
        outcomes.append(Candidate(blueprint, random).live());

    // Each word scored by the pass rate of the candidates who got it.
    double passedByWord[3] = {};
    int countByWord[3] = {};
    int passed = 0;
    for (const Outcome &o : outcomes) {
        passedByWord[int(o.readiness)] += o.passed;
        ++countByWord[int(o.readiness)];
        passed += o.passed;
    }
    double brierProbability = 0.0;
    double brierWord = 0.0;
    double binSum[kBins] = {};
    double binPassed[kBins] = {};
    int binCount[kBins] = {};
    for (const Outcome &o : outcomes) {
        const double wordRate = passedByWord[int(o.readiness)] / countByWord[int(o.readiness)];
        brierProbability += std::pow(o.probability - o.passed, 2);
        brierWord += std::pow(wordRate - o.passed, 2);
        const int bin = std::min(kBins - 1, int(o.probability * kBins));
        binSum[bin] += o.probability;
        binPassed[bin] += o.passed;
        ++binCount[bin];
    }
    brierProbability /= kCandidates;
    brierWord /= kCandidates;
    double calibrationError = 0.0;
    for (int b = 0; b < kBins; ++b)
        calibrationError += std::abs(binSum[b] - binPassed[b]) / kCandidates;

    qInfo("%d candidates, %d passed the next exam", kCandidates, passed);
    qInfo("Brier score: probability %.4f, readiness word %.4f", brierProbability, brierWord);
    qInfo("expected calibration error over %d bins: %.4f", kBins, calibrationError);
    for (int b = 0; b < kBins; ++b) {
        if (binCount[b] > 0)
            qInfo("  %3d%%-%3d%%: %4d candidates, mean probability %.3f, passed %.3f", b * 10, b * 10 + 10, binCount[b],
                  binSum[b] / binCount[b], binPassed[b] / binCount[b]);
    }
    QVERIFY(brierProbability < brierWord);
    QVERIFY(calibrationError <= 0.03);
}

QTEST_GUILESS_MAIN(TestPassCalibration)
#include "tst_passcalibration.moc"

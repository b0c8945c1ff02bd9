#include "results/StudyPlan.h"

#include <algorithm>

namespace {

// Where a statement stands in a chapter's order: wrong latest answers, then never
// answered, then the rest, each by the order of its latest answer (bank order among the
// never answered).
struct Standing
{
    int rank = 0;
    int order = 0;
    int bankIndex = 0;
    bool operator<(const Standing &o) const
    {
        if (rank != o.rank)
            return rank < o.rank;
        if (order != o.order)
            return order < o.order;
        return bankIndex < o.bankIndex;
    }
};

} // namespace

StudyPlan StudyPlan::make(const PassEvidence &evidence, int size)
{
    StudyPlan plan;
    const ExamBlueprint &blueprint = evidence.blueprint();
    plan.ranking = evidence.gains(blueprint.mainPaper());
    const int perChapter = std::max(1, size / 4);
    const auto &latest = evidence.latest();
    for (const ChapterGain &chapter : std::as_const(plan.ranking)) {
        if (plan.bankIndices.size() >= size)
            break;
        QVector<Standing> standings;
        for (int index : blueprint.statements(chapter.chapter)) {
            const PassEvidence::Latest &answer = latest.at(index);
            if (answer.order < 0)
                standings.append({1, 0, index});
            else
                standings.append({answer.wrong ? 0 : 2, answer.order, index});
        }
        std::sort(standings.begin(), standings.end());
        const int take = std::min({perChapter, int(standings.size()), size - int(plan.bankIndices.size())});
        for (int i = 0; i < take; ++i)
            plan.bankIndices.append(standings.at(i).bankIndex);
    }
    return plan;
}

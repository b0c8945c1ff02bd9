#pragma once

#include "results/PassEstimate.h"

#include <QVector>

// The "Piano di studio": statements to practise, chosen to raise the probability of
// passing the category's main paper the most.
//
// The chapters are taken in order of gain (how much the probability rises if the
// chapter's error rate halves), at most a quarter of the plan from one chapter (at least
// one statement). Within a chapter come first the statements whose latest answer was
// wrong, the oldest such answer first; then those never answered, in bank order; then
// the least recently answered.
struct StudyPlan
{
    static constexpr int kDefaultSize = 40;
    static constexpr int kMaxSize = 500;

    QVector<int> bankIndices;
    // The chapters of most gain first, as the plan ranked them.
    QVector<ChapterGain> ranking;

    // At most size statements; fewer when the chapters hold fewer.
    static StudyPlan make(const PassEvidence &evidence, int size = kDefaultSize);
};

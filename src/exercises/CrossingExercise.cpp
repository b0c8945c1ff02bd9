/*
 * Runs the intersections exercise on one figure set. Each place starts with a result of None.
 * show() gives the figure a CrossingJudge with freshly mixed letters, and choose() folds each
 * verdict into that figure's result. Places are 1-based and m_current is 0 until the first show(),
 * so choose(), restart() and showSolution() need a figure on show.
 */
#include "exercises/CrossingExercise.h"

#include "platform/Random.h"

namespace {

// Width of the grid the place methods walk: set 0's 16 figures make three full rows and a row of
// one.
constexpr int kColumns = 5;

} // namespace

CrossingExercise::CrossingExercise(int set, Random &random)
    : m_set(set), m_random(random), m_figures(CrossingTable::figureSet(set)), m_results(m_figures.size(), Result::None)
{
}

void CrossingExercise::show(int p)
{
    const CrossingFigure &shown = figure(p);
    const int n = qMin(shown.vehicles(), CrossingJudge::kSlots);
    QString letters = shown.firstOrder();
    // Each of the n positions in turn swaps with a position drawn by between(1, n), shifted to
    // 0-based.
    for (int i = 0; i < n; ++i)
        std::swap(letters[i], letters[m_random.between(1, n) - 1]);
    m_attempt = CrossingJudge(shown, letters);
    m_current = p;
    m_occupiedRightNote = false;
}

void CrossingExercise::restart()
{
    show(m_current);
}

CrossingJudge::Choice CrossingExercise::choose(int v)
{
    const CrossingJudge::Choice choice = m_attempt.choose(v);
    Result &result = m_results[m_current - 1];
    if (choice.verdict == CrossingJudge::Verdict::Wrong)
        result = Result::Wrong;
    else if (choice.verdict == CrossingJudge::Verdict::Complete && result == Result::None)
        result = Result::Right;
    return choice;
}

CrossingJudge::Choice CrossingExercise::chooseLetter(QChar letter)
{
    const int v = m_attempt.vehicleWithLetter(letter);
    return v > 0 ? choose(v) : CrossingJudge::Choice();
}

void CrossingExercise::showSolution()
{
    // The result is read before restart() because the choices below pass through choose() and
    // would turn None into Right.
    const Result noted = result(m_current);
    restart();
    m_attempt.labelInOrder();
    // The loop stops at the first vehicle that is not Available: with three vehicles, vehicle 4
    // stays Hidden.
    for (int v = 1; v <= CrossingJudge::kSlots && m_attempt.vehicle(v) == CrossingJudge::Vehicle::Available; ++v)
        choose(v);
    m_results[m_current - 1] = noted == Result::None ? Result::Solution : noted;
    const int number = figure(m_current).number();
    m_occupiedRightNote = number == 617 || number == 638 || number == 642;
}

bool CrossingExercise::passedVehicleNote() const
{
    return m_current > 0 && figure(m_current).number() == 640;
}

int CrossingExercise::nextPlace() const
{
    return m_current < count() ? m_current + 1 : 1;
}

int CrossingExercise::previousPlace() const
{
    return m_current > 1 ? m_current - 1 : count();
}

int CrossingExercise::placeBelow() const
{
    if (m_current + kColumns <= count())
        return m_current + kColumns;
    // With 16 figures, place 13 has no place 18 below it and wraps to (12 % 5) + 1 = 3.
    return (m_current - 1) % kColumns + 1;
}

int CrossingExercise::placeAbove() const
{
    if (m_current - kColumns >= 1)
        return m_current - kColumns;
    // With 16 figures, place 1 walks to 6, 11 and 16 and returns 16.
    int bottom = m_current;
    while (bottom + kColumns <= count())
        bottom += kColumns;
    return bottom;
}

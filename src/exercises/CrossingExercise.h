#pragma once

#include "exercises/CrossingJudge.h"

#include <QVector>

class Random;

// The intersections exercise on one figure set: the figures in their places, the
// result of each figure for as long as the exercise lives, the figure on show and the
// attempt at it. Every showing of a figure starts a new attempt with the vehicle
// letters mixed afresh by the program's generator.
class CrossingExercise
{
public:
    enum class Result { None, Right, Wrong, Solution };

    // set 0 (16 figures) or 1 (43 figures).
    CrossingExercise(int set, Random &random);

    int set() const { return m_set; }
    int count() const { return int(m_figures.size()); }
    // The figure in place p (1-based).
    const CrossingFigure &figure(int p) const { return m_figures.at(p - 1); }
    Result result(int p) const { return m_results.at(p - 1); }

    // The place of the figure on show; 0 before the first.
    int current() const { return m_current; }
    const CrossingJudge &attempt() const { return m_attempt; }

    // Shows the figure in place p with a new attempt; its result stays.
    void show(int p);
    // Shows the figure on show again, with a new attempt.
    void restart();
    // Places vehicle v (1-5). A complete right order makes a figure without a result
    // right; a wrong vehicle makes it wrong, whatever it was.
    CrossingJudge::Choice choose(int v);
    // Places the first vehicle that carries the letter, if it is available.
    CrossingJudge::Choice chooseLetter(QChar letter);
    // Restarts the figure and places its vehicles in the first accepted order. The
    // result stays; a figure without one is marked as solved by the solution.
    void showSolution();

    // The note that vehicle L has already passed, while figure 640 is on show.
    bool passedVehicleNote() const;
    // The note that every vehicle has the right side occupied, after the solution of
    // figure 617, 638 or 642.
    bool occupiedRightNote() const { return m_occupiedRightNote; }

    // The places the arrow keys lead to from the figure on show. The figures stand five
    // to a row; left and right run through the set and wrap at its ends, up and down
    // stay in the column and wrap at its ends.
    int nextPlace() const;
    int previousPlace() const;
    int placeBelow() const;
    int placeAbove() const;

private:
    int m_set;
    Random &m_random;
    QVector<CrossingFigure> m_figures;
    QVector<Result> m_results;
    int m_current = 0;
    CrossingJudge m_attempt;
    bool m_occupiedRightNote = false;
};

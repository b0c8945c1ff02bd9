#pragma once

#include <QString>
#include <QVector>

// One junction of the intersections exercise as the table stores it: the figure number
// in characters 1-3, a comma, the number of vehicles n in character 5, a comma, and the
// accepted orders, each introduced by ">" ("637,4,>LCAD>LACD"). The first accepted
// order starts at character 8; only the first n letters of an order are ever asked for.
struct CrossingFigure
{
    QString text;
    // The figure's 1-based place in each of the two figure sets; 0 when it is not in it.
    int place[2] = {0, 0};

    int number() const;
    int vehicles() const;
    // The first n letters of the first accepted order: the letters of the vehicles.
    QString firstOrder() const;
};

// The junctions of the intersections exercise. Set 0 (16 figures) is the AM menu's
// "Incroci: esercizi/soluzioni", set 1 (43 figures) the AB menu's "Incroci: esercizi".
namespace CrossingTable {

constexpr int kSets = 2;

// All 44 rows, in order of figure number.
const QVector<CrossingFigure> &rows();
// Their figure numbers, which the picture archive must hold.
const QVector<int> &figures();
// The figures of set 0 or 1, in the order of their places.
QVector<CrossingFigure> figureSet(int set);

} // namespace CrossingTable

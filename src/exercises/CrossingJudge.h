#pragma once

#include "exercises/CrossingTable.h"

#include <QString>
#include <QVector>

// One attempt at a junction: the vehicles offered (their letters in a mixed order), the
// answer slots they fill in the order chosen, and the judging of every vehicle placed
// against the figure's accepted orders. A wrong vehicle ends the attempt.
class CrossingJudge
{
public:
    static constexpr int kSlots = 5;

    enum class Vehicle { Hidden, Available, Chosen, Blocked };
    enum class Slot { Hidden, Empty, Right, Wrong };
    enum class Verdict { Ignored, Right, Complete, Wrong };

    struct Choice
    {
        Verdict verdict = Verdict::Ignored;
        int slot = 0; // the 1-based slot the vehicle went to
    };

    CrossingJudge() = default;
    // Vehicles 1 to n carry the letters of mixedLetters, n being the figure's count.
    CrossingJudge(const CrossingFigure &figure, const QString &mixedLetters);

    // Whether the letters placed so far, in order, begin one of the figure's accepted
    // orders (an exact comparison).
    static bool rightSoFar(const QString &figureText, const QString &placed);

    // Places vehicle v (1-based): it goes to the first empty slot and is judged at once.
    // A vehicle that is not available is ignored.
    Choice choose(int v);
    // Gives vehicles 1 to n the letters of the figure's first accepted order, in order.
    void labelInOrder();
    // The first vehicle (1-5) that carries this letter, whether available or not; 0 when
    // there is none.
    int vehicleWithLetter(QChar letter) const;

    const CrossingFigure &figure() const { return m_figure; }
    QChar vehicleLetter(int v) const { return m_vehicleLetters.at(v - 1); }
    Vehicle vehicle(int v) const { return m_vehicles.at(v - 1); }
    QChar slotLetter(int s) const { return m_slotLetters.at(s - 1); }
    Slot slot(int s) const { return m_slots.at(s - 1); }
    // A wrong vehicle has ended the attempt: only a restart or another figure goes on.
    bool failed() const { return m_slots.contains(Slot::Wrong); }

    // The special frames shown so far, each a 1-based slot or 0 when not shown: the
    // vehicle that only engages the junction ("impegna"), the first of two vehicles that
    // pass together ("insieme"), and the slot of the vehicle that completes its crossing
    // at the end ("conclude").
    int engagesAt() const { return m_engagesAt; }
    int togetherFrom() const { return m_togetherFrom; }
    int concludesAt() const { return m_concludesAt; }

private:
    void markAfter(int slot);

    CrossingFigure m_figure;
    QVector<QChar> m_vehicleLetters = QVector<QChar>(kSlots, QLatin1Char(' '));
    QVector<Vehicle> m_vehicles = QVector<Vehicle>(kSlots, Vehicle::Hidden);
    QVector<QChar> m_slotLetters = QVector<QChar>(kSlots);
    QVector<Slot> m_slots = QVector<Slot>(kSlots, Slot::Hidden);
    int m_engagesAt = 0;
    int m_togetherFrom = 0;
    int m_concludesAt = 0;
};

/*
 * Judges one attempt at a junction. choose() moves a vehicle's letter into the first empty slot
 * and checks the letters placed so far against the figure text. markAfter() then applies any
 * special frame listed for that figure and slot. A wrong placement blocks every remaining vehicle,
 * and because choose() ignores vehicles that are not Available, that ends the attempt.
 */
#include "exercises/CrossingJudge.h"

namespace {

// The special frames: after slot k of the figure was filled right.
struct SpecialFrame
{
    int figure;
    int slot;
    enum { Engages, Together, Concludes } kind;
    // Concludes: the letter of the vehicle that completes its crossing.
    char letter;
};

// One slot may match several rows, as figure 638 does at slot 4, and markAfter() applies each of
// them.
const SpecialFrame kSpecialFrames[] = {
    {642, 2, SpecialFrame::Engages, 0},   {617, 1, SpecialFrame::Engages, 0},   {638, 1, SpecialFrame::Engages, 0},
    {637, 3, SpecialFrame::Together, 0},  {647, 2, SpecialFrame::Together, 0},  {638, 4, SpecialFrame::Together, 0},
    {639, 2, SpecialFrame::Together, 0},  {651, 3, SpecialFrame::Together, 0},  {610, 3, SpecialFrame::Together, 0},
    {642, 4, SpecialFrame::Concludes, 'A'}, {617, 3, SpecialFrame::Concludes, 'N'}, {638, 4, SpecialFrame::Concludes, 'B'},
};

} // namespace

CrossingJudge::CrossingJudge(const CrossingFigure &figure, const QString &mixedLetters) : m_figure(figure)
{
    // Vehicles and slots beyond n stay Hidden, and mixedLetters must hold at least n characters.
    const int n = qMin(figure.vehicles(), kSlots);
    for (int i = 0; i < n; ++i) {
        m_vehicleLetters[i] = mixedLetters.at(i);
        m_vehicles[i] = Vehicle::Available;
        m_slots[i] = Slot::Empty;
    }
}

bool CrossingJudge::rightSoFar(const QString &figureText, const QString &placed)
{
    // Searching for ">" plus the placed letters ties them to the start of an accepted order, and
    // starting at index 6 skips the number and count. In "637,4,>LCAD>LACD", "LA" matches the
    // second order while "CA" fails.
    return figureText.indexOf(QLatin1Char('>') + placed, 6) >= 0;
}

CrossingJudge::Choice CrossingJudge::choose(int v)
{
    if (v < 1 || v > kSlots || m_vehicles[v - 1] != Vehicle::Available)
        return {};
    // A slot counts as empty while its letter is null, so slots filled by a Concludes frame are
    // passed over. When all five slots hold letters, the vehicle is ignored.
    const int k = int(m_slotLetters.indexOf(QChar())) + 1;
    if (k == 0)
        return {};
    m_vehicles[v - 1] = Vehicle::Chosen;
    m_slotLetters[k - 1] = m_vehicleLetters[v - 1];

    QString placed;
    for (QChar letter : std::as_const(m_slotLetters)) {
        if (!letter.isNull())
            placed += letter;
    }
    if (!rightSoFar(m_figure.text, placed)) {
        m_slots[k - 1] = Slot::Wrong;
        for (Vehicle &vehicle : m_vehicles) {
            if (vehicle == Vehicle::Available)
                vehicle = Vehicle::Blocked;
        }
        return {Verdict::Wrong, k};
    }
    m_slots[k - 1] = Slot::Right;
    markAfter(k);
    // Complete is decided by slot number: the attempt is complete when slot n has just been filled
    // right.
    return {k == m_figure.vehicles() ? Verdict::Complete : Verdict::Right, k};
}

void CrossingJudge::markAfter(int slot)
{
    for (const SpecialFrame &frame : kSpecialFrames) {
        if (frame.figure != m_figure.number() || frame.slot != slot)
            continue;
        switch (frame.kind) {
        case SpecialFrame::Engages:
            m_engagesAt = slot;
            break;
        case SpecialFrame::Together:
            // The first of the pair is the slot before the one just filled, so Together at slot 3
            // gives 2.
            m_togetherFrom = slot - 1;
            break;
        case SpecialFrame::Concludes:
            // The slot after the last vehicle is filled and counted Right: figure 617, with three
            // vehicles, shows N in slot 4.
            m_concludesAt = slot + 1;
            m_slotLetters[slot] = QLatin1Char(frame.letter);
            m_slots[slot] = Slot::Right;
            break;
        }
    }
}

void CrossingJudge::labelInOrder()
{
    const QString order = m_figure.firstOrder();
    for (int i = 0; i < order.size() && i < kSlots; ++i)
        m_vehicleLetters[i] = order.at(i);
}

int CrossingJudge::vehicleWithLetter(QChar letter) const
{
    // An absent letter gives -1 + 1 = 0, and a repeated letter gives the lower vehicle.
    return int(m_vehicleLetters.indexOf(letter)) + 1;
}

#include "exercises/CrossingTable.h"

namespace CrossingTable {

const QVector<int> &figures()
{
    static const QVector<int> numbers = {603, 604, 606, 607, 608, 610, 613, 614, 615, 616, 617, 618, 620, 631, 632,
                                         633, 634, 636, 637, 638, 639, 640, 642, 643, 644, 646, 647, 648, 650, 651,
                                         652, 654, 655, 657, 659, 660, 661, 662, 663, 664, 665, 667, 668, 669};
    return numbers;
}

} // namespace CrossingTable

/*
 * Holds the fixed table of junction figures and reads each row's fields from its text by position.
 * rows() builds the table once. figures() lists the table's figure numbers, and figureSet() copies
 * the rows with a non-zero place in the given set, ordered by that place.
 */
#include "exercises/CrossingTable.h"

#include "core/LeadingNumber.h"

#include <algorithm>

int CrossingFigure::number() const
{
    // The number is characters 0-2, so "637,4,>LCAD" yields 637.
    return leadingNumber(QStringView(text).left(3));
}

int CrossingFigure::vehicles() const
{
    // The count is the single character at index 4, so a row can hold only a one-digit count:
    // "637,4,..." yields 4.
    return leadingNumber(QStringView(text).mid(4, 1));
}

QString CrossingFigure::firstOrder() const
{
    // Index 7 is just past the first ">". "669,5,>CALREC" yields "CALRE", and "637,4,>LCAD>LACD"
    // yields "LCAD".
    return text.mid(7, vehicles());
}

namespace CrossingTable {

// The table is a function-local static, built on the first call and returned by reference. Each
// pair gives the row's place in set 0 and then set 1, and a place of 0 keeps the row out of that
// set.
const QVector<CrossingFigure> &rows()
{
    // Text, place in set 0, place in set 1.
    static const QVector<CrossingFigure> table = {
        {QStringLiteral("603,3,>NDA"), {1, 0}},
        {QStringLiteral("604,3,>RDA"), {0, 1}},
        {QStringLiteral("606,3,>ECM"), {2, 2}},
        {QStringLiteral("607,3,>TPM"), {0, 3}},
        {QStringLiteral("608,3,>BHC"), {3, 4}},
        {QStringLiteral("610,4,>TLAC>TALC"), {0, 5}},
        {QStringLiteral("613,3,>TOA"), {4, 6}},
        {QStringLiteral("614,3,>RAT"), {5, 7}},
        {QStringLiteral("615,3,>RAC"), {0, 8}},
        {QStringLiteral("616,3,>BTS"), {6, 9}},
        {QStringLiteral("617,3,>NRA"), {0, 10}},
        {QStringLiteral("618,3,>LCH"), {0, 11}},
        {QStringLiteral("620,3,>PBC"), {0, 12}},
        {QStringLiteral("631,3,>RDF"), {7, 13}},
        {QStringLiteral("632,4,>DPBN"), {8, 14}},
        {QStringLiteral("633,3,>NAR"), {9, 15}},
        {QStringLiteral("634,3,>ACL"), {0, 16}},
        {QStringLiteral("636,3,>TAS"), {10, 17}},
        {QStringLiteral("637,4,>LCAD>LACD"), {11, 18}},
        {QStringLiteral("638,4,>BRND>BRDN"), {0, 19}},
        {QStringLiteral("639,4,>TBAC>BTAC"), {0, 20}},
        {QStringLiteral("640,3,>RDB"), {0, 21}},
        {QStringLiteral("642,4,>TAOM"), {12, 22}},
        {QStringLiteral("643,4,>HDBL"), {0, 23}},
        {QStringLiteral("644,4,>PDBL"), {13, 24}},
        {QStringLiteral("646,4,>DCAH"), {14, 25}},
        {QStringLiteral("647,4,>HLBO>LHBO"), {15, 26}},
        {QStringLiteral("648,4,>TGPB"), {0, 27}},
        {QStringLiteral("650,4,>LENR"), {16, 28}},
        {QStringLiteral("651,4,>DESA>DSEA"), {0, 29}},
        {QStringLiteral("652,4,>HAFL"), {0, 30}},
        {QStringLiteral("654,4,>CRAH"), {0, 31}},
        {QStringLiteral("655,4,>SAER"), {0, 32}},
        {QStringLiteral("657,3,>RAC"), {0, 33}},
        {QStringLiteral("659,3,>RAC"), {0, 34}},
        {QStringLiteral("660,3,>HDB"), {0, 35}},
        {QStringLiteral("661,3,>ECL"), {0, 36}},
        {QStringLiteral("662,3,>AEB"), {0, 37}},
        {QStringLiteral("663,4,>RBDT"), {0, 38}},
        {QStringLiteral("664,4,>SBLD"), {0, 39}},
        {QStringLiteral("665,5,>AEVHC"), {0, 40}},
        {QStringLiteral("667,3,>CAP"), {0, 41}},
        {QStringLiteral("668,3,>SNC"), {0, 42}},
        // Five vehicles; the sixth letter of the order is never asked for.
        {QStringLiteral("669,5,>CALREC"), {0, 43}},
    };
    return table;
}

const QVector<int> &figures()
{
    // The list is computed once from rows() and keeps the table's order of figure number.
    static const QVector<int> numbers = [] {
        QVector<int> result;
        for (const CrossingFigure &figure : rows())
            result << figure.number();
        return result;
    }();
    return numbers;
}

// set must be 0 or 1, since it indexes place[] directly.
QVector<CrossingFigure> figureSet(int set)
{
    QVector<CrossingFigure> result;
    for (const CrossingFigure &figure : rows()) {
        // Set 0 keeps 16 of the 44 rows, and set 1 keeps 43, all but figure 603.
        if (figure.place[set] > 0)
            result << figure;
    }
    // After sorting, position i holds place i + 1, which CrossingExercise reads back by indexing
    // with p - 1.
    std::sort(result.begin(), result.end(),
              [set](const CrossingFigure &a, const CrossingFigure &b) { return a.place[set] < b.place[set]; });
    return result;
}

} // namespace CrossingTable

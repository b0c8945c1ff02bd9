/*
 * Describes the three exam papers: their codes and names, which chapter or group fills each of the
 * 30 slots, and the block keys of each revised-exam group. The slot lists and the key table are
 * built once, on first use, and returned by reference, so a caller may keep the reference.
 */
#include "core/PaperKind.h"

namespace {

QVector<int> byThrees(int count)
{
    // Gives one entry per slot: byThrees(10) is 1, 1, 1, 2, 2, 2 ... 10, 10, 10, thirty in all,
    // matching kPaperSlots.
    QVector<int> slotList;
    for (int c = 1; c <= count; ++c)
        slotList << c << c << c;
    return slotList;
}

QStringList keyList(std::initializer_list<int> keys)
{
    QStringList list;
    for (int k : keys)
        list << QString::number(k);
    return list;
}

} // namespace

QString paperCode(PaperKind kind)
{
    switch (kind) {
    case PaperKind::AM:
        return QStringLiteral("AM");
    case PaperKind::AB:
        return QStringLiteral("AB");
    case PaperKind::RevisedAB:
        return QStringLiteral("REV");
    }
    // Reached only for a value outside the three named kinds.
    return QString();
}

QString paperName(PaperKind kind)
{
    switch (kind) {
    case PaperKind::AM:
        return QStringLiteral("Esame AM");
    case PaperKind::AB:
        return QStringLiteral("Esame AB");
    case PaperKind::RevisedAB:
        return QStringLiteral("Esame AB di revisione");
    }
    return QString();
}

std::optional<PaperKind> paperFromCode(const QString &code)
{
    // The comparison is exact and case-sensitive, so "rev" or " AB" give nothing.
    for (PaperKind kind : {PaperKind::AM, PaperKind::AB, PaperKind::RevisedAB}) {
        if (paperCode(kind) == code)
            return kind;
    }
    return std::nullopt;
}

const QVector<int> &slotChapters(PaperKind kind)
{
    // AM papers draw three statements from each of ten chapters; revised papers share this list,
    // whose numbers are then groups 1 to 10 for revisedGroupKeys.
    static const QVector<int> byThreesOfTen = byThrees(10);
    static const QVector<int> ab = [] {
        QVector<int> slotList;
        for (int c = 1; c <= 25; ++c)
            slotList << c;
        // Chapters 1 to 25 take one slot each and these five chapters a second one: 25 + 5 = 30
        // slots.
        slotList << 5 << 12 << 13 << 17 << 22;
        return slotList;
    }();
    // Only AB has a list of its own; AM and RevisedAB share byThreesOfTen.
    return kind == PaperKind::AB ? ab : byThreesOfTen;
}

const QStringList &revisedGroupKeys(int group)
{
    // One key list per group, in group order, each key held as its decimal text.
    static const QVector<QStringList> groups = {
        keyList({12002, 12004, 12006, 12008, 12012, 12016, 12018, 12019, 12020, 12023, 12024, 12025, 12027,
                 12029, 12030, 12035, 12036, 12038, 12041, 12043, 12045, 12046, 12049, 12051, 12052}),
        keyList({13001, 13002, 13003, 13006, 13007, 13008, 13009, 13012, 13014, 13016, 13025, 13026,
                 13027, 13030, 13031, 13032, 13034, 13035, 13037, 13038, 13041, 13042, 13043, 14001,
                 14002, 14003, 14005, 14008, 14009, 14010, 14012, 14015, 14016, 14018, 14020, 14021,
                 14023, 14025, 14026, 14027, 14028, 14029, 14031, 14037, 14038, 14039}),
        keyList({15001, 15002, 15003, 15006, 15007, 15011, 15012, 15013, 15014, 15015, 15016, 15017, 15018,
                 15019}),
        keyList({16001, 16002, 16003, 16005, 16010, 16011, 16013, 16015, 16018, 16019, 16020, 16022, 16023,
                 16024, 16025, 16026, 16027, 16028, 16029, 16030, 17001, 17002, 17003, 17004, 17006, 17010,
                 17011, 17013, 17014, 17015, 17016, 17020, 17021, 17022, 17023, 17026, 21001, 21002, 21003,
                 21004, 21005, 21006, 21007, 21008, 21010, 21011, 21013, 21014, 21015, 22001, 22002, 22003,
                 22004, 22006, 22008, 22009, 22010, 22011, 22012, 22013, 22014, 22015}),
        keyList({23002, 23006, 23007, 23011, 23012, 23013, 23014, 23015, 23016, 23017, 23018, 23019,
                 23020, 23021, 23022, 23023, 23024, 23025, 23026, 23028, 23029, 23030, 23031, 23033}),
        keyList({28001, 28002, 28003, 28004, 28013, 28014, 28015, 28016, 28017, 29001, 29002, 29003,
                 29004, 29005, 29006, 29007, 29008, 29009}),
        keyList({25001, 25002, 25003, 25004, 25005, 25006, 25007, 25008, 25009, 25010, 31002, 31003,
                 31004, 31006, 31008, 31010, 31011, 31012, 31013}),
        keyList({26002, 26005, 26006, 26007, 26008, 26009, 27008, 27010, 27011, 27012, 27013, 27014,
                 27036, 27039, 27040, 34001, 34002, 34003, 34004, 34005, 34006, 34007, 34008, 34009,
                 34010, 34011, 34012, 34013, 34014, 34015}),
        keyList({32001, 32002, 32003, 32004, 32006, 32007, 32008, 32020, 32021}),
        keyList({35001, 35002, 35003, 35004, 35005, 35007, 35008, 35011, 35012, 35013, 35015, 35018,
                 35019, 35020, 35021, 35022, 35023, 35024, 35025, 35026, 35028, 35029}),
    };
    // group is 1-based and must be 1 to kRevisedGroups; QVector::at with any other value is out of
    // range.
    return groups.at(group - 1);
}

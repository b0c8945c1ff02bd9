#pragma once

#include "core/Category.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The three kinds of exam paper.
enum class PaperKind { AM, AB, RevisedAB };

// Every paper holds this many statements.
constexpr int kPaperSlots = 30;

// The category whose bank a paper of this kind indexes: AM papers the AM bank, the
// AB and revised AB papers the AB bank.
inline CategoryId paperCategory(PaperKind kind)
{
    return kind == PaperKind::AM ? CategoryId::AM : CategoryId::AB;
}

// The exam's name as the candidate reads it: "Esame AM", "Esame AB", "Esame AB di
// revisione".
QString paperName(PaperKind kind);

// How the history and its tool name a paper kind: "AM", "AB" or "REV".
QString paperCode(PaperKind kind);
std::optional<PaperKind> paperFromCode(const QString &code);

// The chapter (AM, AB) or revised-exam group (RevisedAB) that each slot is drawn from.
const QVector<int> &slotChapters(PaperKind kind);

// The BlockKey values of revised-exam group 1 to 10, in their fixed order.
const QStringList &revisedGroupKeys(int group);
constexpr int kRevisedGroups = 10;

#pragma once

#include <QSet>
#include <QString>
#include <QVector>

class QuestionBank;

// The drill of past mistakes opens a practice sheet on at most this many statements.
constexpr int kMaxDrillStatements = 200;

// The bank indices of the statements whose QuestionCode is among codes, in bank order
// (so the statements of a stem stay together as a block), at most
// kMaxDrillStatements. A code the bank no longer holds is left out.
QVector<qint16> mistakeList(const QuestionBank &bank, const QSet<QString> &codes);

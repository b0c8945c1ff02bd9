#pragma once

#include <QVector>

// The intersection exercise's figures, which the picture archive must hold.
namespace CrossingTable {

const QVector<int> &figures();

} // namespace CrossingTable

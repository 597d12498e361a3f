#pragma once

#include "model/CellTable.h"
#include "model/IndexKind.h"

#include <QByteArrayList>

// A seeded, made-up index of plausible entries: Polish names and places, quoted remarks,
// scan file names, as an indexer would type them.
struct GeneratedIndex {
    QByteArrayList titles;
    CellTable cells;
};

GeneratedIndex generateIndex(IndexKind kind, int rows, unsigned seed);

#pragma once

#include "compare/RowPairing.h"
#include "model/Outcome.h"

#include <QStringList>

#include <vector>

// A cell whose text differs between two paired rows: the pair's place in the comparison's
// list of pairs and the catalogue number of the column.
struct CellDifference {
    int pair;
    int tag;
};

// What two indexes of one kind hold differently: the rows paired, and the differing cells
// in the order of the pairs, column by column in the order the columns were asked for.
struct IndexComparison {
    std::vector<RowPair> pairs;
    std::vector<CellDifference> cells;
    int pairedRows = 0;
    int onlyHere = 0;
    int onlyThere = 0;

    bool agrees() const { return cells.empty() && onlyHere == 0 && onlyThere == 0; }
};

// The columns compared unless others are asked for: all of the kind's but the running
// number and the indexer's and verifier's IDs, which differ by design between volunteers.
std::vector<int> defaultComparedTags(IndexKind kind);
// The columns with these keys, in the kind's catalogue order; or, in Polish, which key is
// no column of the kind.
Outcome<std::vector<int>> comparedTagsNamed(IndexKind kind, const QStringList &keys);

// Pairs the rows and compares the cells of the columns `tags`, byte for byte.
IndexComparison compareIndexes(const CheckedIndex &here, const CheckedIndex &there,
                               const std::vector<int> &tags);

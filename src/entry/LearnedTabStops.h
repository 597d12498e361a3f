#pragma once

#include "model/CellTable.h"

#include <vector>

// The columns an indexer types in an index, for Tab to stop in: those filled in at least four
// of five rows, leaving out the columns the program fills itself. Rows count when the indexer
// has typed in them, that is when a column the program does not fill holds text.
namespace LearnedTabStops {

// Fewer typed rows than this tell nothing yet.
constexpr int kLeastRows = 5;

// programFills[c]: the program fills table column c. The table columns to stop in, in order;
// empty when fewer than kLeastRows rows are typed.
std::vector<int> typedColumns(const CellTable &cells, const std::vector<bool> &programFills);
// Rows typed in.
int typedRows(const CellTable &cells, const std::vector<bool> &programFills);

// How often a column's cell follows the row above it as a new row's filling would: the same
// text (the year), or the next whole number (the act number). `followed` of `pairs` rows that
// have a row above with the column filled.
struct Following {
    int followed = 0;
    int pairs = 0;
    // In four rows of five, with enough rows to tell.
    bool mostly() const { return pairs >= kLeastRows - 1 && 5 * followed >= 4 * pairs; }
};
Following repeatsAbove(const CellTable &cells, int column);
Following countsOnFromAbove(const CellTable &cells, int column);

} // namespace LearnedTabStops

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

} // namespace LearnedTabStops

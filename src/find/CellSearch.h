#pragma once

#include <optional>
#include <vector>

class CellPattern;
class CellTable;

// Walks an index's cells in the order the user reads them, row by row and, within a row, over
// the searched columns in the order they are shown, for the next cell a pattern matches.
namespace CellSearch {

enum class Direction { Forward, Backward };

struct Hit {
    int row;
    int column;
    bool wrapped; // the walk went past the last cell (the first going backward) to get there
};

// The first matching cell after (row, column), or before it going backward, among the cells
// of `columns`. Past the end the walk goes on from the other end and finishes on (row, column)
// itself. A (row, column) outside those cells starts the walk at the first cell (the last
// going backward).
std::optional<Hit> find(const CellTable &cells, const CellPattern &pattern,
                        const std::vector<int> &columns, int row, int column, Direction direction);

// How many cells of `columns` the pattern matches, over all rows.
int countMatches(const CellTable &cells, const CellPattern &pattern,
                 const std::vector<int> &columns);

} // namespace CellSearch

/*
 * Judges from the cells of an index which columns its user types in, and how regularly a column
 * continues the row above. One pass finds the typed rows, ignoring columns the program fills;
 * typedColumns() then measures how full each remaining column is over those rows. The two tests
 * against the row above share following(), which differs only in the comparison handed to it. All
 * results are computed anew from the table at each call.
 */
#include "entry/LearnedTabStops.h"

#include "entry/WholeNumber.h"

namespace LearnedTabStops {

namespace {

bool fills(const std::vector<bool> &programFills, int column)
{
    // A column beyond the end of the vector counts as one the program does not fill, so a short or
    // empty vector is accepted.
    return size_t(column) < programFills.size() && programFills[size_t(column)];
}

template <typename Visit>
void forTypedRows(const CellTable &cells, const std::vector<bool> &programFills, Visit visit)
{
    for (int row = 0; row < cells.rowCount(); ++row)
        for (int column = 0; column < cells.columnCount(); ++column)
            if (!fills(programFills, column) && !cells.cell(row, column).isEmpty()) {
                // One typed cell is enough; leaving the inner loop ensures that a row is visited
                // once, however many cells it has.
                visit(row);
                break;
            }
}

} // namespace

int typedRows(const CellTable &cells, const std::vector<bool> &programFills)
{
    int rows = 0;
    forTypedRows(cells, programFills, [&rows](int) { ++rows; });
    return rows;
}

std::vector<int> typedColumns(const CellTable &cells, const std::vector<bool> &programFills)
{
    std::vector<int> filled(size_t(cells.columnCount()), 0);
    int rows = 0;
    forTypedRows(cells, programFills, [&](int row) {
        ++rows;
        // A filled cell adds 1 and an empty one 0. Program-filled columns are counted too but are
        // left out below.
        for (int column = 0; column < cells.columnCount(); ++column)
            filled[size_t(column)] += !cells.cell(row, column).isEmpty();
    });
    std::vector<int> columns;
    if (rows < kLeastRows)
        return columns;
    // Four fifths in whole numbers, without rounding: of 7 rows, 6 filled are enough (30 >= 28)
    // but 5 are not (25 < 28).
    for (int column = 0; column < cells.columnCount(); ++column)
        if (!fills(programFills, column) && 5 * filled[size_t(column)] >= 4 * rows)
            columns.push_back(column);
    return columns;
}

namespace {

template <typename Follows> Following following(const CellTable &cells, int column, Follows follows)
{
    Following found;
    if (column < 0 || column >= cells.columnCount())
        return found;
    for (int row = 1; row < cells.rowCount(); ++row) {
        const QByteArrayView above = cells.cell(row - 1, column);
        const QByteArrayView cell = cells.cell(row, column);
        // An empty cell spoils both pairs it belongs to: 1850, 1850, empty, 1851 gives one pair,
        // and the row after the gap is not compared across it.
        if (above.isEmpty() || cell.isEmpty())
            continue;
        ++found.pairs;
        found.followed += follows(above, cell);
    }
    return found;
}

} // namespace

// The texts must be equal byte for byte, so a difference in case or spacing counts as not
// repeating.
Following repeatsAbove(const CellTable &cells, int column)
{
    return following(cells, column,
                     [](QByteArrayView above, QByteArrayView cell) { return above == cell; });
}

Following countsOnFromAbove(const CellTable &cells, int column)
{
    return following(cells, column, [](QByteArrayView above, QByteArrayView cell) {
        return nextWholeNumber(above) == cell;
    });
}

} // namespace LearnedTabStops

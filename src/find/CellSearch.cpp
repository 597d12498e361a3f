/*
 * Finds the next or previous matching cell, or counts the matching cells, within chosen columns.
 * Cells are numbered row by row, following the order of the column list, so a search is a walk
 * over consecutive numbers that can go round past either end.
 */
#include "find/CellSearch.h"

#include "find/CellPattern.h"
#include "model/CellTable.h"

#include <algorithm>

namespace CellSearch {

namespace {

// A cell counted over the searched cells: row * columns + place of its column.
using Place = long long;

// The first matching place of [first, last] walking forward, or of [last, first] backward.
std::optional<Place> scan(const CellTable &cells, const CellPattern &pattern,
                          const std::vector<int> &columns, Place first, Place last,
                          Direction direction)
{
    // Needs at least one column. With 3 columns, place 7 is row 2 and the second column of the
    // list.
    const Place width = Place(columns.size());
    const Place step = direction == Direction::Forward ? 1 : -1;
    int row = int(first / width);
    int place = int(first % width);
    for (Place at = first;; at += step) {
        if (pattern.matches(cells.cell(row, columns[size_t(place)])))
            return at;
        // Tested after the match, so `last` itself is searched too.
        if (at == last)
            return std::nullopt;
        place += int(step);
        if (place == width) {
            place = 0;
            ++row;
        } else if (place < 0) {
            place = int(width) - 1;
            --row;
        }
    }
}

} // namespace

std::optional<Hit> find(const CellTable &cells, const CellPattern &pattern,
                        const std::vector<int> &columns, int row, int column, Direction direction)
{
    const Place width = Place(columns.size());
    const Place count = width * cells.rowCount();
    // Also keeps the divisions by `width` below from dividing by zero.
    if (count == 0 || pattern.isEmpty())
        return std::nullopt;
    const auto placeOfColumn = std::find(columns.begin(), columns.end(), column);
    const bool inside = row >= 0 && row < cells.rowCount() && placeOfColumn != columns.end();
    const bool forward = direction == Direction::Forward;
    const Place lastPlace = count - 1;
    auto hit = [&](Place at, bool wrapped) {
        return Hit{int(at / width), columns[size_t(at % width)], wrapped};
    };

    // Without a starting cell among those searched, one pass covers them all, and a hit does not
    // count as wrapped.
    if (!inside) {
        const std::optional<Place> at =
            forward ? scan(cells, pattern, columns, 0, lastPlace, direction)
                    : scan(cells, pattern, columns, lastPlace, 0, direction);
        return at ? std::optional<Hit>(hit(*at, false)) : std::nullopt;
    }
    // With columns {4, 1, 7}, row 2 and column 1 give 2 * 3 + 1 = 7.
    const Place start = row * width + Place(placeOfColumn - columns.begin());
    // Up to the end, then from the other end round to the starting cell itself.
    if (forward) {
        // From the last cell nothing lies ahead, so the search goes straight to the wrapped pass.
        // The starting cell comes last: if it is the sole match, it is returned as wrapped.
        if (start < lastPlace)
            if (const auto at = scan(cells, pattern, columns, start + 1, lastPlace, direction))
                return hit(*at, false);
        if (const auto at = scan(cells, pattern, columns, 0, start, direction))
            return hit(*at, true);
    } else {
        if (start > 0)
            if (const auto at = scan(cells, pattern, columns, start - 1, 0, direction))
                return hit(*at, false);
        if (const auto at = scan(cells, pattern, columns, lastPlace, start, direction))
            return hit(*at, true);
    }
    return std::nullopt;
}

int countMatches(const CellTable &cells, const CellPattern &pattern,
                 const std::vector<int> &columns)
{
    int count = 0;
    for (int row = 0; row < cells.rowCount(); ++row)
        count += int(std::count_if(columns.begin(), columns.end(), [&](int column) {
            // A cell counts once, however many matches it holds.
            return pattern.matches(cells.cell(row, column));
        }));
    return count;
}

} // namespace CellSearch

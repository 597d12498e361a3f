/*
 * Counts the rows from a boundary on that name an act already present above it. actKey reduces a
 * row to a comparable key, and countRepeatedActs gathers the upper rows' keys in a set before
 * looking up the others.
 */
#include "checks/ActRepeats.h"

#include "checks/CellRules.h"
#include "checks/CheckedColumns.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Year and act in one number, and the suffix.
using ActKey = std::pair<qint64, QByteArray>;

std::optional<ActKey> actKey(const CheckedIndex &index, int row)
{
    const CheckedColumns &columns = CheckedColumns::of(index.kind());
    const std::optional<int> year = CellRules::digitsNumber(index.cell(row, columns.year));
    const std::optional<int> act = CellRules::digitsNumber(index.cell(row, columns.actNumber));
    if (!year || !act)
        return std::nullopt;
    // The year fills the upper 32 bits and the act the lower, so 1900/12 and 1912/0 cannot
    // collide.
    return ActKey{qint64(*year) << 32 | qint64(*act),
                  index.cell(row, columns.suffix).toByteArray()};
}

} // namespace

int countRepeatedActs(const CheckedIndex &index, int firstNew)
{
    QSet<ActKey> present;
    for (int row = 0; row < firstNew && row < index.rowCount(); ++row)
        if (const std::optional<ActKey> key = actKey(index, row))
            present.insert(*key);
    int repeated = 0;
    // These rows do not join the set: two of them sharing an act absent above count as no repeat.
    for (int row = std::max(firstNew, 0); row < index.rowCount(); ++row)
        if (const std::optional<ActKey> key = actKey(index, row); key && present.contains(*key))
            ++repeated;
    return repeated;
}

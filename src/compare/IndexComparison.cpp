/*
 * Finds the cells in which two indexes differ. The rows are paired first, and then the chosen tags
 * are compared in each pair that has a row on both sides; other pairs are only counted. Tags come
 * from the default list or from keys named by a user.
 */
#include "compare/IndexComparison.h"

#include "compare/ComparedFile.h"
#include "model/Catalogue.h"

#include <algorithm>

std::vector<int> defaultComparedTags(IndexKind kind)
{
    std::vector<int> tags;
    // Tags start at 1; 0 is what a key lookup gives when nothing matches.
    for (int tag = 1; tag <= Catalogue::rowCount(kind); ++tag)
        if (tag != Catalogue::kRunningNumber && tag != Catalogue::indexerIdColumn(kind) &&
            tag != Catalogue::verifierIdColumn(kind))
            tags.push_back(tag);
    return tags;
}

Outcome<std::vector<int>> comparedTagsNamed(IndexKind kind, const QStringList &keys)
{
    std::vector<int> tags;
    for (const QString &key : keys) {
        const int tag = Catalogue::rowWithKey(kind, key.trimmed().toUtf8());
        // The first unknown key fails the whole call, so no partial list is returned.
        if (tag == 0)
            return Failure{QStringLiteral("Indeks %1 nie ma kolumny o kluczu „%2”.")
                               .arg(kindNameGenitive(kind), key.trimmed())};
        tags.push_back(tag);
    }
    // Keys may come in any order or twice: tags 5, 2, 5 become 2, 5, so no cell is reported twice.
    std::sort(tags.begin(), tags.end());
    tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
    return tags;
}

IndexComparison compareIndexes(const CheckedIndex &here, const CheckedIndex &there,
                               const std::vector<int> &tags)
{
    IndexComparison comparison;
    comparison.pairs = pairRows(here, there);
    // Columns read once per side, not per cell.
    std::vector<std::pair<int, int>> columns; // here, there; -1 where a side has none
    for (const int tag : tags)
        columns.emplace_back(here.columnOf(tag), there.columnOf(tag));
    const CellTable &hereCells = here.cells();
    const CellTable &thereCells = there.cells();
    for (size_t p = 0; p < comparison.pairs.size(); ++p) {
        const RowPair &pair = comparison.pairs[p];
        if (pair.there < 0) {
            ++comparison.onlyHere;
            continue;
        }
        if (pair.here < 0) {
            ++comparison.onlyThere;
            continue;
        }
        ++comparison.pairedRows;
        for (size_t c = 0; c < tags.size(); ++c) {
            const auto [hereColumn, thereColumn] = columns[c];
            // A missing column reads as empty text, so it differs only where the other side has
            // some text, and a tag missing on both sides gives no difference.
            const QByteArrayView a =
                hereColumn < 0 ? QByteArrayView() : hereCells.cell(pair.here, hereColumn);
            const QByteArrayView b =
                thereColumn < 0 ? QByteArrayView() : thereCells.cell(pair.there, thereColumn);
            if (a != b)
                comparison.cells.push_back({int(p), tags[c]});
        }
    }
    return comparison;
}

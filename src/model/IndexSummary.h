#pragma once

#include "model/CellTable.h"
#include "model/IndexKind.h"

#include <QString>

#include <utility>
#include <vector>

// What a coordinator wants to know of a gathered index: its rows per year, per indexer's ID
// and per verifier's ID, and how many of them are verified. Rows with every cell empty are
// no entries and are not counted.
struct IndexSummary {
    // A cell's text and the rows holding it; numbers in their order, the empty text last.
    using Counts = std::vector<std::pair<QString, int>>;

    int rows = 0;
    int verified = 0; // rows with a verifier's ID
    Counts perYear;
    Counts perIndexer;
    Counts perVerifier;

    // tags[c] is the catalogue number of table column c.
    static IndexSummary of(IndexKind kind, const CellTable &cells, const std::vector<int> &tags);
    // The summary as plain Polish text, one count a line, to be read or copied elsewhere.
    QString text(const QString &fileName) const;
};

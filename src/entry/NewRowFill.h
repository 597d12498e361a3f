#pragma once

#include "model/CellTable.h"
#include "model/IndexKind.h"

#include <QByteArray>

#include <optional>
#include <vector>

// What a row added below others gets before the indexer types into it.
namespace NewRowFill {

// Table columns of the cells a new row gets; -1 where the index has no such column.
struct RoleColumns {
    int year = -1;
    int actNumber = -1;
    int indexerId = -1;
    int runningNumber = -1;
    int scanFile = -1;
};

// The columns of the kind's roles: the one at the place its definition's position names,
// which after arranging is the column carrying that catalogue number. columnTags[c] is the
// Tag of table column c; a column found at its place with another Tag is looked up by Tag.
RoleColumns roleColumns(IndexKind kind, const std::vector<int> &columnTags);

// The configuration and the scans tree, read at the moment the row is added.
struct Options {
    bool fillYear = false;
    bool fillActNumber = false;
    QByteArray indexerId;
    std::optional<QByteArray> scanName; // the selected entry of the scans tree
};

struct CellWrite {
    int column;
    QByteArray text;
    bool operator==(const CellWrite &) const = default;
};

// The cells to write into the new row below `rowAbove` (a data row of `cells`), in order:
// year, act number, indexer's ID, running number, scan file. Cells left empty get no write.
std::vector<CellWrite> cellsFor(const CellTable &cells, int rowAbove, const RoleColumns &columns,
                                const Options &options);

} // namespace NewRowFill

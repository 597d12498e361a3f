#pragma once

#include "model/CellTable.h"

#include <QByteArray>
#include <QList>

#include <optional>
#include <vector>

// The contents of an index file: the header line's fields and one row of cells per data
// line, as many columns as header fields.
struct IndexTable {
    QList<QByteArray> titles;
    CellTable cells;
};

// The file's bytes for titles + cells: the header line, then one line per row, fields
// separated by ";", quoted where needed, every line ended by CR LF. titles[c] is the title
// of table column c; columnOrder lists the table's column indexes in the order they are
// written (empty: as they stand).
QByteArray encodeIndex(const QList<QByteArray> &titles, const CellTable &cells,
                       const std::vector<int> &columnOrder = {});

// The titles and cells held by a file's bytes; nullopt when the bytes hold no non-blank
// line. Malformed text is never an error. The cells stay in `bytes`, where quoted fields are
// unescaped in place: pass it with std::move to spare a copy.
std::optional<IndexTable> decodeIndex(QByteArray bytes);

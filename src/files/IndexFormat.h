#pragma once

#include "model/CellTable.h"
#include "model/Outcome.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <limits>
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

// What a file may make the reader take before it is refused, checked before anything large
// is allocated.
struct DecodeLimits {
    // Header fields kept; a header with more is refused before the data lines are read.
    qsizetype maxColumns = std::numeric_limits<int>::max();
    // Told the header's fields kept and how many it has, before any data line is read, also
    // when it has too many; a failure refuses the file there, with the failure's reason.
    // Otherwise it gives where each field goes: the table column of header field i is
    // places[i], a permutation of the fields kept; no places keep them as they stand.
    std::function<Outcome<std::vector<int>>(const QList<QByteArray> &titles, qsizetype fields)>
        checkHeader;
    // The most the cells' index may take; 0: a quarter of the machine's memory.
    size_t maxCellBytes = 0;
};

// The titles and cells held by a file's bytes, or, in Polish, why they are refused: no
// non-blank line, a header refused, or cells that would need more than the limit. Malformed
// text is never an error. The cells stay in `bytes`, where quoted fields are unescaped in
// place: pass it with std::move to spare a copy. Throws nothing but std::bad_alloc.
Outcome<IndexTable> decodeIndex(QByteArray bytes, const DecodeLimits &limits = {});

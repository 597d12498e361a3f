#pragma once

#include "model/CellTable.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <limits>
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

// What a file may make the reader take before it is refused, checked before anything large
// is allocated.
struct DecodeLimits {
    // Header fields kept; a header with more is refused before the data lines are read.
    qsizetype maxColumns = std::numeric_limits<int>::max();
    // Told the header's fields before any data line is read: false refuses the file there.
    std::function<bool(const QList<QByteArray> &titles)> acceptHeader;
    // The most the cells' index may take; 0: a quarter of the machine's memory.
    size_t maxCellBytes = 0;
};

struct DecodedIndex {
    enum class Outcome {
        Read,
        Blank,         // no non-blank line
        HeaderRefused, // too many header fields, or acceptHeader said no
        TooLarge,      // the cells would need more than maxCellBytes
    };
    Outcome outcome = Outcome::Blank;
    IndexTable table;           // when refused: the titles kept, no cells
    qsizetype headerFields = 0; // all of the header's fields, also those not kept
    size_t cellBytesLimit = 0;  // the limit that was applied
};

// The titles and cells held by a file's bytes. Malformed text is never an error. The cells
// stay in `bytes`, where quoted fields are unescaped in place: pass it with std::move to
// spare a copy. Throws nothing but std::bad_alloc.
DecodedIndex decodeIndex(QByteArray bytes, const DecodeLimits &limits);
// The same without a header check; nullopt when the bytes hold no non-blank line or the
// cells would need more than a quarter of the machine's memory.
std::optional<IndexTable> decodeIndex(QByteArray bytes);

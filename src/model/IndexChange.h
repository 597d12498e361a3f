#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

class CellTable;

// One change of an open index, as its document reports it before and after making it. Rows
// and columns are counted from 0 over the data rows and the table's columns.
struct IndexChange {
    enum class Type {
        Cell,            // row, column, tag, before, after
        RowsInserted,    // row, count: empty rows at row; removal: rows it puts back
        RowsRemoved,     // row, count, removal; removedRows: their cells as they were
        ContentReplaced, // previous: the whole content as it was
        ColumnsInserted, // column, count: empty columns at column
        ColumnsRemoved,  // column, count
        ColumnMoved,     // column (from), to
        Block,           // row, column: top left; blockBefore, blockAfter: its cells
    };
    Type type;
    int row = -1;
    int column = -1;
    int count = 0;
    int to = -1;
    int tag = 0; // catalogue number of a changed cell's column
    // A removal's own number, never 0. Rows inserted to put removed ones back (an undo, a
    // redo) carry the number of that removal, so that what follows rows can give them back
    // what they had; 0 for new rows.
    uint64_t removal = 0;
    QByteArray before{};
    QByteArrayView after{};
    // Valid only while the report is being handled, and only once the change is made.
    const CellTable *removedRows = nullptr;
    const CellTable *previous = nullptr;
    // A block's cells as they were and as they are, both of its size; valid in both reports.
    const CellTable *blockBefore = nullptr;
    const CellTable *blockAfter = nullptr;

    // The index's content changed, not only the shape of its table.
    bool changesContent() const
    {
        return type == Type::Cell || type == Type::RowsInserted || type == Type::RowsRemoved ||
               type == Type::ContentReplaced || type == Type::Block;
    }
};

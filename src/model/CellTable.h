#pragma once

#include "model/PageArray.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

// The data rows of an index as bytes, exactly as read or typed: rows × columns of cells.
// Eight bytes per cell plus the text itself: the cells of a file that was read point into
// the file's own buffer, texts set later go to a growing arena of their own. Neither outlives
// its last cell, and the arena is compacted once most of it holds texts no cell refers to.
class CellTable {
public:
    // Where a cell's text stands: offset into the base buffer, or into the arena of set
    // texts when kArenaBit is set in the offset. All zero is the empty cell.
    struct Cell {
        uint32_t offset = 0;
        uint32_t length = 0;
    };
    static constexpr uint32_t kArenaBit = 0x80000000u;
    // The largest base buffer the offsets can address.
    static constexpr qsizetype kMaxBaseSize = qsizetype(kArenaBit) - 1;
    // Every cell's text is followed by at least this many readable bytes (of any value), so
    // that scanners may read whole 16-byte blocks.
    static constexpr qsizetype kTextSlack = 16;

    explicit CellTable(int columns = 0);

    // A table over a reader's buffer: cells row-major, `columns` per row, offsets into base.
    // A base without kTextSlack bytes of spare capacity is copied.
    static CellTable adopt(QByteArray base, int columns, PageArray<Cell> cells);

    int rowCount() const
    {
        return m_columns == 0 ? m_rows : int(m_cells.size() / size_t(m_columns));
    }
    int columnCount() const { return m_columns; }

    QByteArrayView cell(int row, int column) const
    {
        const Cell &c = at(row, column);
        if (c.length == 0)
            return {};
        const char *texts = (c.offset & kArenaBit) ? m_arena.constData() : m_base.constData();
        return QByteArrayView(texts + (c.offset & ~kArenaBit), qsizetype(c.length));
    }
    void setCell(int row, int column, QByteArrayView text);
    // The cells of rows × columns from (row, column), as a table of their own.
    CellTable copyBlock(int row, int column, int rows, int columns) const;
    // Every cell of `block` (another table) set at (row, column) onward, as setCell would.
    void setBlock(int row, int column, const CellTable &block);
    bool rowIsEmpty(int row) const;

    void insertRows(int at, int count);
    void removeRows(int at, int count);
    void insertColumns(int at, int count);
    void removeColumns(int at, int count);
    // The column at `from` ends at `to`; the columns between shift toward the gap.
    void moveColumn(int from, int to);
    // No rows, `columns` columns.
    void clear(int columns);

    // Bytes held for the cells: the cell index, the base buffer and the arena.
    size_t memoryBytes() const;

private:
    Cell &at(int row, int column)
    {
        return m_cells[size_t(row) * size_t(m_columns) + size_t(column)];
    }
    const Cell &at(int row, int column) const
    {
        return m_cells[size_t(row) * size_t(m_columns) + size_t(column)];
    }
    // Rebuilds the index with `columns` columns; `source` gives the old column for each new
    // one, or -1 for an empty new column.
    template <typename Source> void reshape(int columns, Source source);
    // A cell's text is gone from the table.
    void forget(const Cell &cell);
    // Room in the arena for `bytes` more, with the slack after them.
    void reserveArena(qsizetype bytes);
    size_t countBaseCells() const;
    // Gives back the base buffer and the arena when no cell refers to them, and compacts an
    // arena that is mostly dead.
    void releaseUnused();
    void compactArena();

    int m_columns = 0;
    int m_rows = 0; // only used while there are no columns
    PageArray<Cell> m_cells;
    QByteArray m_base;
    QByteArray m_arena;
    // Non-empty cells whose text is in the base; counted only once a base text goes, so
    // that reading a file pays nothing for it.
    static constexpr size_t kUncounted = SIZE_MAX;
    size_t m_baseCells = 0;
    size_t m_arenaLive = 0; // bytes of the arena that cells refer to
};

// The same cells, byte for byte, in tables of the same size.
bool sameCells(const CellTable &a, const CellTable &b);

/*
 * Edits the table by rewriting small cell records while the text bytes mostly stay where they are.
 * A new text is appended to the arena and the old bytes are left dead; m_arenaLive and m_baseCells
 * track what cells still use. setCell, setBlock, removeRows and reshape update these counters and
 * end in releaseUnused, which frees or compacts buffers, so a view from cell() may dangle after
 * them. setCell, setBlock and copyBlock call reserveArena before appending, which keeps offsets
 * below kArenaBit and the slack in place.
 */
#include "model/CellTable.h"

#include <algorithm>
#include <stdexcept>

CellTable::CellTable(int columns) : m_columns(columns)
{
}

CellTable CellTable::adopt(QByteArray base, int columns, PageArray<Cell> cells)
{
    if (base.size() > kMaxBaseSize)
        throw std::length_error("CellTable base buffer too large");
    if (base.capacity() - base.size() < kTextSlack)
        base.reserve(base.size() + kTextSlack);
    CellTable table(columns);
    // Without columns no cell can refer to the base, so the buffer is dropped and m_baseCells
    // stays 0.
    if (columns > 0) {
        table.m_base = std::move(base);
        table.m_cells = std::move(cells);
        table.m_baseCells = kUncounted;
    }
    return table;
}

void CellTable::setCell(int row, int column, QByteArrayView text)
{
    Cell &c = at(row, column);
    const Cell old = c;
    if (text.isEmpty()) {
        c = {};
    } else {
        // Another cell's text lies in the arena that reserving may replace.
        const bool fromArena = text.data() >= m_arena.constData() &&
                               text.data() < m_arena.constData() + m_arena.size();
        const QByteArray copied = fromArena ? text.toByteArray() : QByteArray();
        // May throw, so it runs before the cell or a counter is touched: a full arena leaves the
        // table as it was.
        reserveArena(text.size());
        c.offset = uint32_t(m_arena.size()) | kArenaBit;
        c.length = uint32_t(text.size());
        m_arena.append(fromArena ? QByteArrayView(copied) : text);
        m_arenaLive += c.length;
    }
    // Only now: `text` may lie in the buffer that the old text frees.
    forget(old);
    releaseUnused();
}

void CellTable::reserveArena(qsizetype bytes)
{
    // Offsets have 31 bits, the top one being kArenaBit. Throws before anything changes.
    if (size_t(m_arena.size()) + size_t(bytes) >= kArenaBit)
        throw std::length_error("CellTable arena full");
    const qsizetype needed = m_arena.size() + bytes + kTextSlack;
    // A shared arena is copied here too; otherwise the next append would detach it with a capacity
    // chosen by QByteArray, perhaps without the slack. Doubling keeps repeated small appends
    // cheap: 100 bytes held and 10 wanted need 126, but 200 are reserved.
    if (m_arena.capacity() < needed || !m_arena.isDetached()) {
        QByteArray grown;
        grown.reserve(std::max(needed, 2 * m_arena.size()));
        grown.append(m_arena);
        m_arena = std::move(grown);
    }
}

CellTable CellTable::copyBlock(int row, int column, int rows, int columns) const
{
    CellTable block(columns);
    block.insertRows(0, rows);
    qsizetype bytes = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            bytes += at(row + r, column + c).length;
    if (bytes == 0)
        return block;
    // Room for the whole sum at once, so the appends below never reallocate. All texts land in the
    // arena, so the block's m_baseCells rightly stays 0.
    block.reserveArena(bytes);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (const QByteArrayView text = cell(row + r, column + c); !text.isEmpty()) {
                block.at(r, c) = {uint32_t(block.m_arena.size()) | kArenaBit,
                                  uint32_t(text.size())};
                block.m_arena.append(text);
            }
    block.m_arenaLive = size_t(bytes);
    return block;
}

void CellTable::setBlock(int row, int column, const CellTable &block)
{
    Q_ASSERT(&block != this); // its texts would lie in the arena being filled
    qsizetype bytes = 0;
    for (int r = 0; r < block.rowCount(); ++r)
        for (int c = 0; c < block.columnCount(); ++c)
            bytes += block.at(r, c).length;
    // An upper bound, since texts that turn out equal are not appended. Reserving for the whole
    // block first means a throw leaves no half-set block.
    reserveArena(bytes);
    for (int r = 0; r < block.rowCount(); ++r)
        for (int c = 0; c < block.columnCount(); ++c) {
            const QByteArrayView text = block.cell(r, c);
            Cell &kept = at(row + r, column + c);
            // Skipping equal texts avoids needless dead bytes in the arena.
            if (text == cell(row + r, column + c))
                continue;
            const Cell old = kept;
            kept = {};
            if (!text.isEmpty()) {
                kept = {uint32_t(m_arena.size()) | kArenaBit, uint32_t(text.size())};
                m_arena.append(text);
                m_arenaLive += kept.length;
            }
            forget(old);
        }
    // Must wait until the loop is done: releasing or compacting the arena midway would give up the
    // room reserved for the remaining texts.
    releaseUnused();
}

// Call only after the record in m_cells has been overwritten. With three base cells still
// uncounted, replacing one makes the walk find 2, which is already right; the next one is simply
// decremented to 1.
void CellTable::forget(const Cell &cell)
{
    if (cell.length == 0)
        return;
    if (cell.offset & kArenaBit)
        m_arenaLive -= cell.length;
    else if (m_baseCells == kUncounted)
        m_baseCells = countBaseCells(); // the cell is already gone from the index
    else
        --m_baseCells;
}

size_t CellTable::countBaseCells() const
{
    size_t count = 0;
    for (size_t i = 0, size = m_cells.size(); i < size; ++i)
        count += m_cells[i].length != 0 && !(m_cells[i].offset & kArenaBit);
    return count;
}

void CellTable::releaseUnused()
{
    // kUncounted is not 0, so a base whose cells were never counted is kept.
    if (m_baseCells == 0)
        m_base = {};
    if (m_arenaLive == 0) {
        m_arena = {};
        return;
    }
    // Dead bytes up to the live ones, and up to one per cell: a compaction walks every cell,
    // so it waits until as many bytes have been freed.
    constexpr size_t kLeastDead = 64 * 1024;
    const size_t dead = size_t(m_arena.size()) - m_arenaLive;
    // With 5000 cells and 1000 live bytes, compaction starts above 70536 dead bytes; with 200000
    // live bytes, only above 200000.
    if (dead > m_arenaLive && dead > m_cells.size() + kLeastDead)
        compactArena();
}

void CellTable::compactArena()
{
    QByteArray arena;
    arena.reserve(qsizetype(m_arenaLive) + kTextSlack);
    for (size_t i = 0, size = m_cells.size(); i < size; ++i) {
        Cell &c = m_cells[i];
        if (c.length == 0 || !(c.offset & kArenaBit))
            continue;
        const qsizetype offset = arena.size();
        // The old offset is read from the record before the next line replaces it; m_arena stays
        // intact until every live text has been copied.
        arena.append(m_arena.constData() + (c.offset & ~kArenaBit), qsizetype(c.length));
        c.offset = uint32_t(offset) | kArenaBit;
    }
    m_arena = std::move(arena);
}

bool CellTable::rowIsEmpty(int row) const
{
    for (int column = 0; column < m_columns; ++column)
        if (at(row, column).length != 0)
            return false;
    return true;
}

void CellTable::insertRows(int at, int count)
{
    // With no columns there are no records to count rows by, so m_rows carries the number.
    if (m_columns == 0)
        m_rows += count;
    else
        m_cells.insert(size_t(at) * size_t(m_columns), size_t(count) * size_t(m_columns));
}

void CellTable::removeRows(int at, int count)
{
    if (m_columns == 0) {
        m_rows -= count;
        return;
    }
    const size_t first = size_t(at) * size_t(m_columns);
    const size_t cells = size_t(count) * size_t(m_columns);
    // Tallied before the erase, while the records can still be read.
    size_t baseCells = 0;
    for (size_t i = first; i < first + cells; ++i) {
        const Cell &c = m_cells[i];
        if (c.offset & kArenaBit)
            m_arenaLive -= c.length;
        else
            baseCells += c.length != 0;
    }
    m_cells.erase(first, cells);
    // An uncounted base may stay so, as a later count sees only the remaining cells. An emptied
    // table is known to have none, and 0 lets the base go.
    if (m_baseCells != kUncounted)
        m_baseCells -= baseCells;
    else if (m_cells.size() == 0)
        m_baseCells = 0;
    releaseUnused();
}

template <typename Source> void CellTable::reshape(int columns, Source source)
{
    // Read before m_columns changes, because rowCount divides by it. Storing it in m_rows below
    // keeps the rows when the last column goes.
    const int rows = rowCount();
    PageArray<Cell> cells;
    Cell *out = cells.appendUninitialized(size_t(rows) * size_t(columns));
    size_t baseCells = 0;
    size_t arenaLive = 0;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const int old = source(column);
            const Cell c = old < 0 ? Cell{} : this->at(row, old);
            if (c.offset & kArenaBit)
                arenaLive += c.length;
            else
                baseCells += c.length != 0;
            *out++ = c;
        }
    m_cells = std::move(cells);
    m_columns = columns;
    m_rows = rows;
    // Both counters are exact after the walk, even if the base was uncounted before.
    m_baseCells = baseCells;
    m_arenaLive = arenaLive;
    releaseUnused();
}

void CellTable::insertColumns(int at, int count)
{
    // Inserting 2 columns at 1 maps new columns 0, 1, 2, 3 to old 0, -1, -1, 1.
    reshape(m_columns + count, [&](int column) {
        return column < at ? column : column < at + count ? -1 : column - count;
    });
}

void CellTable::removeColumns(int at, int count)
{
    reshape(m_columns - count, [&](int column) { return column < at ? column : column + count; });
}

void CellTable::moveColumn(int from, int to)
{
    if (from == to)
        return;
    // Only records move, so texts and counters stay valid. Moving 1 to 3 turns a b c d into a c d
    // b. The pointers require a row's records to be adjacent in memory.
    for (int row = 0, rows = rowCount(); row < rows; ++row) {
        Cell *first = &at(row, 0);
        if (from < to)
            std::rotate(first + from, first + from + 1, first + to + 1);
        else
            std::rotate(first + to, first + from, first + from + 1);
    }
}

void CellTable::clear(int columns)
{
    m_cells = {};
    m_base = {};
    m_arena = {};
    m_columns = columns;
    m_rows = 0;
    m_baseCells = 0;
    m_arenaLive = 0;
}

size_t CellTable::memoryBytes() const
{
    // Counts capacities, so spare room and dead arena bytes are included.
    return m_cells.bytesHeld() + size_t(m_base.capacity()) + size_t(m_arena.capacity());
}

bool sameCells(const CellTable &a, const CellTable &b)
{
    // Equal sizes are also what keeps the indexes below valid for b.
    if (a.rowCount() != b.rowCount() || a.columnCount() != b.columnCount())
        return false;
    for (int row = 0; row < a.rowCount(); ++row)
        for (int column = 0; column < a.columnCount(); ++column)
            if (a.cell(row, column) != b.cell(row, column))
                return false;
    return true;
}

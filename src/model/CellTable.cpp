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
    table.m_base = std::move(base);
    if (columns > 0)
        table.m_cells = std::move(cells);
    return table;
}

void CellTable::setCell(int row, int column, QByteArrayView text)
{
    Cell &c = at(row, column);
    if (text.isEmpty()) {
        c = {};
        return;
    }
    if (size_t(m_arena.size()) + size_t(text.size()) >= kArenaBit)
        throw std::length_error("CellTable arena full");
    c.offset = uint32_t(m_arena.size()) | kArenaBit;
    c.length = uint32_t(text.size());
    const qsizetype needed = m_arena.size() + text.size() + kTextSlack;
    if (m_arena.capacity() < needed || !m_arena.isDetached()) {
        // A fresh arena with room to spare; `text` may lie in the old one.
        QByteArray grown;
        grown.reserve(std::max(needed, 2 * m_arena.size()));
        grown.append(m_arena).append(text);
        m_arena = std::move(grown);
    } else {
        m_arena.append(text);
    }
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
    if (m_columns == 0)
        m_rows += count;
    else
        m_cells.insert(size_t(at) * size_t(m_columns), size_t(count) * size_t(m_columns));
}

void CellTable::removeRows(int at, int count)
{
    if (m_columns == 0)
        m_rows -= count;
    else
        m_cells.erase(size_t(at) * size_t(m_columns), size_t(count) * size_t(m_columns));
}

template <typename Source> void CellTable::reshape(int columns, Source source)
{
    const int rows = rowCount();
    PageArray<Cell> cells;
    Cell *out = cells.appendUninitialized(size_t(rows) * size_t(columns));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const int old = source(column);
            *out++ = old < 0 ? Cell{} : this->at(row, old);
        }
    m_cells = std::move(cells);
    m_columns = columns;
    m_rows = rows;
}

void CellTable::insertColumns(int at, int count)
{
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
}

size_t CellTable::memoryBytes() const
{
    return m_cells.bytesHeld() + size_t(m_base.capacity()) + size_t(m_arena.capacity());
}

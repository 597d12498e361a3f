#include "model/CellTable.h"

#include <algorithm>
#include <stdexcept>

CellTable::CellTable(int columns) : m_columns(columns) {}

CellTable CellTable::adopt(QByteArray base, int columns, std::vector<Cell> cells)
{
    CellTable table(columns);
    table.m_base = std::move(base);
    table.m_cells = std::move(cells);
    if (columns == 0)
        table.m_cells.clear();
    return table;
}

QByteArrayView CellTable::cell(int row, int column) const
{
    const Cell &c = at(row, column);
    if (c.length == 0)
        return {};
    if (c.offset & kArenaBit)
        return QByteArrayView(m_arena.data() + (c.offset & ~kArenaBit), qsizetype(c.length));
    return QByteArrayView(m_base.constData() + c.offset, qsizetype(c.length));
}

void CellTable::setCell(int row, int column, QByteArrayView text)
{
    Cell &c = at(row, column);
    if (text.isEmpty()) {
        c = {};
        return;
    }
    if (m_arena.size() + size_t(text.size()) >= kArenaBit)
        throw std::length_error("CellTable arena full");
    c.offset = uint32_t(m_arena.size()) | kArenaBit;
    c.length = uint32_t(text.size());
    m_arena.append(text.data(), size_t(text.size()));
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
    if (m_columns == 0) {
        m_rows += count;
        return;
    }
    m_cells.insert(m_cells.begin() + ptrdiff_t(at) * m_columns, size_t(count) * size_t(m_columns),
                   Cell{});
}

void CellTable::removeRows(int at, int count)
{
    if (m_columns == 0) {
        m_rows -= count;
        return;
    }
    const auto first = m_cells.begin() + ptrdiff_t(at) * m_columns;
    m_cells.erase(first, first + ptrdiff_t(count) * m_columns);
}

void CellTable::insertColumns(int at, int count)
{
    const int rows = rowCount();
    const int newColumns = m_columns + count;
    std::vector<Cell> cells(size_t(rows) * size_t(newColumns));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < m_columns; ++column)
            cells[size_t(row) * newColumns + size_t(column < at ? column : column + count)] =
                this->at(row, column);
    m_cells = std::move(cells);
    m_columns = newColumns;
    m_rows = rows;
}

void CellTable::removeColumns(int at, int count)
{
    const int rows = rowCount();
    const int newColumns = m_columns - count;
    std::vector<Cell> cells(size_t(rows) * size_t(newColumns));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < newColumns; ++column)
            cells[size_t(row) * newColumns + size_t(column)] =
                this->at(row, column < at ? column : column + count);
    m_cells = std::move(cells);
    m_columns = newColumns;
    m_rows = rows;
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
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_base.clear();
    m_arena.clear();
    m_arena.shrink_to_fit();
    m_columns = columns;
    m_rows = 0;
}

size_t CellTable::memoryBytes() const
{
    return m_cells.capacity() * sizeof(Cell) + size_t(m_base.capacity()) + m_arena.capacity();
}

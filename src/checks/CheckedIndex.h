#pragma once

#include "model/CellTable.h"
#include "model/IndexKind.h"

#include <QByteArrayView>

#include <vector>

// An index as the checks read it: its kind, its cells, and which table column holds each
// catalogue column. tags[c] is the catalogue number of table column c.
class CheckedIndex {
public:
    CheckedIndex(IndexKind kind, const CellTable &cells, const std::vector<int> &tags);

    IndexKind kind() const { return m_kind; }
    const CellTable &cells() const { return m_cells; }
    const std::vector<int> &tags() const { return m_tags; }
    int rowCount() const { return m_cells.rowCount(); }
    // The table column of a catalogue column, or -1 when the table has none.
    int columnOf(int tag) const
    {
        return tag > 0 && size_t(tag) < m_columnOfTag.size() ? m_columnOfTag[size_t(tag)] : -1;
    }
    // The cell of a catalogue column; empty when the table has no such column.
    QByteArrayView cell(int row, int tag) const
    {
        const int column = columnOf(tag);
        return column < 0 ? QByteArrayView() : m_cells.cell(row, column);
    }

private:
    IndexKind m_kind;
    const CellTable &m_cells;
    const std::vector<int> &m_tags;
    std::vector<int> m_columnOfTag;
};

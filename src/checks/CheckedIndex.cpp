/*
 * Inverts the tag list into a table from tag to column, which columnOf() and cell() then index
 * directly.
 */
#include "checks/CheckedIndex.h"

#include <algorithm>

CheckedIndex::CheckedIndex(IndexKind kind, const CellTable &cells, const std::vector<int> &tags)
    : m_kind(kind), m_cells(cells), m_tags(tags)
{
    const int columns = std::min<int>(int(tags.size()), cells.columnCount());
    for (int column = columns - 1; column >= 0; --column) {
        const int tag = tags[size_t(column)];
        if (tag <= 0)
            continue;
        // Tags no column carries stay -1: tags {3, 0, 3} give {-1, -1, -1, 0}.
        if (size_t(tag) >= m_columnOfTag.size())
            m_columnOfTag.resize(size_t(tag) + 1, -1);
        // Walking backwards leaves the first column carrying the tag.
        m_columnOfTag[size_t(tag)] = column;
    }
}

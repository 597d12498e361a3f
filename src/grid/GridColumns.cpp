/*
 * Forwards each step of an arranging pass straight to the grid or to the caller's functions and
 * caches nothing, so after a move an index means the column now standing there.
 */
#include "grid/GridColumns.h"

#include "grid/IndexGrid.h"

GridColumns::GridColumns(IndexGrid &grid, std::function<int(int column)> wantedPlace,
                         std::function<void(int column)> visit)
    : m_grid(grid), m_wantedPlace(std::move(wantedPlace)), m_visit(std::move(visit))
{
}

int GridColumns::count() const
{
    return m_grid.ColCount();
}

int GridColumns::wantedPlace(int index) const
{
    return m_wantedPlace(index);
}

void GridColumns::visit(int index)
{
    m_visit(index);
}

void GridColumns::move(int from, int to)
{
    m_grid.moveColumn(from, to);
}

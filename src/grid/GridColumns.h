#pragma once

#include "model/ColumnOrder.h"

#include <functional>

class IndexGrid;

// The index grid's columns as a sequence for ColumnOrder::arrange. The caller says which
// place each column wants (by its index when the pass starts) and what to do to a column as
// the pass reaches it: positions and visibility for the user's order, catalogue numbers and
// keys for a file's.
class GridColumns : public ColumnSequence {
public:
    GridColumns(IndexGrid &grid, std::function<int(int column)> wantedPlace,
                std::function<void(int column)> visit);

    int count() const override;
    int wantedPlace(int index) const override;
    void visit(int index) override;
    void move(int from, int to) override;

private:
    IndexGrid &m_grid;
    std::function<int(int)> m_wantedPlace;
    std::function<void(int)> m_visit;
};

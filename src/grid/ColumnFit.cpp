#include "grid/ColumnFit.h"

#include "grid/IndexGrid.h"
#include "model/SettingsStore.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Room beside a text: the header's margins on both sides and its sort of breathing space.
int headingWidth(const IndexGrid &grid, int c)
{
    const QHeaderView &header = *grid.horizontalHeader();
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    return header.fontMetrics().horizontalAdvance(grid.columnTitle(c)) + 2 * margin + 6;
}

int cellWidth(const IndexGrid &grid, int c, int row)
{
    return grid.fontMetrics().horizontalAdvance(QString::fromUtf8(grid.cell(c, row))) + 10;
}

// Widths on screen into the grid's own units.
void setShownWidth(IndexGrid &grid, int c, int shown)
{
    grid.setColumnOwnWidth(c, int(std::ceil(shown / grid.widthScale())));
}

} // namespace

void FitColumnsToShownCells(IndexGrid &grid)
{
    const int firstRow = std::max(1, grid.rowAt(0));
    int lastRow = grid.rowAt(grid.viewport()->height() - 1);
    if (lastRow < 0)
        lastRow = grid.RowCount() - 1;
    for (int c = 0; c < grid.ColCount(); ++c) {
        if (!grid.isColumnVisible(c))
            continue;
        int widest = headingWidth(grid, c);
        for (int row = firstRow; row <= lastRow; ++row)
            widest = std::max(widest, cellWidth(grid, c, row));
        setShownWidth(grid, c, widest);
    }
}

void FitColumnsToWidth(IndexGrid &grid, int available)
{
    std::vector<int> columns;
    std::vector<double> wanted;
    for (int c = 0; c < grid.ColCount(); ++c) {
        if (!grid.isColumnVisible(c))
            continue;
        columns.push_back(c);
        wanted.push_back(
            std::max(double(headingWidth(grid, c)), grid.columnOwnWidth(c) * grid.widthScale()));
    }
    double total = 0;
    for (double width : wanted)
        total += width;
    if (columns.empty() || total <= 0)
        return;
    // Wider all together, in proportion; never narrower than a heading and a usual entry,
    // which a narrow window then scrolls to.
    if (total < available) {
        const double factor = available / total;
        for (double &width : wanted)
            width = std::floor(width * factor);
    }
    for (size_t i = 0; i < columns.size(); ++i)
        setShownWidth(grid, columns[i], int(wanted[i]));
}

void FitColumnsForNewcomer(IndexGrid &grid, IndexKind kind)
{
    if (hasStoredColumnWidths(kind))
        return;
    // The grid may not be laid out yet when the first index is shown; its place is as wide as
    // its parent.
    const QWidget &room = grid.parentWidget() ? *grid.parentWidget() : grid;
    FitColumnsToWidth(grid, room.width() - 2 * grid.frameWidth() -
                                grid.verticalScrollBar()->sizeHint().width());
}

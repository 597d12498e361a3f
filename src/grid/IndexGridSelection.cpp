// The rectangular selection: Shift with the arrows, Shift+click and dragging extend it from
// the cell where it began to the current cell, which moves.
#include "grid/IndexGrid.h"

#include "grid/IndexGridModel.h"

#include <QItemSelectionModel>

// The smallest rectangle around the current cell and the selected ranges, in model rows with
// inclusive edges. Without a current cell the Area comes back as constructed.
IndexGrid::Area IndexGrid::selectedArea() const
{
    Area area;
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return area;
    // Starting from the current cell gives a one-cell area when nothing is selected.
    area = {current.row(), current.column(), current.row(), current.column()};
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        area.top = std::min(area.top, range.top());
        area.left = std::min(area.left, range.left());
        area.bottom = std::max(area.bottom, range.bottom());
        area.right = std::max(area.right, range.right());
    }
    return area;
}

void IndexGrid::selectArea(const Area &area)
{
    const int rows = m_model->rowCount();
    // An area reaching outside the table is ignored whole, not clipped, and the old selection
    // stays.
    if (area.isEmpty() || area.top < 0 || area.left < 0 || area.bottom >= rows ||
        area.right >= ColCount())
        return;
    selectionModel()->select(QItemSelection(m_model->index(area.top, area.left),
                                            m_model->index(area.bottom, area.right)),
                             QItemSelectionModel::ClearAndSelect);
    viewport()->update();
}

// With a current cell, an arrow counts as used even when the extension is refused, so
// handleMoveKey() does not go on to make a plain move.
bool IndexGrid::extendSelectionByKey(int key)
{
    const int col = currentColumn();
    const int row = currentRow();
    if (col < 0)
        return false;
    switch (key) {
    case Qt::Key_Up:
        extendSelectionTo(col, row - 1);
        return true;
    case Qt::Key_Down:
        extendSelectionTo(col, row + 1);
        return true;
    case Qt::Key_Left:
        extendSelectionTo(previousVisibleColumn(col), row);
        return true;
    case Qt::Key_Right:
        extendSelectionTo(nextVisibleColumn(col), row);
        return true;
    default:
        return false;
    }
}

// The current cell goes to (col, grid row); the selection spans from the corner opposite the
// current cell, where it began, to there.
void IndexGrid::extendSelectionTo(int col, int row)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !isColumnVisible(col) || row < 1 || row >= RowCount() ||
        (m_moveGuard && !m_moveGuard(col, row)))
        return;
    const Area area = selectedArea();
    // With rows 2 to 5 selected and the current cell in row 5, the anchor is row 2; going to row 1
    // then selects rows 1 to 2. For a single cell both edges are the same, so the anchor is that
    // cell.
    const int anchorRow = current.row() == area.top ? area.bottom : area.top;
    const int anchorColumn = current.column() == area.left ? area.right : area.left;
    const QModelIndex target = m_model->index(row - 1, col);
    if (target == current)
        return;
    closeEditor(true);
    // NoUpdate moves the current cell alone; selectArea() then replaces the selection with the new
    // rectangle.
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    selectArea({std::min(anchorRow, target.row()), std::min(anchorColumn, target.column()),
                std::max(anchorRow, target.row()), std::max(anchorColumn, target.column())});
    scrollTo(target);
}

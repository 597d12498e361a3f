// Moving the current cell: keyboard, mouse and program moves, and the grid's own appending.
#include "grid/IndexGrid.h"

#include "grid/IndexGridModel.h"
#include "model/IndexDocument.h"

#include <QHeaderView>
#include <QKeyEvent>

int IndexGrid::firstVisibleColumn() const
{
    return nextVisibleColumn(-1);
}

int IndexGrid::lastVisibleColumn() const
{
    return previousVisibleColumn(ColCount());
}

int IndexGrid::nextVisibleColumn(int c) const
{
    for (int next = c + 1; next < ColCount(); ++next)
        if (isColumnVisible(next))
            return next;
    return -1;
}

int IndexGrid::previousVisibleColumn(int c) const
{
    for (int previous = c - 1; previous >= 0; --previous)
        if (isColumnVisible(previous))
            return previous;
    return -1;
}

bool IndexGrid::isStop(int c) const
{
    if (!isColumnVisible(c))
        return false;
    if (isColumnTabStop(c))
        return true;
    for (int other = 0; other < ColCount(); ++other)
        if (isColumnVisible(other) && isColumnTabStop(other))
            return false;
    return true;
}

int IndexGrid::firstStopColumn() const
{
    return nextStopColumn(-1);
}

int IndexGrid::nextStopColumn(int c) const
{
    for (int next = c + 1; next < ColCount(); ++next)
        if (isStop(next))
            return next;
    return -1;
}

int IndexGrid::previousStopColumn(int c) const
{
    for (int previous = c - 1; previous >= 0; --previous)
        if (isStop(previous))
            return previous;
    return -1;
}

bool IndexGrid::rowHoldsText(int row) const
{
    return !cells().rowIsEmpty(row - 1);
}

bool IndexGrid::mayMoveTo(int col, int row) const
{
    return isColumnVisible(col) && (!m_moveGuard || m_moveGuard(col, row));
}

bool IndexGrid::tryMove(int col, int row, By by)
{
    if (!hasColumn(col) || row < 1 || row >= RowCount())
        return false;
    if (m_model->index(row - 1, col) == currentIndex())
        return true;
    if (!mayMoveTo(col, row))
        return false;
    moveTo(col, row, by);
    return true;
}

// A move already allowed.
void IndexGrid::moveTo(int col, int row, By by)
{
    closeEditor(true);
    const int fromColumn = currentColumn();
    const int from = currentRow();
    const bool leaveAppendedUpward = by == By::Keyboard && from == m_appendedRow && row < from;
    selectionModel()->setCurrentIndex(m_model->index(row - 1, col),
                                      QItemSelectionModel::ClearAndSelect);
    if (leaveAppendedUpward) {
        m_appendedRow = -1;
        document().removeRows(from - 1, 1);
    } else if (row != m_appendedRow) {
        m_appendedRow = -1;
    }
    if (by != By::Program)
        emit cellReached(col, row, fromColumn);
}

void IndexGrid::appendRowByGrid()
{
    const int row = RowCount();
    const std::optional<UndoHistory::Step> step = stepOfHistory(); // the row with its filling
    document().insertRows(row - 1, 1);
    emit colRowInserted(false, row);
    m_appendedRow = row; // after its filling, which leaves it untouched
}

// Asked before the row is appended: a move refused (the scan moved by Alt+Down) leaves no
// row behind.
void IndexGrid::appendRowAndMove(int col)
{
    const int row = RowCount();
    if (!mayMoveTo(col, row))
        return;
    appendRowByGrid();
    moveTo(col, row, By::Keyboard);
}

// Enter and Tab: to the next column Tab stops in, from the last one to the first of the next
// row, where a row appended from the last one begins too.
void IndexGrid::stepForward(bool mayAppend)
{
    const int col = currentColumn();
    const int row = currentRow();
    if (col < 0)
        return;
    if (const int next = nextStopColumn(col); next >= 0)
        tryMove(next, row, By::Keyboard);
    else if (row < RowCount() - 1)
        tryMove(firstStopColumn(), row + 1, By::Keyboard);
    else if (mayAppend && rowHoldsText(row))
        appendRowAndMove(firstStopColumn());
}

void IndexGrid::stepBack()
{
    const int col = currentColumn();
    const int row = currentRow();
    if (col < 0)
        return;
    if (const int previous = previousStopColumn(col); previous >= 0)
        tryMove(previous, row, By::Keyboard);
    else if (row > 1)
        tryMove(previousStopColumn(ColCount()), row - 1, By::Keyboard);
}

void IndexGrid::startNextRow()
{
    const int row = currentRow();
    if (currentColumn() < 0)
        return;
    if (row == RowCount() - 1) {
        if (!rowHoldsText(row))
            return;
        appendRowByGrid();
    }
    tryMove(firstStopColumn(), row + 1, By::Keyboard);
}

void IndexGrid::moveUp()
{
    if (currentColumn() >= 0 && currentRow() > 1)
        tryMove(currentColumn(), currentRow() - 1, By::Keyboard);
}

void IndexGrid::moveDown()
{
    const int col = currentColumn();
    const int row = currentRow();
    if (col < 0)
        return;
    if (row < RowCount() - 1)
        tryMove(col, row + 1, By::Keyboard);
    else if (rowHoldsText(row))
        appendRowAndMove(col);
}

// The keys that move the current cell. From the editor only Enter, Tab, Up, Down and
// Left/Right (when the editor hands them over) arrive here.
bool IndexGrid::handleMoveKey(const QKeyEvent *event, bool fromEditor)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int col = currentColumn();
    const int row = currentRow();
    const int pageRows = std::max(1, viewport()->height() / verticalHeader()->defaultSectionSize());
    // Shift alone selects; with Ctrl or Alt the arrow keeps its move, as it always had.
    const bool selecting =
        (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
        Qt::ShiftModifier;
    if (selecting && !fromEditor && extendSelectionByKey(event->key()))
        return true;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        closeEditor(true);
        shift ? stepBack() : stepForward(false);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        closeEditor(true);
        // Shift+Tab comes as Backtab from most systems, as Tab with Shift from some.
        if (event->key() == Qt::Key_Backtab || shift)
            stepBack();
        else
            stepForward(true);
        return true;
    case Qt::Key_Up:
        moveUp();
        return true;
    case Qt::Key_Down:
        moveDown();
        return true;
    case Qt::Key_Left:
        tryMove(previousVisibleColumn(col), row, By::Keyboard);
        return true;
    case Qt::Key_Right:
        tryMove(nextVisibleColumn(col), row, By::Keyboard);
        return true;
    default:
        break;
    }
    if (fromEditor || col < 0)
        return false;
    switch (event->key()) {
    case Qt::Key_Home: {
        // To where rows begin; from there, or with every column a stop, to the first column.
        const int stop = firstStopColumn();
        ctrl ? tryMove(col, 1, By::Keyboard)
             : tryMove(col != stop ? stop : firstVisibleColumn(), row, By::Keyboard);
        return true;
    }
    case Qt::Key_End:
        ctrl ? tryMove(col, RowCount() - 1, By::Keyboard)
             : tryMove(lastVisibleColumn(), row, By::Keyboard);
        return true;
    case Qt::Key_PageUp:
        tryMove(col, std::max(1, row - pageRows), By::Keyboard);
        return true;
    case Qt::Key_PageDown:
        tryMove(col, std::min(RowCount() - 1, row + pageRows), By::Keyboard);
        return true;
    default:
        return false;
    }
}

void IndexGrid::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    emit keyDown(event->key(), event->modifiers());
    if (handleMoveKey(event, false))
        return;
    if (event->key() == Qt::Key_F2) {
        openEditor(nullptr);
        return;
    }
    const QString typed = typedText(event);
    if (!typed.isEmpty())
        openEditor(&typed);
}

void IndexGrid::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    if (event->isAutoRepeat())
        return;
    emit keyUp(event->key(), event->modifiers());
    emit anyKeyUp(event->key(), event->modifiers());
}

bool IndexGrid::event(QEvent *event)
{
    // Tab and Shift+Tab move between cells instead of the focus between widgets.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QTableView::event(event);
}

void IndexGrid::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    if (event->modifiers() & Qt::ShiftModifier)
        extendSelectionTo(index.column(), index.row() + 1);
    else
        tryMove(index.column(), index.row() + 1, By::Mouse);
}

// Dragging with the button held selects from the pressed cell.
void IndexGrid::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const QModelIndex index = indexAt(event->position().toPoint());
    if ((event->buttons() & Qt::LeftButton) && index.isValid())
        extendSelectionTo(index.column(), index.row() + 1);
}

void IndexGrid::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void IndexGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()) == currentIndex())
        openEditor(nullptr);
}

/*
 * Carries out editing commands on the current cell or the selected area, writing through the
 * document or the grid and sharing one undo history with them. Most commands close the cell
 * editor, read the cursor or the selection, make the change and then place the cursor again.
 * Selected areas use document rows counted from 0 with both ends included, while the cursor's grid
 * row is one higher. Copying, emptying and pasting work on visible columns and leave hidden ones
 * as they are.
 */
#include "app/EditCommands.h"

#include "app/CommandGuard.h"
#include "entry/CellPaste.h"
#include "entry/NewRowFill.h"
#include "entry/TypingRules.h"
#include "grid/CellEditor.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/ClipboardText.h"
#include "model/IndexDocument.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

EditCommands::EditCommands(IndexGrid &grid, TypingRules &typing, Prompter &prompter,
                           QObject *parent)
    : QObject(parent), m_grid(grid), m_typing(typing), m_prompter(prompter),
      m_history(grid.document())
{
    // The grid is given the same history, so that undo here is not a second, separate record
    // beside the grid's own.
    grid.setUndoHistory(&m_history);
}

void EditCommands::fillMenu(QMenu &menu)
{
    // Captures the locals by reference, so it may be used only while fillMenu runs. The handler
    // connected inside copies what it needs, because it is called later.
    const auto item = [&](const QString &text, const char *name, QList<QKeySequence> keys,
                          void (EditCommands::*command)()) {
        QAction *action = menu.addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        // From the grid and its editor only, so that the other panels keep their own keys.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_grid.addAction(action);
        connect(action, &QAction::triggered, this, [this, command] {
            runGuarded(m_prompter, [this, command] { (this->*command)(); });
        });
        return action;
    };
    QAction *undo =
        item(QStringLiteral("Cofnij"), "undo", {Qt::CTRL | Qt::Key_Z}, &EditCommands::undo);
    QAction *redo =
        item(QStringLiteral("Ponów"), "redo",
             {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}, &EditCommands::redo);
    // A step that has a name says so: "Cofnij odzyskanie".
    const auto named = [](const QString &verb, const QString &name) {
        return name.isEmpty() ? verb : verb + QLatin1Char(' ') + name;
    };
    // The undo action is the connection's context, so the connection ends when that action is
    // deleted. The actions and the naming helper are copied into the handler, as the locals are
    // gone when it runs.
    connect(&m_history, &UndoHistory::stateChanged, undo, [this, undo, redo, named] {
        undo->setText(named(QStringLiteral("Cofnij"), m_history.undoName()));
        redo->setText(named(QStringLiteral("Ponów"), m_history.redoName()));
    });
    menu.addSeparator();
    item(QStringLiteral("Wstaw wiersz"), "insertRow", {Qt::CTRL | Qt::Key_Insert},
         &EditCommands::insertRow);
    item(QStringLiteral("Usuń wiersze"), "removeRows", {Qt::CTRL | Qt::Key_Delete},
         &EditCommands::removeRows);
    item(QStringLiteral("Przenumeruj L.p."), "renumber", {}, &EditCommands::renumber);
    menu.addSeparator();
    item(QStringLiteral("Wytnij"), "cut", {Qt::CTRL | Qt::Key_X}, &EditCommands::cut);
    item(QStringLiteral("Kopiuj"), "copy", {Qt::CTRL | Qt::Key_C}, &EditCommands::copy);
    item(QStringLiteral("Wklej"), "paste", {Qt::CTRL | Qt::Key_V}, &EditCommands::paste);
    item(QStringLiteral("Wyczyść komórki"), "clearCells", {Qt::Key_Delete},
         &EditCommands::clearSelection);
    item(QStringLiteral("Zaznacz wszystko"), "selectAll", {Qt::CTRL | Qt::Key_A},
         &EditCommands::selectAll);
}

void EditCommands::startIndex()
{
    m_history.clear();
}

void EditCommands::undo()
{
    m_grid.finishEditing();
    // Read before the step is undone, because the change may move the cursor and goToPlace needs
    // the column the user was in. When there is nothing to undo, the cursor is left alone.
    const int column = m_grid.currentColumn();
    if (m_history.undo())
        goToPlace(m_history.lastPlace(), column);
}

void EditCommands::redo()
{
    m_grid.finishEditing();
    const int column = m_grid.currentColumn();
    if (m_history.redo())
        goToPlace(m_history.lastPlace(), column);
}

// To the step's cell, or to its row in the column the cursor was in when the step changed
// whole rows.
void EditCommands::goToPlace(UndoHistory::Place place, int column)
{
    // A negative row means there is no place to go to; a negative column means whole rows were
    // changed. Row 4 with column -1, undone from column 2, puts the cursor in grid row 5, column
    // 2.
    if (place.row < 0)
        return;
    // A column hidden since leaves the cursor in the column it was in.
    if (place.column < 0 || !m_grid.setCurrentCell(place.column, place.row + 1))
        m_grid.setCurrentCell(column, place.row + 1);
}

void EditCommands::insertRow()
{
    m_grid.finishEditing();
    // With no current row, or with the cursor above the first data row, the new row goes to the
    // top. The new row takes the current one's number, so the same number then puts the cursor in
    // it: inserted at 5, the old row 5 becomes 6.
    const int row = std::max(m_grid.currentRow(), 1);
    const int column = m_grid.currentColumn();
    m_grid.insertRow(row);
    m_grid.setCurrentCell(column, row);
}

void EditCommands::removeRows()
{
    m_grid.finishEditing();
    const IndexGrid::Area area = m_grid.selectedArea();
    if (area.isEmpty())
        return;
    // The removal and the empty row that may replace it belong to one step, so a single undo
    // brings the old rows back without leaving the extra one.
    const UndoHistory::Step step(m_history);
    const int column = m_grid.currentColumn();
    IndexDocument &document = m_grid.document();
    // Both ends belong to the area, hence the + 1: rows 2 to 4 are three rows.
    document.removeRows(area.top, area.bottom - area.top + 1);
    if (document.rowCount() == 0)
        document.insertRows(0, 1);
    // The cursor goes to the row that moved up into the gap, or to the last row if the end was
    // removed. Of 10 rows, removing 8 and 9 leaves 8, so min(8, 7) + 1 gives grid row 8.
    m_grid.setCurrentCell(column, std::min(area.top, document.rowCount() - 1) + 1);
}

void EditCommands::renumber()
{
    m_grid.finishEditing();
    IndexDocument &document = m_grid.document();
    const int column =
        NewRowFill::roleColumns(document.kind(), document.columnTags()).runningNumber;
    // An index without a running-number column, or without rows, is left unchanged.
    if (column < 0 || document.rowCount() == 0)
        return;
    // The numbers are gathered in a table of one column and written with one call, not cell by
    // cell, so the document sees a single change. Row 0 gets 1.
    CellTable numbers(1);
    numbers.insertRows(0, document.rowCount());
    for (int row = 0; row < document.rowCount(); ++row)
        numbers.setCell(row, 0, QByteArray::number(row + 1));
    document.setBlock(0, column, numbers);
}

// Both ends are included and the result is in ascending order, which paste relies on to stop
// early. When left is greater than right the list is empty.
std::vector<int> EditCommands::visibleColumns(int left, int right) const
{
    std::vector<int> columns;
    for (int column = left; column <= right; ++column)
        if (m_grid.isColumnVisible(column))
            columns.push_back(column);
    return columns;
}

void EditCommands::copy()
{
    m_grid.finishEditing();
    const IndexGrid::Area area = m_grid.selectedArea();
    // An empty selection returns before the clipboard is touched, so its earlier content stays.
    if (area.isEmpty())
        return;
    const QByteArray text = ClipboardText::copy(m_grid.cells(), area.top, area.bottom,
                                                visibleColumns(area.left, area.right));
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
}

void EditCommands::cut()
{
    // Copying comes first, while the cells still hold their text; it also finishes any edit under
    // way.
    copy();
    emptySelectedCells();
}

void EditCommands::clearSelection()
{
    const IndexGrid::Area area = m_grid.selectedArea();
    // Two rows or two columns already make several cells, hidden columns included. An empty area
    // is caught later, in emptySelectedCells.
    if (area.top != area.bottom || area.left != area.right)
        emptySelectedCells();
}

// The visible cells of the selection, as one step; hidden columns keep theirs.
void EditCommands::emptySelectedCells()
{
    m_grid.finishEditing();
    const IndexGrid::Area area = m_grid.selectedArea();
    if (area.isEmpty())
        return;
    IndexDocument &document = m_grid.document();
    const int rows = area.bottom - area.top + 1;
    // The whole rectangle is copied, its visible columns are emptied and it is written back at
    // once, so hidden columns get their own text again. Block columns count from the area's left
    // edge: with an area starting at column 3, column 5 is block column 2.
    CellTable block = document.copyBlock(area.top, area.left, rows, area.right - area.left + 1);
    for (const int column : visibleColumns(area.left, area.right))
        for (int row = 0; row < rows; ++row)
            block.setCell(row, column - area.left, {});
    document.setBlock(area.top, area.left, block);
}

void EditCommands::paste()
{
    m_grid.finishEditing();
    const IndexGrid::Area area = m_grid.selectedArea();
    if (area.isEmpty())
        return;
    const CellTable pasted = ClipboardText::parse(QGuiApplication::clipboard()->text().toUtf8());
    // Only the top left corner of the selection matters: the columns offered run to the last one
    // of the grid, so pasted text may reach beyond the selected area.
    const std::vector<int> columns = visibleColumns(area.left, m_grid.ColCount() - 1);
    if (pasted.rowCount() == 0 || columns.empty())
        return;

    IndexDocument &document = m_grid.document();
    const IndexKind kind = document.kind();
    // The limit is taken from the cell editor, so a pasted text is held to the same length as a
    // typed one.
    const int maxCharacters = m_grid.cellEditor()->maxLength();
    const auto definition = [&](int column) {
        return Catalogue::findDefinition(kind, document.columnTag(column));
    };
    // Declared outside the block, because the area is still needed after the step has closed.
    CellPaste::Area pastedArea;
    {
        const UndoHistory::Step step(m_history);
        pastedArea = CellPaste::paste(
            document, area.top, columns, pasted, [&](int column, QByteArrayView text) {
                // A column the catalogue does not know has no definition, and its text is then not
                // treated as digits.
                const t_column *wanted = definition(column);
                return CellPaste::cleanText(text, wanted && wanted->input_kind == InputKind::digits,
                                            maxCharacters);
            });
    }
    // The dictionaries learn the pasted names as if each had been typed.
    for (const int column : columns) {
        // The columns ascend, so the first one past the pasted area ends the loop.
        if (column > pastedArea.right)
            break;
        const t_column *definitionOfColumn = definition(column);
        if (!definitionOfColumn)
            continue;
        // The texts are read back from the document, so the dictionaries learn them as they were
        // stored, not as they stood on the clipboard.
        for (int row = pastedArea.top; row <= pastedArea.bottom; ++row)
            m_typing.dictionaries().learn(kind, definitionOfColumn->key,
                                          document.cell(row, column));
    }
    // The cursor is moved before the area is selected, as moving the current cell of a Qt view
    // normally replaces the selection.
    m_grid.setCurrentCell(columns.front(), pastedArea.top + 1);
    m_grid.selectArea({pastedArea.top, pastedArea.left, pastedArea.bottom, pastedArea.right});
}

void EditCommands::selectAll()
{
    m_grid.finishEditing();
    // The area wants document rows but RowCount includes the row above them: with RowCount 11 the
    // last document row is 9.
    m_grid.selectArea({0, 0, m_grid.RowCount() - 2, m_grid.ColCount() - 1});
}

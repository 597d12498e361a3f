#pragma once

#include "model/UndoHistory.h"

#include <QObject>

class IndexGrid;
class Prompter;
class QMenu;
class TypingRules;

// The "Edycja" menu's commands on the open index: undo and redo, inserting, removing and
// renumbering rows, the clipboard, selecting all and emptying the selected cells. Owns the
// undo history; each command makes one step of it. Their shortcuts work while the grid or its
// cell editor has the focus; inside the editor its own line-editing keys come first.
class EditCommands : public QObject {
    Q_OBJECT
public:
    EditCommands(IndexGrid &grid, TypingRules &typing, Prompter &prompter,
                 QObject *parent = nullptr);

    UndoHistory &history() { return m_history; }
    // The menu's items, in order, each running guarded.
    void fillMenu(QMenu &menu);

    void undo();
    void redo();
    // "Wstaw wiersz": an empty row above the current one, filled as a new row is.
    void insertRow();
    // "Usuń wiersze": the rows of the selection, or the current row; one empty row stays when
    // every row goes, so that there is a cell to type in.
    void removeRows();
    // "Przenumeruj L.p.": 1, 2, 3 ... down the running-number column.
    void renumber();
    void copy();
    void cut();
    void paste();
    void selectAll();
    // Delete on a selection of several cells: they are emptied; a single cell is left alone.
    void clearSelection();
    // A new, opened or closed index starts with nothing to undo.
    void startIndex();

private:
    void emptySelectedCells();
    // The visible columns left..right.
    std::vector<int> visibleColumns(int left, int right) const;
    void goToPlace(UndoHistory::Place place, int column);

    IndexGrid &m_grid;
    TypingRules &m_typing;
    Prompter &m_prompter;
    UndoHistory m_history;
};

// Data entry on the grid's events: digits columns, finished cells teaching the dictionaries,
// new rows and their filling, and the completion in the cell editor.
#include "app/TForm1.h"

#include "dialogs/TFUstKonfiguracja.h"
#include "entry/CompletionStep.h"
#include "entry/NewRowFill.h"
#include "grid/CellEditor.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "viewer/ScanTree.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// Goes by the column's tag rather than its place. Callers treat a null result as a column without
// entry rules.
const t_column *definitionOfColumn(IndexKind kind, const IndexGrid &grid, int col)
{
    return Catalogue::findDefinition(kind, grid.columnTag(col));
}

} // namespace

void TForm1::wireGridEvents()
{
    connect(SGIndeks, &IndexGrid::keyPress, this, &TForm1::SGIndeksKeyPress);
    connect(SGIndeks, &IndexGrid::keyDown, this, &TForm1::SGIndeksKeyDown);
    connect(SGIndeks, &IndexGrid::keyUp, this, &TForm1::SGIndeksKeyUp);
    connect(SGIndeks, &IndexGrid::setEditText, this, &TForm1::SGIndeksSetEditText);
    connect(SGIndeks, &IndexGrid::editingDone, this, &TForm1::SGIndeksEditingDone);
    connect(SGIndeks, &IndexGrid::selectCell, this, &TForm1::SGIndeksSelectCell);
    connect(SGIndeks, &IndexGrid::colRowInserted, this, &TForm1::SGIndeksColRowInserted);
    connect(SGIndeks, &IndexGrid::selectEditor, this, &TForm1::SGIndeksSelectEditor);
}

// Refuses a key by overwriting the caller's character with a null QChar. Columns without a
// definition, or not of the digits kind, let everything through.
void TForm1::SGIndeksKeyPress(QChar &ch)
{
    const t_column *definition =
        definitionOfColumn(index_kind, *SGIndeks, SGIndeks->currentColumn());
    if (!definition || definition->input_kind != InputKind::digits)
        return;
    // Backspace and carriage return arrive here as characters too, so they are let through beside
    // the digits.
    const bool kept = (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) ||
                      ch == QLatin1Char('\b') || ch == QLatin1Char('\r');
    if (!kept)
        ch = QChar();
}

// Only notes that the last column was edited; SGIndeksKeyUp reads the note to decide whether a row
// is to be added.
void TForm1::SGIndeksSetEditText(int col, int, const QByteArray &)
{
    if (col == SGIndeks->ColCount() - 1)
        last_column_edited = true;
}

// Reads the finished text from the current cell, so it has to run while the cursor is still on
// that cell.
void TForm1::SGIndeksEditingDone()
{
    const int col = SGIndeks->currentColumn();
    const t_column *definition = definitionOfColumn(index_kind, *SGIndeks, col);
    if (!definition)
        return;
    // Columns without a dictionary give null here. Finishing the same text again adds one more
    // entry, which raises its count in the dictionary.
    if (NameDictionary *dictionary = dictionaries.DictionaryForColumn(index_kind, definition->key))
        AddToDictionary(*dictionary, SGIndeks->cell(col, SGIndeks->currentRow()));
}

// Adds a row when a closing key is released in the last column after an edit there. Leaving row 4
// that way inserts row 5 and takes the cursor to it.
void TForm1::SGIndeksKeyUp(int qtKey, Qt::KeyboardModifiers)
{
    IndexGrid &grid = *SGIndeks;
    const bool closesCell = qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter ||
                            qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab;
    const int lastColumn = grid.ColCount() - 1;
    if (last_column_edited && closesCell && grid.currentColumn() == lastColumn) {
        const int row = grid.currentRow() + 1;
        grid.insertRow(row); // filled by SGIndeksColRowInserted before the cursor gets there
        grid.setCurrentCell(lastColumn, row);
        // Refused, leaving the cursor in the last column, when column 0 is hidden.
        grid.setCurrentCell(0, row);
    }
    // Cleared on each key release handled here, whether or not a row was added, so a second Enter
    // without a new edit adds none.
    last_column_edited = false;
    key_pan_active = false;
}

// Holds the cursor in its cell while key_pan_active is set; SGIndeksKeyUp clears that flag.
void TForm1::SGIndeksSelectCell(int, int, bool &canSelect)
{
    if (key_pan_active)
        canSelect = false;
}

// Fills a new row from the one above it, the settings form and the selected scan.
void TForm1::SGIndeksColRowInserted(bool isColumn, int index)
{
    // Row 1 is the first data row and has none above to continue from. Rows inserted while an
    // index is loading bring their own contents and must not be filled.
    if (isColumn || index <= 1 || loading_index)
        return;
    IndexGrid &grid = *SGIndeks;
    std::vector<int> tags(size_t(grid.ColCount()));
    for (int c = 0; c < grid.ColCount(); ++c)
        tags[size_t(c)] = grid.columnTag(c);

    // Read afresh for each row, so a changed setting or scan selection applies from the next row
    // on.
    NewRowFill::Options options;
    options.fillYear = FUstKonfiguracja->CBUzupRok->isChecked();
    options.fillActNumber = FUstKonfiguracja->CBUzupAkt->isChecked();
    options.indexerId = FUstKonfiguracja->LEIDAutor->text().toUtf8();
    if (const std::optional<QString> scan = STV_Skany->selectedEntryName())
        options.scanName = scan->toUtf8();

    // Grid row r is row r - 1 of the cell table; the row above the new one is index - 2.
    const NewRowFill::RoleColumns columns = NewRowFill::roleColumns(index_kind, tags);
    // For a row inserted at grid row 5, the row above is grid row 4, which is row 3 of the cell
    // table.
    for (const NewRowFill::CellWrite &write :
         NewRowFill::cellsFor(grid.cells(), index - 2, columns, options))
        grid.setCell(write.column, index, write.text);
}

// The unique connection matters because this can run repeatedly for the same editor; otherwise one
// key release would run EditorKeyUp several times.
void TForm1::SGIndeksSelectEditor(int, int, CellEditor *editor)
{
    connect(editor, &CellEditor::keyReleased, this, &TForm1::EditorKeyUp, Qt::UniqueConnection);
}

void TForm1::EditorKeyUp(int qtKey, Qt::KeyboardModifiers)
{
    CellEditor *editor = SGIndeks->cellEditor();
    const t_column *definition =
        definitionOfColumn(index_kind, *SGIndeks, SGIndeks->currentColumn());
    if (!editor || !definition)
        return;
    // Without a selection, the cursor position with length 0 stands for the editor's state.
    CompletionStep::EditorText now{editor->text(), editor->cursorPosition(), 0};
    if (editor->hasSelectedText()) {
        now.selectionStart = editor->selectionStart();
        now.selectionLength = editor->selectionLength();
    }
    const std::optional<CompletionStep::EditorText> completed = CompletionStep::afterKeyRelease(
        qtKey, now, dictionaries.DictionaryForColumn(index_kind, definition->key));
    // No result means the released key calls for no completion, and the editor is left untouched.
    if (!completed)
        return;
    // The text goes in first because the selection's positions refer to the completed text.
    editor->setText(completed->text);
    editor->setSelection(completed->selectionStart, completed->selectionLength);
}

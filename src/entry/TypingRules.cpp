#include "entry/TypingRules.h"

#include "entry/CompletionStep.h"
#include "entry/NewRowFill.h"
#include "grid/CellEditor.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/Configuration.h"
#include "model/IndexDocument.h"

TypingRules::TypingRules(IndexGrid &grid, const Configuration &configuration,
                         SelectedScan selectedScan, QObject *parent)
    : QObject(parent), m_grid(grid), m_configuration(configuration),
      m_selectedScan(std::move(selectedScan))
{
    grid.setTypingFilter([this](QChar ch) { return acceptsTyped(ch); });
    connect(&grid, &IndexGrid::setEditText, this,
            [this](int col, int, const QByteArray &) { cellEdited(col); });
    connect(&grid, &IndexGrid::editingDone, this, &TypingRules::editingDone);
    connect(&grid, &IndexGrid::keyUp, this,
            [this](int qtKey, Qt::KeyboardModifiers) { keyUp(qtKey); });
    connect(&grid, &IndexGrid::colRowInserted, this, &TypingRules::rowInserted);
    connect(&grid, &IndexGrid::selectEditor, this,
            [this](int, int, CellEditor *editor) { editorOpened(editor); });
}

namespace {

const t_column *definitionOfColumn(const IndexGrid &grid, int col)
{
    return Catalogue::findDefinition(grid.document().kind(), grid.columnTag(col));
}

} // namespace

void TypingRules::startNewIndex(IndexKind kind)
{
    m_dictionaries.ResetDictionaries(kind);
}

void TypingRules::learnOpenedIndex(IndexKind kind)
{
    m_dictionaries.ResetDictionaries(kind);
    m_dictionaries.FillDictionaries(kind, m_grid.cells(), m_grid.document().columnTags());
}

bool TypingRules::acceptsTyped(QChar ch) const
{
    const t_column *definition = definitionOfColumn(m_grid, m_grid.currentColumn());
    if (!definition || definition->input_kind != InputKind::digits)
        return true;
    return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('\b') ||
           ch == QLatin1Char('\r');
}

void TypingRules::cellEdited(int col)
{
    if (col == m_grid.ColCount() - 1)
        m_lastColumnEdited = true;
}

void TypingRules::editingDone()
{
    const int col = m_grid.currentColumn();
    const t_column *definition = definitionOfColumn(m_grid, col);
    if (!definition)
        return;
    const IndexKind kind = m_grid.document().kind();
    if (NameDictionary *dictionary = m_dictionaries.DictionaryForColumn(kind, definition->key))
        AddToDictionary(*dictionary, m_grid.cell(col, m_grid.currentRow()));
}

void TypingRules::keyUp(int qtKey)
{
    const bool closesCell = qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter ||
                            qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab;
    const int lastColumn = m_grid.ColCount() - 1;
    if (m_lastColumnEdited && closesCell && m_grid.currentColumn() == lastColumn) {
        const int row = m_grid.currentRow() + 1;
        m_grid.insertRow(row); // filled before the cursor gets there
        m_grid.setCurrentCell(lastColumn, row);
        // Refused, leaving the cursor in the last column, when column 0 is hidden.
        m_grid.setCurrentCell(0, row);
    }
    m_lastColumnEdited = false;
}

void TypingRules::rowInserted(bool isColumn, int row)
{
    if (!isColumn && row > 1)
        FillNewRow(row);
}

void TypingRules::FillNewRow(int row)
{
    NewRowFill::Options options;
    options.fillYear = m_configuration.fillYear();
    options.fillActNumber = m_configuration.fillActNumber();
    options.indexerId = m_configuration.indexerId().toUtf8();
    if (const std::optional<QString> scan = m_selectedScan())
        options.scanName = scan->toUtf8();

    // Grid row r is row r - 1 of the cell table; the row above the new one is row - 2.
    const IndexDocument &document = m_grid.document();
    const NewRowFill::RoleColumns columns =
        NewRowFill::roleColumns(document.kind(), document.columnTags());
    for (const NewRowFill::CellWrite &write :
         NewRowFill::cellsFor(document.cells(), row - 2, columns, options))
        m_grid.setCell(write.column, row, write.text);
}

void TypingRules::editorOpened(CellEditor *editor)
{
    connect(editor, &CellEditor::keyReleased, this, &TypingRules::editorKeyUp,
            Qt::UniqueConnection);
}

void TypingRules::editorKeyUp(int qtKey, Qt::KeyboardModifiers)
{
    CellEditor *editor = m_grid.cellEditor();
    const t_column *definition = definitionOfColumn(m_grid, m_grid.currentColumn());
    if (!editor || !definition)
        return;
    CompletionStep::EditorText now{editor->text(), editor->cursorPosition(), 0};
    if (editor->hasSelectedText()) {
        now.selectionStart = editor->selectionStart();
        now.selectionLength = editor->selectionLength();
    }
    const std::optional<CompletionStep::EditorText> completed = CompletionStep::afterKeyRelease(
        qtKey, now, m_dictionaries.DictionaryForColumn(m_grid.document().kind(), definition->key));
    if (!completed)
        return;
    editor->setText(completed->text);
    editor->setSelection(completed->selectionStart, completed->selectionLength);
}

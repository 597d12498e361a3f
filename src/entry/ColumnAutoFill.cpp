/*
 * Fills a cell from other cells of its row, by the rules in FillFromRow. Control comes in on two
 * paths from the grid: cellReached puts the fill into the open editor, and editingDone writes it
 * straight into a target column that is visible but no Tab stop. Both ask fillFor, which yields
 * nothing for a cell that already has text. While m_shownFill is set, the event filter on the cell
 * editor treats moving keys and Undo specially; hiding the editor ends that state.
 */
#include "entry/ColumnAutoFill.h"

#include "entry/Dictionaries.h"
#include "entry/FillFromRow.h"
#include "grid/CellEditor.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/Configuration.h"
#include "model/IndexDocument.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

const t_column *definitionOfColumn(const IndexGrid &grid, int col)
{
    return Catalogue::findDefinition(grid.document().kind(), grid.columnTag(col));
}

// Gives the first grid column whose definition has the key, or -1 when the grid has none.
int columnWithKey(const IndexGrid &grid, const char *key)
{
    for (int c = 0; c < grid.ColCount(); ++c)
        if (const t_column *definition = definitionOfColumn(grid, c);
            definition && definition->key == key)
            return c;
    return -1;
}

} // namespace

ColumnAutoFill::ColumnAutoFill(IndexGrid &grid, const Configuration &configuration,
                               Dictionaries &dictionaries, QObject *parent)
    : QObject(parent), m_grid(grid), m_configuration(configuration), m_dictionaries(dictionaries)
{
    connect(&grid, &IndexGrid::cellReached, this, &ColumnAutoFill::cellReached);
    connect(&grid, &IndexGrid::editingDone, this, &ColumnAutoFill::editingDone);
    grid.cellEditor()->installEventFilter(this);
    connect(grid.cellEditor(), &CellEditor::hidden, this, [this] { m_shownFill.reset(); });
}

// A column that is no rule's target never fills. A Surname rule follows fillSurname(), any other
// rule fillSex().
bool ColumnAutoFill::fillsColumn(const Configuration &configuration, IndexKind kind,
                                 const QByteArray &key)
{
    const FillFromRow::Rule *rule = FillFromRow::ruleForTarget(kind, key);
    if (!rule)
        return false;
    return rule->fill == FillFromRow::Fill::Surname ? configuration.fillSurname()
                                                    : configuration.fillSex();
}

QByteArray ColumnAutoFill::fillFor(int targetColumn, int row)
{
    const t_column *definition = definitionOfColumn(m_grid, targetColumn);
    const IndexKind kind = m_grid.document().kind();
    if (!definition || !fillsColumn(m_configuration, kind, definition->key) ||
        !m_grid.cell(targetColumn, row).isEmpty())
        return {};
    // The rule can't be null here: fillsColumn has already returned false for a key without one.
    const FillFromRow::Rule &rule = *FillFromRow::ruleForTarget(kind, definition->key);
    // The names are asked for only under a Sex rule, since the first request may have to load
    // them.
    const GivenNames *list =
        rule.fill == FillFromRow::Fill::Sex ? m_dictionaries.givenNames() : nullptr;
    // Grid rows are one ahead of the cell table's rows: grid row 5 reads table row 4.
    return FillFromRow::fillFor(rule, m_grid.cells(), row - 1, columnWithKey(m_grid, rule.source),
                                targetColumn, list);
}

// Arriving from another column: moving up or down a column is reading, not filling.
void ColumnAutoFill::cellReached(int col, int row, int fromCol)
{
    if (col == fromCol || m_grid.isEditing())
        return;
    const QByteArray text = fillFor(col, row);
    if (text.isEmpty())
        return;
    m_grid.editCurrentCell();
    // Opening the editor may not succeed, so its state is asked again before any text goes in.
    if (!m_grid.isEditing())
        return;
    m_grid.cellEditor()->setText(QString::fromUtf8(text));
    m_grid.cellEditor()->selectAll();
    // Set last, when the text is in place and selected: eventFilter compares the editor with it to
    // tell whether the fill is still untouched.
    m_shownFill = QString::fromUtf8(text);
}

bool ColumnAutoFill::eventFilter(QObject *, QEvent *event)
{
    const bool keyPress = event->type() == QEvent::KeyPress;
    if ((!keyPress && event->type() != QEvent::ShortcutOverride) || !m_shownFill)
        return false;
    const CellEditor &editor = *m_grid.cellEditor();
    // The fill counts as untouched only while the text is the same and wholly selected. The key
    // that types over it still passes as untouched; the next one finds other text and ends the
    // special handling.
    if (editor.text() != *m_shownFill || editor.selectedText() != editor.text()) {
        m_shownFill.reset();
        return false;
    }
    auto *key = static_cast<QKeyEvent *>(event);
    // Undo takes back the fill itself, as a step of the history, not the editor's own typing.
    if (!keyPress) {
        if (!key->matches(QKeySequence::Undo))
            return false;
        m_shownFill.reset();
        // Closing the editor first puts the fill into the history, so the Undo that follows has a
        // step to take back.
        m_grid.finishEditing();
        key->ignore(); // left to the shortcut, from the grid now
        return true;
    }
    // Keypad and Control are masked out, so Ctrl+End moves between cells, while Shift+Left stays
    // with the editor and changes the selection.
    const bool movesBetweenCells =
        (key->modifiers() & ~(Qt::KeypadModifier | Qt::ControlModifier)) == Qt::NoModifier &&
        (key->key() == Qt::Key_Home || key->key() == Qt::Key_End || key->key() == Qt::Key_Left ||
         key->key() == Qt::Key_Right || key->key() == Qt::Key_PageUp ||
         key->key() == Qt::Key_PageDown);
    if (!movesBetweenCells)
        return false;
    m_shownFill.reset();
    m_grid.finishEditing();
    // The grid gets a copy of the key once the edit is finished; returning true keeps the original
    // from the editor, so the key acts once.
    QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
    QApplication::sendEvent(&m_grid, &again);
    return true;
}

void ColumnAutoFill::editingDone()
{
    const int col = m_grid.currentColumn();
    const int row = m_grid.currentRow();
    const t_column *source = definitionOfColumn(m_grid, col);
    const FillFromRow::Rule *rule =
        source ? FillFromRow::ruleForSource(m_grid.document().kind(), source->key) : nullptr;
    // Only a finished edit, whose step the fill joins.
    if (!rule || !m_grid.isEditing())
        return;
    const int target = columnWithKey(m_grid, rule->target);
    // A target that is a Tab stop is left for cellReached, which shows the fill when the user
    // arrives there.
    if (target < 0 || !m_grid.isColumnVisible(target) || m_grid.isStop(target))
        return;
    if (const QByteArray text = fillFor(target, row); !text.isEmpty())
        m_grid.setCell(target, row, text);
}

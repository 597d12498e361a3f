/*
 * Carries out find, replace and go-to-row on the grid, for the program's commands and for the
 * bar's signals. Each search or replace builds a fresh pattern from what the bar holds at that
 * moment, picks the columns, then moves the current cell or edits the document and reports in the
 * bar's note. A miss leaves the command in m_repeat, so that the bar's offer can run it again once
 * the hidden columns are shown. Grid rows are one ahead of document rows, and grid row 0 is no
 * document row.
 */
#include "find/FindCommands.h"

#include "dialogs/Prompter.h"
#include "find/CellPattern.h"
#include "find/CellReplace.h"
#include "find/FindBar.h"
#include "grid/IndexGrid.h"
#include "model/IndexDocument.h"
#include "model/UndoHistory.h"

#include <algorithm>

namespace {

const QString kGoToRowCaption = QStringLiteral("Idź do wiersza");

QString quoted(const QString &text)
{
    return QStringLiteral("„") + text + QStringLiteral("”");
}

} // namespace

FindCommands::FindCommands(IndexGrid &grid, Prompter &prompter, QWidget *barParent, QObject *parent)
    : QObject(parent), m_grid(grid), m_prompter(prompter), m_bar(new FindBar(barParent))
{
    // The bar's own signals go straight to find, which does nothing for an empty text; haveText is
    // needed only for commands that may come while the bar is closed.
    connect(m_bar, &FindBar::findNext, this, [this] { find(CellSearch::Direction::Forward); });
    connect(m_bar, &FindBar::findPrevious, this, [this] { find(CellSearch::Direction::Backward); });
    connect(m_bar, &FindBar::replaceOne, this, &FindCommands::replaceOne);
    connect(m_bar, &FindBar::replaceAll, this, &FindCommands::replaceAll);
    connect(m_bar, &FindBar::showHiddenColumns, this, &FindCommands::showHiddenAndRepeat);
    connect(m_bar, &FindBar::closed, &m_grid, [this] { m_grid.setFocus(Qt::OtherFocusReason); });
}

// Builds the step inside the optional, without copying or moving it. Callers must hold the result
// in a local until their edit is done; a discarded result would end at once. Without a history it
// is empty and the edit goes ahead.
std::optional<UndoHistory::Step> FindCommands::stepOfHistory()
{
    if (!m_history)
        return std::nullopt;
    return std::optional<UndoHistory::Step>(std::in_place, *m_history);
}

void FindCommands::openFind()
{
    m_bar->openFind();
}

void FindCommands::openReplace()
{
    m_bar->openReplace();
}

// With a text left from before, the bar is shown without taking the focus, so the user can step
// through matches from the grid.
bool FindCommands::haveText()
{
    if (m_bar->text().isEmpty()) {
        m_bar->openFind();
        return false;
    }
    m_bar->show();
    return true;
}

void FindCommands::findNext()
{
    if (haveText())
        find(CellSearch::Direction::Forward);
}

void FindCommands::findPrevious()
{
    if (haveText())
        find(CellSearch::Direction::Backward);
}

std::vector<int> FindCommands::visibleColumns() const
{
    std::vector<int> columns;
    for (int c = 0; c < m_grid.ColCount(); ++c) {
        if (m_grid.isColumnVisible(c))
            columns.push_back(c);
    }
    return columns;
}

// Counts column by column, to learn which ones hold matches: 3 in column 2 and 1 in column 5 give
// {2, 5} and 4. Each hidden column costs a pass over all rows, so this runs only after a miss or
// when its offer is taken.
FindCommands::HiddenMatches FindCommands::hiddenMatches(const CellPattern &pattern) const
{
    HiddenMatches found;
    // The user limited the search to one column, so matches in others are not offered.
    if (m_bar->currentColumnOnly())
        return found;
    for (int c = 0; c < m_grid.ColCount(); ++c) {
        if (m_grid.isColumnVisible(c))
            continue;
        if (const int count = CellSearch::countMatches(m_grid.cells(), pattern, {c})) {
            found.columns.push_back(c);
            found.count += count;
        }
    }
    return found;
}

void FindCommands::tellMiss(const QString &note, const CellPattern &pattern)
{
    m_bar->showNoteOfMiss(note, hiddenMatches(pattern).count);
}

void FindCommands::showHiddenAndRepeat()
{
    const CellPattern pattern(m_bar->text(), m_bar->options());
    // Calling an empty std::function would throw.
    if (!m_repeat || pattern.isEmpty())
        return;
    // The list is complete before the first column is shown, so showing columns does not disturb
    // the loop.
    for (const int column : hiddenMatches(pattern).columns)
        m_grid.setColumnVisible(column, true);
    m_repeat();
}

std::vector<int> FindCommands::searchedColumns() const
{
    if (!m_bar->currentColumnOnly())
        return visibleColumns();
    const int current = m_grid.currentColumn();
    // With no current column the list is empty, which leaves no cell to search.
    return current >= 0 ? std::vector<int>{current} : std::vector<int>{};
}

bool FindCommands::find(CellSearch::Direction direction)
{
    const CellPattern pattern(m_bar->text(), m_bar->options());
    if (pattern.isEmpty())
        return false;
    // Grid row r is the document's row r - 1.
    const std::optional<CellSearch::Hit> hit =
        CellSearch::find(m_grid.cells(), pattern, searchedColumns(), m_grid.currentRow() - 1,
                         m_grid.currentColumn(), direction);
    if (!hit) {
        // Keeps the direction by value, so the repeat goes the same way as the search that missed.
        m_repeat = [this, direction] { find(direction); };
        tellMiss(QStringLiteral("Nie znaleziono ") + quoted(m_bar->text()) + u'.', pattern);
        return false;
    }
    // A hit in document row 4 becomes grid row 5. Where the current cell holds the only match, the
    // walk comes back to it and the wrap is told.
    m_grid.setCurrentCell(hit->column, hit->row + 1);
    if (!hit->wrapped)
        m_bar->showNote({});
    else if (direction == CellSearch::Direction::Forward)
        m_bar->showNote(QStringLiteral("Koniec indeksu, szukam od początku."));
    else
        m_bar->showNote(QStringLiteral("Początek indeksu, szukam od końca."));
    return true;
}

void FindCommands::replaceOne()
{
    const CellPattern pattern(m_bar->text(), m_bar->options());
    if (pattern.isEmpty())
        return;
    // The current cell is replaced only once a search has shown it; either way the next
    // match is shown.
    const int row = m_grid.currentRow() - 1;
    const int column = m_grid.currentColumn();
    const std::vector<int> columns = searchedColumns();
    // The current cell may lie in a hidden column, which replacing must leave alone.
    const bool searched = std::find(columns.begin(), columns.end(), column) != columns.end();
    // The test is whether the cell matches now, so a matching cell the user picked by hand is
    // replaced too. The row is -1 on grid row 0 and must be checked before the cell is read.
    if (searched && row >= 0 && pattern.matches(m_grid.cells().cell(row, column))) {
        // Ends with this block, before the search moves on.
        const std::optional<UndoHistory::Step> step = stepOfHistory();
        CellReplace::replaceInCell(m_grid.document(), pattern, row, column, m_bar->replacement());
    }
    // Starts after the current cell, so replacing "a" with "aa" does not stop at the same cell
    // again unless it is the only match.
    find(CellSearch::Direction::Forward);
}

void FindCommands::replaceAll()
{
    const CellPattern pattern(m_bar->text(), m_bar->options());
    if (pattern.isEmpty())
        return;
    // Opened before the first cell changes, so that all of them fall into one step.
    const std::optional<UndoHistory::Step> step = stepOfHistory();
    const std::vector<int> columns = searchedColumns();
    const int changed =
        CellReplace::replaceAll(m_grid.document(), pattern, columns, m_bar->replacement());
    const QString note = QStringLiteral("Zamienione komórki: %1").arg(changed);
    // Matches already as the replacement makes them are no miss.
    if (changed > 0 || CellSearch::countMatches(m_grid.cells(), pattern, columns) > 0)
        return m_bar->showNote(note);
    // Nothing in the searched columns matches. The repeat works out its columns anew and so takes
    // in those just shown.
    m_repeat = [this] { replaceAll(); };
    tellMiss(note + u'.', pattern);
}

void FindCommands::goToRow()
{
    const int rows = m_grid.RowCount() - 1;
    if (rows < 1)
        return;
    // The suggested number is at least 1, even when grid row 0 is current.
    const std::optional<QString> answer =
        m_prompter.askText(kGoToRowCaption, QStringLiteral("Numer wiersza (1–%1):").arg(rows),
                           QString::number(std::max(1, m_grid.currentRow())));
    if (!answer)
        return;
    bool isNumber = false;
    // Spaces around the number are allowed. A number too large for int fails here like a word
    // does, while 0 or -3 passes and is refused by the range check.
    const int row = answer->trimmed().toInt(&isNumber);
    if (!isNumber) {
        m_prompter.ask(kGoToRowCaption,
                       quoted(*answer) + QStringLiteral(" nie jest numerem wiersza."),
                       Prompter::Buttons::Ok, Prompter::Button::Ok);
        return;
    }
    if (row < 1 || row > rows) {
        m_prompter.ask(
            kGoToRowCaption,
            QStringLiteral("Indeks nie ma wiersza %1: jego wiersze mają numery od 1 do %2.")
                .arg(row)
                .arg(rows),
            Prompter::Buttons::Ok, Prompter::Button::Ok);
        return;
    }
    // Keeps the user's column; without one, takes the first visible, or 0 when all are hidden.
    int column = m_grid.currentColumn();
    if (column < 0) {
        const std::vector<int> shown = visibleColumns();
        column = shown.empty() ? 0 : shown.front();
    }
    // The typed number is already a grid row, so nothing is subtracted: 1 is the document's row 0.
    m_grid.setCurrentCell(column, row);
    m_grid.setFocus(Qt::OtherFocusReason);
}

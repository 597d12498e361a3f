/*
 * Connects the results of the checks to the grid: it supplies the mark for each cell, writes the
 * current cell's problems in a label and moves the current cell from problem to problem. A change
 * in the problems repaints the grid and rewrites the label; moving to another cell rewrites only
 * the label. Nothing is stored here about the problems themselves, which are asked of
 * DocumentChecks each time. Problems count data rows from 0, whereas the grid's row is one higher,
 * so rows are converted on the way in and out.
 */
#include "checks/CheckMarks.h"

#include "checks/DocumentChecks.h"
#include "grid/IndexGrid.h"

#include <QAction>
#include <QLabel>

CheckMarks::CheckMarks(IndexGrid &grid, const DocumentChecks &checks, QWidget *parentWidget)
    : QObject(parentWidget), m_grid(grid), m_checks(checks), m_statusLine(new QLabel(parentWidget)),
      m_next(new QAction(this)), m_previous(new QAction(this))
{
    m_statusLine->setObjectName(QStringLiteral("cellProblems"));

    // The grid keeps this function and calls it as it needs marks, so the captured checks must
    // outlive that use.
    grid.setCellMarker([&checks](int col, int dataRow) {
        // Until the whole index is checked, a cell without a mark might still have a problem.
        if (checks.isCheckingWhole())
            return IndexGrid::CellMark::None;
        const std::optional<CheckLevel> level = checks.checks().levelAt(dataRow, col);
        if (!level)
            return IndexGrid::CellMark::None;
        return *level == CheckLevel::Error ? IndexGrid::CellMark::Error : IndexGrid::CellMark::Note;
    });
    // A change may touch the marks of a whole year's rows, not only the changed cell.
    connect(&checks, &DocumentChecks::problemsChanged, this, [this] {
        m_grid.viewport()->update();
        showCurrentProblems();
    });
    connect(grid.selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CheckMarks::showCurrentProblems);

    // From the grid and its cell editor only, where the problems are.
    m_next->setObjectName(QStringLiteral("nextProblem"));
    m_next->setText(QStringLiteral("Następny problem"));
    m_next->setShortcut(QKeySequence(Qt::Key_F8));
    m_previous->setObjectName(QStringLiteral("previousProblem"));
    m_previous->setText(QStringLiteral("Poprzedni problem"));
    m_previous->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));
    for (QAction *action : {m_next, m_previous}) {
        // Without this context the shortcuts would work across the whole window.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grid.addAction(action);
    }
    connect(m_next, &QAction::triggered, this, &CheckMarks::goToNextProblem);
    connect(m_previous, &QAction::triggered, this, &CheckMarks::goToPreviousProblem);
}

bool CheckMarks::goToVisibleCell(int row, int column)
{
    // The visibility test must precede setCurrentCell, which moves the current cell. On false the
    // focus stays where it was, so callers can try another cell.
    if (column < 0 || !m_grid.isColumnVisible(column) || !m_grid.setCurrentCell(column, row + 1))
        return false;
    m_grid.setFocus();
    return true;
}

void CheckMarks::goToCell(int row, int column)
{
    // If the current column cannot be used either, nothing moves.
    if (!goToVisibleCell(row, column))
        goToVisibleCell(row, m_grid.currentColumn());
}

void CheckMarks::goToNextProblem()
{
    goToProblem(true);
}

void CheckMarks::goToPreviousProblem()
{
    goToProblem(false);
}

void CheckMarks::goToProblem(bool forward)
{
    const RegisterChecks &checks = m_checks.checks();
    const auto step = [&checks, forward](int row, int column) {
        return forward ? checks.nextProblem(row, column) : checks.previousProblem(row, column);
    };
    // Pairs compare by row and then by column, which is reading order: (3, 5) comes before (4, 0).
    const std::pair start(m_grid.currentRow() - 1, m_grid.currentColumn());
    const auto beyondStart = [&start, forward](const Problem &problem) {
        const std::pair at(problem.row, problem.column);
        return forward ? at > start : at < start;
    };
    // Cells of hidden columns cannot be current and are passed over. Past the last problem
    // the search goes round from the other end, as far as where it began.
    bool roundAgain = false;
    std::optional<Problem> found = step(start.first, start.second);
    for (;;) {
        if (!found) {
            // A second empty answer means that the other end was reached too, so the loop ends
            // even when every problem lies in hidden columns.
            if (roundAgain)
                return;
            roundAgain = true;
            // The restart points lie just outside the table, so a problem in the very first or
            // last cell is still found.
            found = forward ? step(-1, -1) : step(checks.rowCount(), 0);
            continue;
        }
        // With problems at (2, 1) and (5, 0) and the start at (5, 0), going forward finds nothing,
        // restarts and stops at (2, 1). If that column is hidden, the search comes back to (5, 0)
        // itself, which is not beyond the start and may still be chosen.
        if ((roundAgain && beyondStart(*found)) || goToVisibleCell(found->row, found->column))
            return;
        found = step(found->row, found->column);
    }
}

void CheckMarks::showCurrentProblems()
{
    // The label is emptied so that it does not keep showing results from before the whole check
    // began.
    if (m_checks.isCheckingWhole()) {
        m_statusLine->clear();
        return;
    }
    QStringList texts;
    for (const Problem &problem :
         m_checks.checks().problemsAt(m_grid.currentRow() - 1, m_grid.currentColumn()))
        texts << levelName(problem.level) + QStringLiteral(": ") + problem.message;
    m_statusLine->setText(texts.join(QStringLiteral(" | ")));
}

#pragma once

#include <QObject>

class DocumentChecks;
class IndexGrid;
class QAction;
class QLabel;
class QWidget;

// The checks on the grid while the indexer types: a mark in the corner of every cell with a
// problem, the current cell's problems in a status line, and F8 / Shift+F8 from the grid to
// the next and the previous problem. While the whole index is being checked, no mark and no
// problem is shown: they come once the check is done.
class CheckMarks : public QObject {
    Q_OBJECT
public:
    // The status line is made as a child of `parentWidget`, for the caller to place.
    CheckMarks(IndexGrid &grid, const DocumentChecks &checks, QWidget *parentWidget);

    QLabel *statusLine() const { return m_statusLine; }
    QAction *nextProblemAction() const { return m_next; }
    QAction *previousProblemAction() const { return m_previous; }

    // Makes the cell current (data row and table column, from 0) and gives the grid the focus.
    // A cell in a hidden column cannot be current: its row is, in the current column.
    void goToCell(int row, int column);
    // From the current cell, in reading order; past the last problem the search goes round.
    void goToNextProblem();
    void goToPreviousProblem();

private:
    bool goToVisibleCell(int row, int column);
    void goToProblem(bool forward);
    void showCurrentProblems();

    IndexGrid &m_grid;
    const DocumentChecks &m_checks;
    QLabel *m_statusLine;
    QAction *m_next;
    QAction *m_previous;
};

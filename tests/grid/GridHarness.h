#pragma once

#include "grid/IndexGrid.h"
#include "model/IndexDocument.h"

#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <memory>

// A shown, active window holding an index grid and a line edit to take the focus away, with
// helpers that send real key and mouse events and a log of the grid's events.
class GridHarness {
public:
    // Rows of cells separated by '|'; every row has the same number of cells. Columns are
    // titled c0, c1, ..., tagged 1, 2, ... and 60 pixels wide.
    explicit GridHarness(const QStringList &rows, const QList<int> &hiddenColumns = {});
    ~GridHarness();

    IndexGrid &grid() { return *m_grid; }
    QLineEdit &other() { return *m_other; }
    QWidget &window() { return *m_window; }

    void click(int col, int row);
    void doubleClick(int col, int row);
    // Keys go to whatever widget has the focus, as from a keyboard (support/Keyboard.h).
    // Steps separated by spaces: key names as QKeySequence writes them ("Shift+Tab",
    // "Alt+Down"), "type:text", "click:col,row", "deny" and "allow" (select-cell answers).
    void run(const QString &script);

    // "col,row" of the current cell.
    QString cursor() const;
    // The data rows as "a|b|c".
    QStringList rows() const;

    // Events of the grid in order, as "keyDown Return", "edit 1,2 text", "done", ...
    QStringList log;
    // Answer to every select-cell question while false.
    bool allowMoves = true;

private:
    IndexDocument m_document;
    std::unique_ptr<QWidget> m_window;
    IndexGrid *m_grid;
    QLineEdit *m_other;
};

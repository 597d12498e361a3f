#pragma once

#include <QDockWidget>

class CompareSession;
class DifferenceListModel;
class IndexGrid;
class QLabel;
class QTableView;
class QTableWidget;

// The comparison beside the grid: a line of counts, every difference in a list, and the
// current row as the other file has it, its differing cells marked as the grid marks them
// here. Choosing a list row goes to its cell.
class ComparePanel : public QDockWidget {
    Q_OBJECT
public:
    ComparePanel(const CompareSession &session, const IndexGrid &grid, QWidget *parent = nullptr);

    DifferenceListModel &model() const { return *m_model; }
    QTableView *list() const { return m_list; }
    QTableWidget *otherRow() const { return m_otherRow; }
    QLabel *counts() const { return m_counts; }

    // Shows the other file's row paired with this data row, and selects the difference in
    // the list (-1: none).
    void showRow(int dataRow, int difference);

signals:
    // A list row was chosen: its data row here (-1 for a row only in the other file) and its
    // difference (-1 for a row on one side only).
    void chosen(int dataRow, int difference);

private:
    void showCounts();

    const CompareSession &m_session;
    const IndexGrid &m_grid;
    DifferenceListModel *m_model;
    QLabel *m_counts;
    QTableView *m_list;
    QTableWidget *m_otherRow;
    int m_shownRow = -1;
};

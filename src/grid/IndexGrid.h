#pragma once

#include "model/CellTable.h"
#include "model/UndoHistory.h"

#include <QByteArray>
#include <QList>
#include <QPersistentModelIndex>
#include <QTableView>

#include <functional>
#include <memory>
#include <optional>

class CellEditor;
class CellTextPainter;
class IndexDocument;
class IndexGridModel;

// The index table: a string grid over the open index's document, with a fixed header row of
// column titles, columns that carry a Tag, a title, a width and a visibility, a one-line cell
// editor, its own appending of rows, and the events the data entry and the viewer hang on.
// Every change of a cell or a row it makes goes through the document.
//
// Rows follow the grid's numbering: row 0 is the header row (its cells are the titles),
// data rows are 1 .. RowCount() - 1. Columns are counted from 0 = leftmost, hidden ones
// included. A hidden column keeps its place, its cells and its own width.
class IndexGrid : public QTableView {
    Q_OBJECT
public:
    explicit IndexGrid(IndexDocument &document, QWidget *parent = nullptr);
    ~IndexGrid() override;

    // --- Columns (calls naming a column that is not there change nothing) ---
    int ColCount() const;
    int columnTag(int c) const;
    void setColumnTag(int c, int tag);
    QString columnTitle(int c) const;
    void setColumnTitle(int c, const QString &title);
    QByteArray columnTitleBytes(int c) const;
    void setColumnTitleBytes(int c, const QByteArray &title);
    // The column's width, kept while it is hidden.
    int columnOwnWidth(int c) const;
    void setColumnOwnWidth(int c, int width);
    // Own widths are in the units of the stored settings; on screen each is this many times
    // as wide, so that columns follow a larger font.
    double widthScale() const { return m_widthScale; }
    void setWidthScale(double scale);
    bool isColumnVisible(int c) const;
    void setColumnVisible(int c, bool visible);
    // Whether Tab, Shift+Tab and Enter stop in the column; every column does until told not.
    bool isColumnTabStop(int c) const;
    void setColumnTabStop(int c, bool stop);
    // Where a row is begun: the first visible column Tab stops in (-1 without any).
    int firstStopColumn() const;
    // Visible columns Tab stops in; all visible ones when none is marked.
    bool isStop(int c) const;
    void appendColumn();
    void removeAllColumns();
    // The column at `from` ends at `to` with its cells; the columns between shift toward the gap.
    void moveColumn(int from, int to);

    // --- Rows and cells ---
    int RowCount() const;
    QByteArray cell(int col, int row) const;
    void setCell(int col, int row, QByteArrayView text);
    // One empty data row at `row` (1 .. RowCount()); raises colRowInserted.
    void insertRow(int row);
    void deleteRow(int row);
    void deleteRows(int row, int count);
    // The data rows (CellTable row r is grid row r + 1), read only.
    const CellTable &cells() const;
    IndexDocument &document() const;
    // Columns titled `titles` (Tag 0, visible, default width) and all data rows, at once; the
    // index keeps its kind.
    void replaceContents(QList<QByteArray> titles, CellTable cells);

    // --- Cursor ---
    // -1 and 0 while there is no current cell (no data row or no column).
    int currentColumn() const;
    int currentRow() const;
    // Goes through the select-cell check like any other move.
    bool setCurrentCell(int col, int row);
    // Opens the cell editor on the current cell, as F2 does.
    void editCurrentCell();
    // The next row at its first stop column; on the last row one is appended as Down does.
    void startNextRow();

    CellEditor *cellEditor() const { return m_editor; }
    bool isEditing() const { return m_editing; }
    // Closes the editor with its text kept, as leaving the cell does.
    void finishEditing() { closeEditor(true); }

    // --- Selection (IndexGridSelection.cpp) ---
    // A rectangle of data rows (counted from 0) and columns, hidden columns inside included.
    struct Area {
        int top = 0;
        int left = 0;
        int bottom = -1;
        int right = -1;
        bool isEmpty() const { return bottom < top || right < left; }
        bool contains(int row, int column) const
        {
            return row >= top && row <= bottom && column >= left && column <= right;
        }
    };
    // The selected rectangle, the current cell alone when nothing more is selected, empty
    // without a current cell.
    Area selectedArea() const;
    // Selects the rectangle; the current cell stays where it is.
    void selectArea(const Area &area);

    // Each editing of a cell, and each row the grid inserts with its filling, is one step of
    // the history.
    void setUndoHistory(UndoHistory *history) { m_history = history; }

    // --- Hooks, each with one owner ---
    // Whether a typed character is used; without a filter every one is.
    using TypingFilter = std::function<bool(QChar ch)>;
    void setTypingFilter(TypingFilter filter) { m_typingFilter = std::move(filter); }
    // Whether the current cell may move to a cell; without a guard every visible cell may.
    using MoveGuard = std::function<bool(int col, int row)>;
    void setMoveGuard(MoveGuard guard) { m_moveGuard = std::move(guard); }
    // The mark painted in a cell's top-right corner: red for an error, amber for a note.
    // Asked for every painted cell, so it must be cheap; rows are data rows (grid row - 1).
    // Without a marker no cell has a mark.
    enum class CellMark { None, Note, Error };
    using CellMarker = std::function<CellMark(int col, int dataRow)>;
    void setCellMarker(CellMarker marker);
    // Rows marked by a thin bar along the grid's left edge, where a row header would stand,
    // whichever columns are shown or scrolled into view. Asked for every painted row; rows
    // are data rows. Without a marker no row has a mark.
    using RowMarker = std::function<bool(int dataRow)>;
    void setRowMarker(RowMarker marker);
    // Rows marked by a thin blue bar just right of the signed rows' bar: rows that know their
    // place on the scan. Asked for every painted row; without a marker no row has it.
    void setPlaceMarker(RowMarker marker);
    // Cells framed in blue, whatever mark their corner has. Asked for every painted cell,
    // so it must be cheap; rows are data rows. Without a framer no cell is framed.
    using CellFramer = std::function<bool(int col, int dataRow)>;
    void setCellFramer(CellFramer framer);

public slots:
    // A mouse press on a control that takes no focus (scan view, zoom buttons): editing is
    // done when the grid or its editor has the focus.
    void reportFocuslessMousePress();

signals:
    // All are meant for direct connections.
    void keyDown(int qtKey, Qt::KeyboardModifiers modifiers);
    void keyUp(int qtKey, Qt::KeyboardModifiers modifiers); // releases on the grid itself
    // Releases on the grid and in its cell editor alike.
    void anyKeyUp(int qtKey, Qt::KeyboardModifiers modifiers);
    void setEditText(int col, int row, const QByteArray &text);
    void editingDone();
    void colRowInserted(bool isColumn, int index);
    void selectEditor(int col, int row, CellEditor *editor);
    // The indexer moved the current cell, by a key or the mouse, from column `fromCol`.
    void cellReached(int col, int row, int fromCol);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void updateEditorGeometries() override;
    void paintEvent(QPaintEvent *event) override;
    // Rows follow the font's height.
    void changeEvent(QEvent *event) override;
    // Widest text of the column, all rows, for the fit of a header double click.
    int sizeHintForColumn(int column) const override;

private:
    enum class By { Keyboard, Mouse, Program };

    bool hasColumn(int c) const;

    // Moves in the grid (IndexGridMoves.cpp).
    int firstVisibleColumn() const;
    int lastVisibleColumn() const;
    int nextVisibleColumn(int c) const;
    int previousVisibleColumn(int c) const;
    int nextStopColumn(int c) const;
    int previousStopColumn(int c) const;
    bool rowHoldsText(int row) const;
    bool mayMoveTo(int col, int row) const;
    bool tryMove(int col, int row, By by);
    void moveTo(int col, int row, By by);
    void appendRowAndMove(int col);
    void stepForward(bool mayAppend);
    void stepBack();
    void moveUp();
    void moveDown();
    bool handleMoveKey(const QKeyEvent *event, bool fromEditor);
    void appendRowByGrid();

    // The editor (IndexGridEditing.cpp).
    QString typedText(const QKeyEvent *event);
    void openEditor(const QString *typed);
    void closeEditor(bool reportDone);
    void cancelEditing();
    bool editorKeyPress(QKeyEvent *event);
    void editorFocusOut(const QFocusEvent *event);
    void editorTextChanged(const QString &text);
    void dropLostEditor();
    std::optional<UndoHistory::Step> stepOfHistory();

    // Shift with arrows, Shift+click and dragging (IndexGridSelection.cpp).
    bool extendSelectionByKey(int key);
    void extendSelectionTo(int col, int row);

    CellTextPainter &textPainter() const;
    QColor gridLineColor() const;

    void showNewContent();
    void syncHeader();
    void headerSectionResized(int column, int oldSize, int newSize);
    int shownWidth(int ownWidth) const;
    void placeCurrentCell();

    IndexGridModel *m_model;
    TypingFilter m_typingFilter;
    MoveGuard m_moveGuard;
    CellMarker m_cellMarker;
    RowMarker m_rowMarker;
    RowMarker m_placeMarker;
    CellFramer m_cellFramer;
    CellEditor *m_editor;
    mutable std::unique_ptr<CellTextPainter> m_textPainter;
    QPersistentModelIndex m_editIndex;
    QByteArray m_editOriginal;
    bool m_editing = false;
    bool m_loadingEditor = false;
    bool m_closingEditor = false;
    bool m_syncingHeader = false;
    UndoHistory *m_history = nullptr;
    std::optional<UndoHistory::Step> m_editStep;
    // The row the grid appended by itself, while nothing but its filling has been written into
    // it; -1 if none.
    int m_appendedRow = -1;
    double m_widthScale = 1.0;
};

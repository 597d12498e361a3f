/*
 * Keeps the document's cells, the model's column data and what Qt's view and header show in step.
 * Cells, row changes and column order go to the document, while titles, widths and visibility go
 * to the model, the last two being pushed on to the header. A width exists twice: in own units in
 * the model, and multiplied by m_widthScale in the header. Calls taking a grid row subtract one on
 * their way to the model or document, because grid row 0 holds the titles.
 */
#include "grid/IndexGrid.h"

#include "grid/CellEditor.h"
#include "grid/CellTextPainter.h"
#include "grid/IndexGridModel.h"
#include "model/IndexDocument.h"

#include <QEvent>
#include <QHeaderView>

IndexGrid::IndexGrid(IndexDocument &document, QWidget *parent)
    : QTableView(parent), m_model(new IndexGridModel(document, this)),
      m_editor(new CellEditor(viewport()))
{
    // Set before the connections below: Qt calls slots in the order they were connected, so the
    // view has handled a model signal before the grid's own slots run.
    setModel(m_model);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setEditTriggers(NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(ScrollPerPixel);

    QHeaderView *rows = verticalHeader();
    rows->hide();
    // Lets a small font's row height through, which the style's minimum could otherwise hold up.
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6); // and again on a font change

    QHeaderView *titles = horizontalHeader();
    titles->setSectionsClickable(false);
    titles->setHighlightSections(false);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setDefaultSectionSize(IndexGridModel::kDefaultWidth);
    connect(titles, &QHeaderView::sectionResized, this, &IndexGrid::headerSectionResized);

    m_editor->hide();
    m_editor->installEventFilter(this);
    connect(m_editor, &QLineEdit::textChanged, this, &IndexGrid::editorTextChanged);
    // The edited cell can vanish with its row, its column or a reset. Qt has updated persistent
    // indexes such as m_editIndex by the time these signals arrive.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &IndexGrid::dropLostEditor);
    connect(m_model, &QAbstractItemModel::columnsRemoved, this, &IndexGrid::dropLostEditor);
    connect(m_model, &QAbstractItemModel::modelReset, this, &IndexGrid::dropLostEditor);
    // Whoever changed the index's rows, an appended row is no longer the grid's own; nor is it
    // once anything writes into it after its filling: typing, a paste, a fill, any command.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { m_appendedRow = -1; });
    // An insertion or removal clears the mark wherever it happens, so code that marks an appended
    // row has to do so after inserting it.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { m_appendedRow = -1; });
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                // With no appended row this is -2 and the test fails. Grid row 5 is model row 4,
                // so a change over model rows 2 to 6 clears the mark.
                const int appended = m_appendedRow - 1; // as the model counts rows
                if (appended >= 0 && topLeft.row() <= appended && appended <= bottomRight.row())
                    m_appendedRow = -1;
            });
    connect(m_editor, &CellEditor::keyReleased, this, &IndexGrid::anyKeyUp);
    connect(m_model, &QAbstractItemModel::modelReset, this, &IndexGrid::showNewContent);
}

IndexGrid::~IndexGrid() = default;

// --- Columns ---

int IndexGrid::ColCount() const
{
    return m_model->columnCount();
}

bool IndexGrid::hasColumn(int c) const
{
    return c >= 0 && c < ColCount();
}

int IndexGrid::columnTag(int c) const
{
    return hasColumn(c) ? document().columnTag(c) : 0;
}

void IndexGrid::setColumnTag(int c, int tag)
{
    document().setColumnTag(c, tag);
}

QString IndexGrid::columnTitle(int c) const
{
    return QString::fromUtf8(columnTitleBytes(c));
}

void IndexGrid::setColumnTitle(int c, const QString &title)
{
    setColumnTitleBytes(c, title.toUtf8());
}

QByteArray IndexGrid::columnTitleBytes(int c) const
{
    return hasColumn(c) ? m_model->column(c).title : QByteArray();
}

void IndexGrid::setColumnTitleBytes(int c, const QByteArray &title)
{
    if (hasColumn(c))
        m_model->setTitle(c, title);
}

int IndexGrid::columnOwnWidth(int c) const
{
    return hasColumn(c) ? m_model->column(c).width : 0;
}

void IndexGrid::setColumnOwnWidth(int c, int width)
{
    if (!hasColumn(c))
        return;
    // Stored even for a hidden column, which takes this width when it is shown again.
    m_model->columnMeta(c).width = width;
    if (isColumnVisible(c)) {
        // Without the flag headerSectionResized would write the rounded width back: at scale 0.5
        // an own width of 33 shows as 17 and would return as 34.
        m_syncingHeader = true;
        horizontalHeader()->resizeSection(c, shownWidth(width));
        m_syncingHeader = false;
    }
}

bool IndexGrid::isColumnTabStop(int c) const
{
    return hasColumn(c) && m_model->column(c).tabStop;
}

void IndexGrid::setColumnTabStop(int c, bool stop)
{
    if (hasColumn(c))
        m_model->columnMeta(c).tabStop = stop;
}

bool IndexGrid::isColumnVisible(int c) const
{
    return hasColumn(c) && m_model->column(c).visible;
}

void IndexGrid::setColumnVisible(int c, bool visible)
{
    if (!hasColumn(c))
        return;
    // Done while the column is still visible, so the text typed so far is kept.
    if (!visible && m_editing && m_editIndex.column() == c)
        closeEditor(true);
    // Changed before the header and before placeCurrentCell, which reads it to decide whether the
    // current cell must leave this column.
    m_model->columnMeta(c).visible = visible;
    m_syncingHeader = true;
    setColumnHidden(c, !visible);
    if (visible)
        horizontalHeader()->resizeSection(c, shownWidth(m_model->column(c).width));
    m_syncingHeader = false;
    placeCurrentCell();
}

void IndexGrid::appendColumn()
{
    document().insertColumns(ColCount(), 1);
    const int c = ColCount() - 1;
    setColumnOwnWidth(c, m_model->column(c).width);
    emit colRowInserted(true, c);
    placeCurrentCell();
}

void IndexGrid::removeAllColumns()
{
    document().removeColumns(0, ColCount());
}

void IndexGrid::moveColumn(int from, int to)
{
    if (!hasColumn(from) || !hasColumn(to) || from == to)
        return;
    document().moveColumn(from, to);
    // Header sections belong to column indexes, so after the move each one takes its width and
    // visibility from the model again.
    syncHeader();
    updateEditorGeometries();
}

// --- Rows and cells ---

int IndexGrid::RowCount() const
{
    // The header row counts too, so a grid without data rows answers 1.
    return m_model->rowCount() + 1;
}

QByteArray IndexGrid::cell(int col, int row) const
{
    if (!hasColumn(col) || row < 0 || row >= RowCount())
        return {};
    if (row == 0)
        return m_model->column(col).title;
    return m_model->cellBytes(row - 1, col).toByteArray();
}

void IndexGrid::setCell(int col, int row, QByteArrayView text)
{
    if (!hasColumn(col) || row < 0 || row >= RowCount())
        return;
    if (row == 0)
        m_model->setTitle(col, text.toByteArray());
    else
        document().setCell(row - 1, col, text);
}

void IndexGrid::insertRow(int row)
{
    // With three data rows RowCount() is 4, so row 9 becomes 4, which appends after the last row.
    row = std::clamp(row, 1, RowCount());
    const std::optional<UndoHistory::Step> step = stepOfHistory(); // the row with its filling
    document().insertRows(row - 1, 1);
    // Emitted while the step is still held, so what directly connected slots write into the row
    // belongs to the same step.
    emit colRowInserted(false, row);
    placeCurrentCell();
}

void IndexGrid::deleteRow(int row)
{
    deleteRows(row, 1);
}

void IndexGrid::deleteRows(int row, int count)
{
    // A range reaching past the end is refused whole: with three data rows, two rows from row 2
    // go, but three from row 2 change nothing.
    if (row < 1 || count < 1 || row + count > RowCount())
        return;
    document().removeRows(row - 1, count);
    placeCurrentCell();
}

const CellTable &IndexGrid::cells() const
{
    return document().cells();
}

IndexDocument &IndexGrid::document() const
{
    return m_model->document();
}

void IndexGrid::replaceContents(QList<QByteArray> titles, CellTable cells)
{
    // Taken before the swap, to tell afterwards whether the grid grew.
    const int oldColumns = ColCount();
    const int oldRows = RowCount();
    const int count = int(titles.size());
    // A reader always brings as many columns of cells as titles; keep the two in step anyway.
    if (cells.columnCount() < count)
        cells.insertColumns(cells.columnCount(), count - cells.columnCount());
    else if (cells.columnCount() > count)
        cells.removeColumns(count, cells.columnCount() - count);
    document().replaceContent(document().kind(), std::move(cells), {});
    for (int c = 0; c < count; ++c)
        m_model->setTitle(c, titles[c]);
    // Raised once however many columns came, with the index of the first new one: growing from 3
    // to 5 reports 3. Rows are reported the same way below.
    if (ColCount() > oldColumns)
        emit colRowInserted(true, oldColumns);
    if (RowCount() > oldRows)
        emit colRowInserted(false, oldRows);
}

// --- Cursor ---

int IndexGrid::currentColumn() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

int IndexGrid::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() + 1 : 0;
}

bool IndexGrid::setCurrentCell(int col, int row)
{
    return tryMove(col, row, By::Program);
}

void IndexGrid::editCurrentCell()
{
    openEditor(nullptr);
}

void IndexGrid::reportFocuslessMousePress()
{
    if (hasFocus() || (m_editing && m_editor->hasFocus()))
        emit editingDone();
}

// --- Header and current cell kept in step with the columns ---

void IndexGrid::showNewContent()
{
    m_appendedRow = -1;
    syncHeader();
    placeCurrentCell();
}

void IndexGrid::syncHeader()
{
    m_syncingHeader = true;
    for (int c = 0; c < ColCount(); ++c) {
        const IndexGridModel::Column &column = m_model->column(c);
        setColumnHidden(c, !column.visible);
        if (column.visible)
            horizontalHeader()->resizeSection(c, shownWidth(column.width));
    }
    m_syncingHeader = false;
}

// Turns the shown width back into own units, so 150 pixels at scale 1.5 are kept as 100.
void IndexGrid::headerSectionResized(int column, int, int newSize)
{
    // The user dragged a border or fitted a column to its contents.
    if (!m_syncingHeader && isColumnVisible(column))
        m_model->columnMeta(column).width = qRound(newSize / m_widthScale);
}

int IndexGrid::shownWidth(int ownWidth) const
{
    return qRound(ownWidth * m_widthScale);
}

void IndexGrid::setWidthScale(double scale)
{
    // Own widths stay untouched and only the header is resized. The scale must be above zero,
    // because shown widths are divided by it.
    m_widthScale = scale;
    syncHeader();
    updateEditorGeometries();
}

void IndexGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void IndexGrid::placeCurrentCell()
{
    // A current cell in a hidden column, or none at all, while there is a cell to stand on.
    const int first = firstVisibleColumn();
    // RowCount() below 2 means there is no data row to stand on.
    if (RowCount() < 2 || first < 0)
        return;
    const QModelIndex current = currentIndex();
    if (current.isValid() && isColumnVisible(current.column()))
        return;
    int col = first;
    if (current.isValid()) {
        // Looks to the right first, then to the left: with columns 0, 1 and 4 visible, a cell in
        // hidden column 2 goes to 4, and one in hidden column 5 goes to the left.
        const int next = nextVisibleColumn(current.column());
        col = next >= 0 ? next : previousVisibleColumn(current.column());
    }
    const int row = current.isValid() ? current.row() : 0;
    // Set on the selection model directly, not through tryMove; the row stays the same, or is the
    // first data row when there was no current cell.
    selectionModel()->setCurrentIndex(m_model->index(row, col),
                                      QItemSelectionModel::ClearAndSelect);
}

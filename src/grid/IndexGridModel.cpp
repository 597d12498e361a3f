/*
 * Presents the document as a flat Qt table: cell bytes are read from the document on request, and
 * the state kept here is one Column per document column. The document's two signals frame a
 * change: on the first the matching Qt begin call is made, on the second the column list is
 * brought up to date and the end call follows. Cell and block edits leave the structure alone and
 * only report new data afterwards.
 */
#include "grid/IndexGridModel.h"

IndexGridModel::IndexGridModel(IndexDocument &document, QObject *parent)
    : QAbstractTableModel(parent), m_document(document), m_columns(size_t(document.columnCount()))
{
    connect(&document, &IndexDocument::aboutToChange, this, &IndexGridModel::documentAboutToChange);
    connect(&document, &IndexDocument::changed, this, &IndexGridModel::documentChanged);
}

int IndexGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_document.rowCount();
}

int IndexGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant IndexGridModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return QString::fromUtf8(cellBytes(index.row(), index.column()));
}

QVariant IndexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row headers count from 1, so model row 0 is shown as 1.
    if (orientation == Qt::Vertical)
        return section >= 0 && section < rowCount() ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= columnCount())
        return {};
    return QString::fromUtf8(m_columns[size_t(section)].title);
}

Qt::ItemFlags IndexGridModel::flags(const QModelIndex &index) const
{
    // Editing goes through the grid's own editor, not the view's edit triggers.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// c must be an existing column.
void IndexGridModel::setTitle(int c, const QByteArray &title)
{
    m_columns[size_t(c)].title = title;
    emit headerDataChanged(Qt::Horizontal, c, c);
}

// Must run before the document changes, because Qt wants structural changes announced while the
// old layout still stands. The last position is inclusive: three rows inserted at row 4 are
// announced as 4 to 6.
void IndexGridModel::documentAboutToChange(const IndexChange &change)
{
    using Type = IndexChange::Type;
    switch (change.type) {
    case Type::Cell:
    case Type::Block:
        break;
    case Type::RowsInserted:
        beginInsertRows({}, change.row, change.row + change.count - 1);
        break;
    case Type::RowsRemoved:
        beginRemoveRows({}, change.row, change.row + change.count - 1);
        break;
    case Type::ContentReplaced:
        beginResetModel();
        break;
    case Type::ColumnsInserted:
        beginInsertColumns({}, change.column, change.column + change.count - 1);
        break;
    case Type::ColumnsRemoved:
        beginRemoveColumns({}, change.column, change.column + change.count - 1);
        break;
    case Type::ColumnMoved:
        // Qt names the destination by the column it goes before, counted before the move.
        beginMoveColumns({}, change.column, change.column, {},
                         change.to > change.column ? change.to + 1 : change.to);
        break;
    }
}

// Must run once the document has changed. The column list is altered before the end call, since
// columnCount() reads it and views may ask for the new count while the end call is still running.
void IndexGridModel::documentChanged(const IndexChange &change)
{
    using Type = IndexChange::Type;
    switch (change.type) {
    case Type::Cell: {
        const QModelIndex changed = index(change.row, change.column);
        emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
        break;
    }
    case Type::Block:
        // The far corner is inclusive: a block of 3 rows and 2 columns at (2, 1) ends at (4, 2).
        emit dataChanged(index(change.row, change.column),
                         index(change.row + change.blockAfter->rowCount() - 1,
                               change.column + change.blockAfter->columnCount() - 1),
                         {Qt::DisplayRole, Qt::EditRole});
        break;
    case Type::RowsInserted:
        endInsertRows();
        break;
    case Type::RowsRemoved:
        endRemoveRows();
        break;
    case Type::ContentReplaced:
        // A new index brings its own columns; the view's titles and widths are set anew.
        m_columns.assign(size_t(m_document.columnCount()), Column());
        endResetModel();
        break;
    case Type::ColumnsInserted:
        m_columns.insert(m_columns.begin() + change.column, size_t(change.count), Column());
        endInsertColumns();
        break;
    case Type::ColumnsRemoved:
        m_columns.erase(m_columns.begin() + change.column,
                        m_columns.begin() + change.column + change.count);
        endRemoveColumns();
        break;
    case Type::ColumnMoved: {
        // Copied first, since erasing destroys the element. change.to is the position after the
        // move: with A B C D, moving column 1 to 2 erases to A C D and inserts to A C B D, while
        // beginMoveColumns() was given 3.
        const Column moved = m_columns[size_t(change.column)];
        m_columns.erase(m_columns.begin() + change.column);
        m_columns.insert(m_columns.begin() + change.to, moved);
        endMoveColumns();
        break;
    }
    }
}

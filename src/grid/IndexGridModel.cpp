#include "grid/IndexGridModel.h"

IndexGridModel::IndexGridModel(QObject *parent) : QAbstractTableModel(parent)
{
}

int IndexGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cells.rowCount();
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

void IndexGridModel::setCellBytes(int row, int column, QByteArrayView text)
{
    m_cells.setCell(row, column, text);
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

void IndexGridModel::setTitle(int c, const QByteArray &title)
{
    m_columns[size_t(c)].title = title;
    emit headerDataChanged(Qt::Horizontal, c, c);
}

void IndexGridModel::appendColumn()
{
    const int at = columnCount();
    beginInsertColumns({}, at, at);
    m_cells.insertColumns(at, 1);
    m_columns.emplace_back();
    endInsertColumns();
}

void IndexGridModel::removeAllColumns()
{
    if (m_columns.empty())
        return;
    beginRemoveColumns({}, 0, columnCount() - 1);
    m_cells.removeColumns(0, columnCount());
    m_columns.clear();
    endRemoveColumns();
}

void IndexGridModel::moveColumn(int from, int to)
{
    // Qt names the destination by the column it goes before, counted before the move.
    if (!beginMoveColumns({}, from, from, {}, to > from ? to + 1 : to))
        return;
    m_cells.moveColumn(from, to);
    const Column moved = m_columns[size_t(from)];
    m_columns.erase(m_columns.begin() + from);
    m_columns.insert(m_columns.begin() + to, moved);
    endMoveColumns();
}

void IndexGridModel::insertDataRows(int at, int count)
{
    beginInsertRows({}, at, at + count - 1);
    m_cells.insertRows(at, count);
    endInsertRows();
}

void IndexGridModel::removeDataRows(int at, int count)
{
    beginRemoveRows({}, at, at + count - 1);
    m_cells.removeRows(at, count);
    endRemoveRows();
}

void IndexGridModel::replaceContents(QList<QByteArray> titles, CellTable cells)
{
    beginResetModel();
    m_cells = std::move(cells);
    const int count = int(titles.size());
    // A reader always brings as many columns of cells as titles; keep the two in step anyway.
    if (m_cells.columnCount() < count)
        m_cells.insertColumns(m_cells.columnCount(), count - m_cells.columnCount());
    else if (m_cells.columnCount() > count)
        m_cells.removeColumns(count, m_cells.columnCount() - count);
    m_columns.assign(size_t(count), Column());
    for (int c = 0; c < count; ++c)
        m_columns[size_t(c)].title = std::move(titles[c]);
    endResetModel();
}

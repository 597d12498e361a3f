/*
 * Changes the table, its column tags and its kind, and tells listeners through Qt signals. The
 * changing methods that report fill an IndexChange and hand it, with a lambda doing the work, to
 * make(), which puts one signal on each side of it. The cells and m_tags run in parallel, so what
 * inserts, removes or moves columns does the same to both. A separate counter brackets several
 * changes into one command.
 */
#include "model/IndexDocument.h"

#include <algorithm>

IndexDocument::IndexDocument(QObject *parent) : QObject(parent)
{
}

// Both signals carry the same object, so a field that the mutation fills in is seen by the
// listeners of changed() but not yet by those of aboutToChange().
template <typename Mutation> void IndexDocument::make(IndexChange &change, Mutation mutation)
{
    emit aboutToChange(change);
    mutation();
    emit changed(change);
}

int IndexDocument::columnWithTag(int tag) const
{
    const auto found = std::find(m_tags.begin(), m_tags.end(), tag);
    return found == m_tags.end() ? -1 : int(found - m_tags.begin());
}

bool IndexDocument::hasCell(int row, int column) const
{
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}

void IndexDocument::setCell(int row, int column, QByteArrayView text)
{
    if (!hasCell(row, column))
        return;
    IndexChange change{IndexChange::Type::Cell};
    change.row = row;
    change.column = column;
    change.tag = m_tags[size_t(column)];
    // Copied before make() runs, since the old text is gone once the cell is set.
    change.before = m_cells.cell(row, column).toByteArray();
    // The new text may lie in the table's own store, which setting a cell can move.
    const QByteArray after = text.toByteArray();
    change.after = after;
    make(change, [&] { m_cells.setCell(row, column, after); });
}

void IndexDocument::insertRows(int at, int count, uint64_t putBack)
{
    // A position equal to rowCount() is valid and appends the rows.
    if (at < 0 || at > rowCount() || count < 1)
        return;
    IndexChange change{IndexChange::Type::RowsInserted};
    change.row = at;
    change.count = count;
    change.removal = putBack;
    make(change, [&] { m_cells.insertRows(at, count); });
}

uint64_t IndexDocument::removeRows(int at, int count)
{
    if (at < 0 || count < 1 || at + count > rowCount())
        return 0;
    IndexChange change{IndexChange::Type::RowsRemoved};
    change.row = at;
    change.count = count;
    // Counted up before use, so the first removal is number 1 and 0 stays free to mean that
    // nothing was removed.
    change.removal = ++m_lastRemoval;
    // A local copy taken while the rows still exist. The change only points to it, so a listener
    // that needs the rows after its slot returns must copy them.
    const CellTable removed = copyBlock(at, 0, count, columnCount());
    make(change, [&] {
        m_cells.removeRows(at, count);
        change.removedRows = &removed;
    });
    return change.removal;
}

CellTable IndexDocument::copyBlock(int row, int column, int rows, int columns) const
{
    return m_cells.copyBlock(row, column, rows, columns);
}

void IndexDocument::setBlock(int row, int column, const CellTable &block)
{
    const int rows = block.rowCount();
    const int columns = block.columnCount();
    if (row < 0 || column < 0 || rows < 1 || columns < 1 || row + rows > rowCount() ||
        column + columns > columnCount())
        return;
    IndexChange change{IndexChange::Type::Block};
    change.row = row;
    change.column = column;
    // Only the height is recorded here; the width can be read from the two blocks.
    change.count = rows;
    const CellTable before = copyBlock(row, column, rows, columns);
    change.blockBefore = &before;
    change.blockAfter = &block;
    make(change, [&] { m_cells.setBlock(row, column, block); });
}

void IndexDocument::replaceContent(IndexKind kind, CellTable cells, std::vector<int> tags)
{
    // Must come before the cells are moved away. Missing tags become 0 and surplus ones are
    // dropped, so each column has exactly one.
    tags.resize(size_t(cells.columnCount()), 0);
    IndexChange change{IndexChange::Type::ContentReplaced};
    // Kept until the report of the change is handled.
    CellTable previous;
    make(change, [&] {
        previous = std::exchange(m_cells, std::move(cells));
        m_tags = std::move(tags);
        m_kind = kind;
        change.previous = &previous;
    });
}

void IndexDocument::insertColumns(int at, int count)
{
    if (at < 0 || at > columnCount() || count < 1)
        return;
    IndexChange change{IndexChange::Type::ColumnsInserted};
    change.column = at;
    change.count = count;
    make(change, [&] {
        m_cells.insertColumns(at, count);
        m_tags.insert(m_tags.begin() + at, size_t(count), 0);
    });
}

void IndexDocument::removeColumns(int at, int count)
{
    if (at < 0 || count < 1 || at + count > columnCount())
        return;
    IndexChange change{IndexChange::Type::ColumnsRemoved};
    change.column = at;
    change.count = count;
    make(change, [&] {
        m_cells.removeColumns(at, count);
        m_tags.erase(m_tags.begin() + at, m_tags.begin() + at + count);
    });
}

void IndexDocument::moveColumn(int from, int to)
{
    if (from < 0 || from >= columnCount() || to < 0 || to >= columnCount() || from == to)
        return;
    IndexChange change{IndexChange::Type::ColumnMoved};
    change.column = from;
    change.to = to;
    make(change, [&] {
        m_cells.moveColumn(from, to);
        const int tag = m_tags[size_t(from)];
        // After the erase, `to` is already the final index and needs no correction: tags 5 6 7 8
        // moved from 1 to 3 become 5 7 8, then 5 7 8 6.
        m_tags.erase(m_tags.begin() + from);
        m_tags.insert(m_tags.begin() + to, tag);
    });
}

void IndexDocument::beginCommand(const QString &name)
{
    // The count is raised before the signal, so isCommandOpen() is already true for its listeners.
    if (m_openCommands++ == 0)
        emit commandBegun(name);
}

void IndexDocument::endCommand()
{
    // An end without a begin is ignored, which keeps the count from going below zero.
    if (m_openCommands > 0 && --m_openCommands == 0)
        emit commandEnded();
}

void IndexDocument::setColumnTag(int column, int tag)
{
    if (column >= 0 && column < columnCount())
        m_tags[size_t(column)] = tag;
}

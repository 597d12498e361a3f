/*
 * Works out which cells of a newly added row get a text, and which text. roleColumns turns an
 * index kind and the column tags into table columns; cellsFor pairs those columns with values from
 * the row above and from the options. Nothing is written here: the caller applies the returned
 * list.
 */
#include "entry/NewRowFill.h"

#include "entry/WholeNumber.h"
#include "model/Catalogue.h"

namespace NewRowFill {

namespace {

// Definition positions count from 1, so position 3 is checked at columnTags[2]. The tag there must
// agree; otherwise the whole list is searched, and -1 means no column carries the number.
int columnOf(IndexKind kind, const std::vector<int> &columnTags, int catalogueNumber)
{
    const int columns = int(columnTags.size());
    if (const t_column *definition = Catalogue::findDefinition(kind, catalogueNumber)) {
        const int atPlace = definition->position - 1;
        if (atPlace >= 0 && atPlace < columns && columnTags[size_t(atPlace)] == catalogueNumber)
            return atPlace;
    }
    for (int c = 0; c < columns; ++c)
        if (columnTags[size_t(c)] == catalogueNumber)
            return c;
    return -1;
}

} // namespace

RoleColumns roleColumns(IndexKind kind, const std::vector<int> &columnTags)
{
    RoleColumns roles;
    if (kind == IndexKind::None)
        return roles;
    roles.year = columnOf(kind, columnTags, Catalogue::kYear);
    roles.actNumber = columnOf(kind, columnTags, Catalogue::kActNumber);
    roles.indexerId = columnOf(kind, columnTags, Catalogue::indexerIdColumn(kind));
    roles.runningNumber = columnOf(kind, columnTags, Catalogue::kRunningNumber);
    roles.scanFile = columnOf(kind, columnTags, Catalogue::scanFileColumn(kind));
    return roles;
}

std::vector<CellWrite> cellsFor(const CellTable &cells, int rowAbove, const RoleColumns &columns,
                                const Options &options)
{
    std::vector<CellWrite> writes;
    // A column of -1 or a row outside the table reads as empty text, so callers need no check of
    // their own.
    const auto above = [&](int column) {
        return column >= 0 && column < cells.columnCount() && rowAbove >= 0 &&
                       rowAbove < cells.rowCount()
                   ? cells.cell(rowAbove, column)
                   : QByteArrayView();
    };
    // Drops roles without a column and empty texts, so a write never blanks a cell.
    const auto write = [&](int column, QByteArray text) {
        if (column >= 0 && !text.isEmpty())
            writes.push_back({column, std::move(text)});
    };
    if (options.fillYear)
        write(columns.year, above(columns.year).toByteArray());
    // The year is repeated as it stands, while the act number moves on from the one above.
    if (options.fillActNumber)
        write(columns.actNumber, nextWholeNumber(above(columns.actNumber)));
    write(columns.indexerId, options.indexerId);
    write(columns.runningNumber, nextWholeNumber(above(columns.runningNumber)));
    if (options.scanName)
        write(columns.scanFile, *options.scanName);
    return writes;
}

} // namespace NewRowFill

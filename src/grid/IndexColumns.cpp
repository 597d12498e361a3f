#include "grid/IndexColumns.h"

#include "grid/GridColumns.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/ColumnOrder.h"
#include "model/IndexDocument.h"
#include "model/SettingsStore.h"

void BuildColumns(IndexGrid &grid, IndexKind kind)
{
    const std::vector<t_column> &table = Catalogue::table(kind);
    std::vector<int> places;
    for (const t_column &definition : table)
        places.push_back(definition.position);
    // The definition of each place; broken positions still give every definition a column.
    const std::vector<int> rank = ColumnOrder::ranks(places);
    std::vector<int> numberAtPlace(table.size());
    for (size_t row = 0; row < table.size(); ++row)
        numberAtPlace[size_t(rank[row])] = int(row) + 1;

    CellTable oneEmptyRow(int(table.size()));
    oneEmptyRow.insertRows(0, 1);
    grid.document().replaceContent(kind, std::move(oneEmptyRow), numberAtPlace);
    for (int c = 0; c < grid.ColCount(); ++c) {
        const t_column &definition = Catalogue::definition(kind, numberAtPlace[size_t(c)]);
        grid.setColumnTitle(c, definition.caption);
        grid.setColumnOwnWidth(c, definition.width);
        grid.setColumnVisible(c, definition.visible);
        grid.setColumnTabStop(c, definition.tabstop);
    }
}

void ShowFileColumns(IndexGrid &grid, IndexKind kind)
{
    // Field n of the file is the column with catalogue number n.
    for (int c = 0; c < grid.ColCount(); ++c) {
        const t_column &definition = Catalogue::definition(kind, c + 1);
        grid.setColumnTitle(c, definition.caption);
        grid.setColumnOwnWidth(c, definition.width);
        grid.setColumnTag(c, c + 1);
    }
    ArrangeColumns(grid, kind);
}

void ArrangeColumns(IndexGrid &grid, IndexKind kind)
{
    auto definitionOf = [&grid, kind](int c) {
        return Catalogue::findDefinition(kind, grid.columnTag(c));
    };
    GridColumns columns(
        grid,
        [&](int c) {
            const t_column *definition = definitionOf(c);
            // A column that names no definition wants to stay where it is.
            return definition ? definition->position : c + 1;
        },
        [&](int c) {
            if (const t_column *definition = definitionOf(c)) {
                grid.setColumnVisible(c, definition->visible);
                grid.setColumnTabStop(c, definition->tabstop);
            }
        });
    ColumnOrder::arrange(columns);
}

void StoreColumnWidths(const IndexGrid &grid)
{
    const IndexKind kind = grid.document().kind();
    if (kind == IndexKind::None)
        return;
    // A hidden column's own width, so that it comes back as wide as it was when shown again.
    std::vector<std::pair<int, int>> tagAndWidth;
    for (int c = 0; c < grid.ColCount(); ++c)
        tagAndWidth.emplace_back(grid.columnTag(c), grid.columnOwnWidth(c));
    storeColumnWidths(kind, tagAndWidth);
}

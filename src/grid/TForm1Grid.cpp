// The index table of the main window: its columns from the catalogue and the window title.
#include "app/TForm1.h"

#include "grid/GridColumns.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/ColumnOrder.h"

#include <QSplitter>

namespace {
constexpr int kGridHeight = 236;
}

void TForm1::buildIndexGrid()
{
    SGIndeks = new IndexGrid(Splitter1);
    SGIndeks->setObjectName(QStringLiteral("SGIndeks"));
    Splitter1->setStretchFactor(1, 0);
    // The height it gets when it is first shown.
    Splitter1->setSizes({height() - kGridHeight, kGridHeight});
    SGIndeks->hide();
}

void TForm1::BuildColumns(IndexKind kind)
{
    IndexGrid &grid = *SGIndeks;
    // One data row is kept; its cells go with the columns below.
    if (grid.RowCount() > 2)
        grid.deleteRows(2, grid.RowCount() - 2);
    if (grid.RowCount() < 2)
        grid.insertRow(1);
    grid.removeAllColumns();

    const std::vector<t_column> &table = Catalogue::table(kind);
    std::vector<int> places;
    for (const t_column &definition : table)
        places.push_back(definition.position);
    // The definition of each place; broken positions still give every definition a column.
    const std::vector<int> rank = ColumnOrder::ranks(places);
    std::vector<int> numberAtPlace(table.size());
    for (size_t row = 0; row < table.size(); ++row)
        numberAtPlace[size_t(rank[row])] = int(row) + 1;

    for (const int number : numberAtPlace) {
        const t_column &definition = Catalogue::definition(kind, number);
        grid.appendColumn();
        const int c = grid.ColCount() - 1;
        grid.setColumnTag(c, number);
        grid.setColumnTitle(c, definition.caption);
        grid.setColumnOwnWidth(c, definition.width);
        grid.setColumnVisible(c, definition.visible);
    }
}

void TForm1::ArrangeColumns(IndexKind kind)
{
    IndexGrid &grid = *SGIndeks;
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
            if (const t_column *definition = definitionOf(c))
                grid.setColumnVisible(c, definition->visible);
        });
    ColumnOrder::arrange(columns);
}

void TForm1::setTitleForFile(const QString &fileName)
{
    setWindowTitle(kTitlePrefix + QStringLiteral(" (") + fileName + QLatin1Char(')'));
}

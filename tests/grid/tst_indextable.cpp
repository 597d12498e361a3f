/*
 * Checks how the main window's index grid takes its columns from the Catalogue. BuildColumns()
 * replaces the grid's contents with the columns of one IndexKind, and ArrangeColumns() reorders
 * the columns already there. A column's tag is the number of its definition counted from 1, so
 * table[tag - 1] leads from the grid back to the catalogue. Tests edit the shared catalogue table
 * where they need to, call one of the two functions and read back order, titles, widths and
 * visibility. Two smaller tests cover the grid's pane and the window title.
 */
#include "app/MainWindow.h"
#include "files/IndexLifecycle.h"
#include "grid/IndexColumns.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSettings.h"

#include <QSplitter>
#include <QTest>

#include <algorithm>
#include <numeric>

namespace {

// Keeps the grid's order from left to right and leaves out hidden columns, so first() and last()
// are the outermost titles on view.
QStringList shownTitles(const IndexGrid &grid)
{
    QStringList out;
    for (int c = 0; c < grid.ColCount(); ++c)
        if (grid.isColumnVisible(c))
            out << grid.columnTitle(c);
    return out;
}

// Hidden columns are included, so the result has one tag per grid column and shows the full order.
std::vector<int> tags(const IndexGrid &grid)
{
    std::vector<int> out;
    for (int c = 0; c < grid.ColCount(); ++c)
        out.push_back(grid.columnTag(c));
    return out;
}

} // namespace

class TestIndexTable : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and each of its data rows. The tests write
    // through references from Catalogue::table(), and without the reset those positions, widths
    // and visibility would leak into the next run.
    void init() { Catalogue::resetToDefaults(); }

    void gridIsTheHiddenBottomPane()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The splitter holds the grid's parent widget, not the grid itself; index 1 is the second
        // pane.
        QCOMPARE(form.findChild<QSplitter *>(QStringLiteral("gridSplitter"))
                     ->indexOf(form.grid().parentWidget()),
                 1);
        QVERIFY(!form.grid().isVisible());
        form.grid().show();
        // The layout may settle only after events are processed, so the height is polled instead
        // of being read once.
        QTRY_COMPARE(form.grid().height(), 236);
    }

    void buildColumnsWithDefaults_data()
    {
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("firstShown");
        QTest::addColumn<QString>("lastShown");
        QTest::newRow("births") << IndexKind::Births << 19 << "rok"
                                << "nazwisko matki";
        QTest::newRow("marriages") << IndexKind::Marriages << 26 << "rok"
                                   << "nazwisko matki (k)";
        QTest::newRow("deaths") << IndexKind::Deaths << 19 << "rok"
                                << "nazwisko matki";
    }

    void buildColumnsWithDefaults()
    {
        QFETCH(IndexKind, kind);
        QFETCH(int, columns);
        QFETCH(QString, firstShown);
        QFETCH(QString, lastShown);
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        IndexGrid &grid = form.grid();
        // Whatever the grid held before goes.
        CellTable old(30);
        // With 30 columns and 5 rows the old contents are larger than any kind built here (19 or
        // 26 columns), so leftovers would show in the counts below.
        old.insertRows(0, 5);
        old.setCell(0, 0, "x");
        grid.replaceContents(QList<QByteArray>(30, "t"), std::move(old));

        BuildColumns(form.grid(), kind);
        QCOMPARE(grid.ColCount(), columns);
        // Row 0 and a single empty data row.
        QCOMPARE(grid.RowCount(), 2);
        for (int c = 0; c < columns; ++c) {
            QCOMPARE(grid.columnTag(c), c + 1);
            QCOMPARE(grid.columnOwnWidth(c), 50);
            QCOMPARE(grid.cell(c, 1), QByteArray());
            QCOMPARE(grid.columnTitle(c), Catalogue::definition(kind, c + 1).caption);
        }
        const QStringList shown = shownTitles(grid);
        // Three columns of each kind are hidden by default: 19 leaves 16 shown, and 26 leaves 23.
        QCOMPARE(shown.size(), columns - 3);
        QCOMPARE(shown.first(), firstShown);
        QCOMPARE(shown.last(), lastShown);
        QCOMPARE(grid.columnWidth(1), 50);
        // The cursor stands on a cell that can be typed into.
        QCOMPARE(grid.currentColumn(), 1);
        QCOMPARE(grid.currentRow(), 1);
    }

    void buildColumnsInTheUsersOrder()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        std::vector<t_column> &table = Catalogue::table(IndexKind::Births);
        // Entries 4 and 7 carry tags 5 and 8. After the swap tag 8 stands in grid column 4 and tag
        // 5 in column 7, and the width set on entry 7 follows it to column 4.
        std::swap(table[4].position, table[7].position); // "nazwisko (wsp)" before "1 imię"
        table[7].width = 120;
        table[0].visible = true;
        BuildColumns(form.grid(), IndexKind::Births);
        const IndexGrid &grid = form.grid();
        QCOMPARE(grid.columnTag(4), 8);
        QCOMPARE(grid.columnTag(7), 5);
        QCOMPARE(grid.columnTitle(4), "nazwisko (wsp)");
        QCOMPARE(grid.columnOwnWidth(4), 120);
        QVERIFY(grid.isColumnVisible(0));
        // With the first definition made visible the cursor starts in column 0; with the defaults
        // it starts in column 1.
        QCOMPARE(grid.currentColumn(), 0);
    }

    void buildColumnsWithBrokenPositionsMakesEveryColumn()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        std::vector<t_column> &table = Catalogue::table(IndexKind::Deaths);
        // Position 5 is now taken twice and 1 by nobody, while 40 lies beyond the 19 columns. Each
        // definition must still get exactly one column.
        table[0].position = 5;
        table[18].position = 40;
        BuildColumns(form.grid(), IndexKind::Deaths);
        std::vector<int> built = tags(form.grid());
        std::sort(built.begin(), built.end());
        std::vector<int> all(19);
        std::iota(all.begin(), all.end(), 1);
        QCOMPARE(built, all);
        // The definition with the position out of range ends up in the last column.
        QCOMPARE(form.grid().columnTag(18), 19);
    }

    // A grid of four columns in catalogue order, arranged for every order of their positions.
    void arrangeColumnsEndsInPositionOrder_data()
    {
        QTest::addColumn<std::vector<int>>("positions");
        // next_permutation() stops after the highest order, so the list has to start sorted to
        // yield all 24. The do loop includes that first order.
        std::vector<int> p{1, 2, 3, 4};
        do {
            QByteArray name;
            for (int x : p)
                name += QByteArray::number(x);
            QTest::newRow(name.constData()) << p;
        } while (std::next_permutation(p.begin(), p.end()));
    }

    void arrangeColumnsEndsInPositionOrder()
    {
        QFETCH(std::vector<int>, positions);
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        IndexGrid &grid = form.grid();
        CellTable cells(4);
        cells.insertRows(0, 2);
        for (int c = 0; c < 4; ++c) {
            cells.setCell(0, c, QByteArray::number(c + 1) + "a");
            cells.setCell(1, c, QByteArray::number(c + 1) + "b");
        }
        grid.replaceContents({"t1", "t2", "t3", "t4"}, std::move(cells));
        std::vector<t_column> &table = Catalogue::table(IndexKind::Births);
        for (int c = 0; c < 4; ++c) {
            grid.setColumnTag(c, c + 1);
            grid.setColumnOwnWidth(c, 30 + c);
            table[size_t(c)].position = positions[size_t(c)];
            table[size_t(c)].visible = c != 2;
        }
        // The grid now disagrees with the catalogue, which hides only tag 3. ArrangeColumns() has
        // to show tag 2 again as well as hide tag 3.
        grid.setColumnVisible(1, false);

        ArrangeColumns(form.grid(), IndexKind::Births);
        // Title, width and cells must travel with their tag. For positions 2,1,3,4 column 0 ends
        // up with tag 2, title "t2", width 31 and cells "2a" and "2b".
        for (int c = 0; c < 4; ++c) {
            const int tag = grid.columnTag(c);
            QCOMPARE(table[size_t(tag - 1)].position, c + 1);
            QCOMPARE(grid.columnTitle(c), QStringLiteral("t%1").arg(tag));
            QCOMPARE(grid.columnOwnWidth(c), 30 + tag - 1);
            QCOMPARE(grid.isColumnVisible(c), tag != 3);
            QCOMPARE(grid.cell(c, 1), QByteArray::number(tag) + "a");
            QCOMPARE(grid.cell(c, 2), QByteArray::number(tag) + "b");
        }
    }

    // Positions that a grid of fewer columns cannot hold, or no index kind at all.
    void arrangeColumnsNeverReachesPastTheGrid_data()
    {
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<std::vector<int>>("tags");
        QTest::addColumn<std::vector<int>>("arranged");
        // Position 19 does not exist in a grid of three columns, so only the relative order counts
        // and tag 19 goes last.
        QTest::newRow("positions beyond the grid")
            << IndexKind::Births << std::vector<int>{19, 1, 2} << std::vector<int>{1, 2, 19};
        // Tag 40 has no entry in the table. Its column keeps its place while the other two are
        // sorted around it.
        QTest::newRow("a tag naming no definition stays")
            << IndexKind::Births << std::vector<int>{40, 3, 2} << std::vector<int>{40, 2, 3};
        QTest::newRow("no index kind")
            << IndexKind::None << std::vector<int>{3, 1, 2} << std::vector<int>{3, 1, 2};
    }

    void arrangeColumnsNeverReachesPastTheGrid()
    {
        QFETCH(IndexKind, kind);
        QFETCH(std::vector<int>, tags);
        QFETCH(std::vector<int>, arranged);
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        IndexGrid &grid = form.grid();
        grid.replaceContents({"a", "b", "c"}, CellTable(3));
        for (int c = 0; c < 3; ++c)
            grid.setColumnTag(c, tags[size_t(c)]);
        ArrangeColumns(form.grid(), kind);
        // The :: is needed because the fetched local "tags" hides the helper function of that
        // name.
        QCOMPARE(::tags(grid), arranged);
    }

    void titleNamesTheFile()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        // Emitting the signal directly tests the title without opening a file; the full path has
        // to appear in it.
        emit form.lifecycle().fileNameChanged(QStringLiteral("/home/ola/parafia.b.csv"));
        QCOMPARE(form.windowTitle(), "KRQ Wpisownik v0.97 alpha (/home/ola/parafia.b.csv)");
    }
};

QTEST_MAIN(TestIndexTable)
#include "tst_indextable.moc"

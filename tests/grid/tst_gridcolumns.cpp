/*
 * Checks what happens to columns, rows and raw cell bytes when a grid is reshaped, resized,
 * painted or given new contents. describe() and rows() flatten a grid into string lists, so a test
 * can compare its whole state in one step. Tests of the data alone build a grid over a bare
 * document; those that need a shown window, mouse events or the event log go through GridHarness.
 * Grid calls take the column first and count data rows from 1, while CellTable takes the row first
 * and counts from 0.
 */
#include "GridHarness.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QImage>
#include <QTest>

namespace {

// "tag:title:width:visible" of every column, then the data rows.
QStringList describe(IndexGrid &grid)
{
    // Uses the own width and not the shown one, so a hidden column still reports its size; a new
    // harness column reads "1:c0:60:shown".
    QStringList out;
    for (int c = 0; c < grid.ColCount(); ++c)
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(grid.columnTag(c))
                   .arg(grid.columnTitle(c))
                   .arg(grid.columnOwnWidth(c))
                   .arg(grid.isColumnVisible(c) ? "shown" : "hidden");
    return out;
}

// Decodes the cells as UTF-8, which replaces invalid bytes, so tests of exact bytes compare cell()
// instead.
QStringList rows(IndexGrid &grid)
{
    QStringList out;
    for (int r = 1; r < grid.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.ColCount(); ++c)
            cells << QString::fromUtf8(grid.cell(c, r));
        out << cells.join('|');
    }
    return out;
}

} // namespace

class TestGridColumns : public QObject {
    Q_OBJECT
private slots:
    // Every change of shape goes through a model that stays consistent for its views.
    void modelStaysConsistent()
    {
        IndexDocument document;
        IndexGrid grid(document);
        // The tester checks the model again at each change it signals, so most of this test's
        // checking happens inside the calls below.
        QAbstractItemModelTester tester(grid.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (int c = 0; c < 3; ++c)
            grid.appendColumn();
        // The second insert pushes the first row down and the third goes in at the end, which
        // makes row 3 the last one.
        grid.insertRow(1);
        grid.insertRow(1);
        grid.insertRow(3);
        grid.setCell(2, 3, "z");
        grid.moveColumn(2, 0);
        grid.moveColumn(0, 1);
        grid.deleteRow(2);
        grid.setColumnTitle(1, QStringLiteral("tytuł"));
        CellTable cells(2);
        cells.insertRows(0, 4);
        cells.setCell(3, 1, "w");
        grid.replaceContents({"a", "b"}, std::move(cells));
        grid.deleteRows(1, 3);
        grid.removeAllColumns();
        // The header row counts too: four rows less three leave one, and removing the columns
        // keeps both rows.
        QCOMPARE(grid.RowCount(), 2);
        QCOMPARE(grid.ColCount(), 0);
    }

    void moveColumnCarriesEverything_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("order");
        // order lists the old column numbers from left to right. to is the place the column ends
        // up in: 0 moved to 2 gives "1 2 0 3".
        QTest::newRow("right") << 0 << 2 << "1 2 0 3";
        QTest::newRow("left") << 3 << 1 << "0 3 1 2";
        QTest::newRow("last to first") << 3 << 0 << "3 0 1 2";
        QTest::newRow("nowhere") << 2 << 2 << "0 1 2 3";
        QTest::newRow("outside") << 4 << 0 << "0 1 2 3";
    }

    void moveColumnCarriesEverything()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, order);
        GridHarness h({"a0|a1|a2|a3", "b0|b1|b2|b3"}, {1});
        IndexGrid &grid = h.grid();
        // Widths of 40 to 43 tell the columns apart, and hidden column 1 shows whether visibility
        // travels along.
        for (int c = 0; c < 4; ++c)
            grid.setColumnOwnWidth(c, 40 + c);
        const QStringList columnsBefore = describe(grid);
        QVERIFY(grid.setCurrentCell(2, 2));
        grid.moveColumn(from, to);

        QStringList expectedColumns;
        QStringList expectedRows{"", ""};
        for (const QString &i : order.split(' ')) {
            expectedColumns << columnsBefore[i.toInt()];
            expectedRows[0] += (expectedRows[0].isEmpty() ? "" : "|") + QStringLiteral("a") + i;
            expectedRows[1] += (expectedRows[1].isEmpty() ? "" : "|") + QStringLiteral("b") + i;
        }
        QCOMPARE(describe(grid), expectedColumns);
        QCOMPARE(rows(grid), expectedRows);
        // The cursor goes with its cell; the view shows own widths and hides hidden columns.
        QCOMPARE(QString::fromUtf8(grid.cell(grid.currentColumn(), grid.currentRow())), "b2");
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(grid.isColumnHidden(c), !grid.isColumnVisible(c));
            if (grid.isColumnVisible(c))
                QCOMPARE(grid.columnWidth(c), grid.columnOwnWidth(c));
        }
    }

    void hiddenColumnKeepsItsWidthAndCells()
    {
        GridHarness h({"a|b|c"});
        IndexGrid &grid = h.grid();
        grid.setColumnOwnWidth(1, 77);
        grid.setColumnVisible(1, false);
        QCOMPARE(grid.columnWidth(1), 0);
        QCOMPARE(grid.columnOwnWidth(1), 77);
        // A new own width must not bring the hidden column back into view; it takes effect when
        // the column is shown again.
        grid.setColumnOwnWidth(1, 33);
        grid.setCell(1, 1, "hidden text");
        QCOMPARE(grid.columnWidth(1), 0);
        grid.setColumnVisible(1, true);
        QCOMPARE(grid.columnWidth(1), 33);
        QCOMPARE(grid.cell(1, 1), "hidden text");
    }

    void headerBorderResizesAndFits()
    {
        GridHarness h({"a|a rather long text in the middle|c"});
        IndexGrid &grid = h.grid();
        QHeaderView *header = grid.horizontalHeader();
        const int y = header->height() / 2;
        // The last pixel of column 1: with columns of 60 pixels that is 60 + 60 - 1 = 119.
        // Dragging it 25 pixels gives a width of 85.
        const int border = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;

        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(border, y));
        QTest::mouseMove(header->viewport(), QPoint(border + 25, y));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(border + 25, y));
        QCOMPARE(grid.columnOwnWidth(1), 85);
        QCOMPARE(grid.columnOwnWidth(0), 60);

        const QPoint newBorder(border + 25, y);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, newBorder);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, newBorder);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, newBorder);
        const int textWidth = grid.fontMetrics().horizontalAdvance(
            QStringLiteral("a rather long text in the middle"));
        // Bounds on both sides: the text must fit, with less than 30 pixels to spare, so a column
        // that is merely wide fails.
        QVERIFY2(grid.columnOwnWidth(1) > textWidth, qPrintable(QString::number(textWidth)));
        QVERIFY(grid.columnOwnWidth(1) < textWidth + 30);
        QCOMPARE(grid.columnWidth(1), grid.columnOwnWidth(1));
    }

    // One header row of titles and no fixed column; the cells' text and the lines between all
    // cells are painted.
    void headerTitlesCellTextAndGridLines()
    {
        GridHarness h({"Łódź|", "|"});
        IndexGrid &grid = h.grid();
        QVERIFY(grid.horizontalHeader()->isVisible());
        QVERIFY(!grid.verticalHeader()->isVisible());
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), "c1");
        // Puts the cursor on the one cell whose background is not checked below, since a current
        // cell may be painted differently.
        QVERIFY(grid.setCurrentCell(1, 2));

        const QImage image = grid.viewport()->grab().toImage();
        const QRgb base = grid.palette().color(QPalette::Base).rgb();
        const auto inside = [&](int col, int row) {
            return grid.visualRect(grid.model()->index(row - 1, col));
        };
        const auto differs = [&](const QRect &rect) {
            int count = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    count += image.pixel(x, y) != base;
            return count;
        };
        QVERIFY(differs(inside(0, 1)) > 0);
        QCOMPARE(differs(inside(1, 1)), 0);
        QCOMPARE(differs(inside(0, 2)), 0);
        // The vertical line right of a column and the horizontal line under a row.
        const QRect first = grid.visualRect(grid.model()->index(1, 0));
        // visualRect() leaves out the grid line, so the line starts one pixel past right(). A
        // count equal to the height means it has no gaps.
        const QRect lastVertical(first.right() + 1, first.top(), 1, first.height());
        QCOMPARE(differs(lastVertical), lastVertical.height());
        const QRect underFirstRow(first.left(), first.top() - 1, first.width(), 1);
        QCOMPARE(differs(underFirstRow), underFirstRow.width());
    }

    void cellsAreBytesAndRowZeroIsTheHeader()
    {
        IndexDocument document;
        IndexGrid grid(document);
        grid.appendColumn();
        grid.insertRow(1);
        // The length is given because the bytes contain a zero, where a plain C string would end
        // after three bytes.
        const QByteArray invalid("\xff\xfeZ\x00x", 5);
        grid.setCell(0, 1, invalid);
        grid.setCell(0, 0, "b_rok");
        QCOMPARE(grid.cell(0, 1), invalid);
        QCOMPARE(grid.cells().cell(0, 0).toByteArray(), invalid);
        QCOMPARE(grid.columnTitleBytes(0), "b_rok");
        QCOMPARE(grid.cell(0, 0), "b_rok");
        // Out of the table: empty, and writes go nowhere.
        grid.setCell(1, 1, "x");
        grid.setCell(0, 2, "x");
        QCOMPARE(grid.cell(1, 1), QByteArray());
        QCOMPARE(grid.cell(0, 2), QByteArray());
        QCOMPARE(grid.cell(-1, 0), QByteArray());
    }

    void replaceContentsTakesTitlesAndRows()
    {
        GridHarness h({"a|b|c|d"}, {2});
        IndexGrid &grid = h.grid();
        grid.setColumnTag(0, 9);
        CellTable cells(2);
        cells.insertRows(0, 3);
        cells.setCell(2, 1, "\xc5\x81");
        h.log.clear();
        // The title is written as two literals because b is a hex digit and would be taken into
        // the \xff escape.
        grid.replaceContents({"\xff"
                              "b_lp",
                              "b_rok"},
                             std::move(cells));
        // Tag 9 and the 60-pixel widths do not carry over. The invalid byte shows as U+FFFD in the
        // title, while the title bytes keep it.
        QCOMPARE(describe(grid), (QStringList{"0:\uFFFDb_lp:64:shown", "0:b_rok:64:shown"}));
        QCOMPARE(grid.columnTitleBytes(0), "\xff"
                                           "b_lp");
        QCOMPARE(rows(grid), (QStringList{"|", "|", "|Ł"}));
        QCOMPARE(grid.isColumnHidden(1), false);
        QCOMPARE(h.log.filter("inserted"), QStringList{"inserted row 2"});
        QCOMPARE(h.cursor(), "0,1");
    }

    void rowsInsertedAndDeleted()
    {
        GridHarness h({"a", "b"});
        IndexGrid &grid = h.grid();
        h.log.clear();
        grid.insertRow(2);
        // Past the end means append: there are three rows by now, so the new one is reported as
        // row 4.
        grid.insertRow(99);
        QCOMPARE(rows(grid), (QStringList{"a", "", "b", ""}));
        QCOMPARE(h.log.filter("inserted"), (QStringList{"inserted row 2", "inserted row 4"}));
        grid.deleteRow(2);
        // Row 0 is the header and row 9 does not exist, so neither this call nor the next changes
        // the rows.
        grid.deleteRow(0);
        grid.deleteRow(9);
        QCOMPARE(rows(grid), (QStringList{"a", "b", ""}));
        grid.appendColumn();
        QCOMPARE(h.log.last(), "inserted column 1");
    }
};

QTEST_MAIN(TestGridColumns)
#include "tst_gridcolumns.moc"

/*
 * Checks how an IndexGrid's cursor, editor and row count respond to keys, clicks and calls from
 * code. Tests build a GridHarness from data rows and, where needed, a list of hidden columns,
 * place the cursor with setCurrentCell() and mostly drive the grid with a script of words
 * separated by spaces. The result is read back as a "column,row" string, the rows' text or, where
 * the order of events matters, the harness log. Columns count from 0, but the first data row is
 * grid row 1. Each test makes its own harness, so no cursor or text carries over.
 */
#include "GridHarness.h"

#include <QApplication>
#include <QTest>

namespace {
// One string is one data row with '|' between its cells: four columns, 0 to 3, and grid rows 1 to
// 3. The start and cursor cells in the tables below rely on this size.
const QStringList kThreeRows{"a|b|c|d", "e|f|g|h", "i|j|k|l"};
}

// Qt Test pairs a slot ending in _data with the slot of the same name, which then runs once per
// row of that table. A QFETCH must repeat the name and type given to addColumn(), because a
// mismatch shows only at run time. Plain string literals streamed into a row are stored as
// QString, so their columns are declared with that type.
class TestGridNavigation : public QObject {
    Q_OBJECT
private slots:
    // Enter and Tab run on from one row to the next, while Left, Right, Home and End stay in their
    // row. The hidden list holds column indexes, and a hidden column must never receive the
    // cursor.
    void moves_data()
    {
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("cursor");

        // A named list gives the empty case the exact QList<int> type that the "hidden" column was
        // declared with.
        const QList<int> none;
        QTest::newRow("Enter moves right") << none << "0,1"
                                           << "Return"
                                           << "1,1";
        QTest::newRow("Enter skips a hidden column") << QList<int>{1} << "0,1"
                                                     << "Return"
                                                     << "2,1";
        QTest::newRow("Enter wraps from the last column") << none << "3,1"
                                                          << "Return"
                                                          << "0,2";
        // With column 0 hidden the wrap from 3,1 cannot end on 0,2, so it goes on to 1,2, the
        // first shown cell of the next row.
        QTest::newRow("Enter wraps to the first selectable cell") << QList<int>{0} << "3,1"
                                                                  << "Return"
                                                                  << "1,2";
        QTest::newRow("Enter wraps from the last visible column") << QList<int>{3} << "2,1"
                                                                  << "Return"
                                                                  << "0,2";
        // Row 3 is the last, so there is nothing to wrap to. Enter adds no row here, unlike Tab in
        // appendedRow_data().
        QTest::newRow("Enter stays in the last cell of the last row") << none << "3,3"
                                                                      << "Return"
                                                                      << "3,3";
        QTest::newRow("keypad Enter moves like Enter") << none << "1,2"
                                                       << "Enter"
                                                       << "2,2";
        QTest::newRow("Shift+Enter moves left") << none << "2,2"
                                                << "Shift+Return"
                                                << "1,2";
        // Going back from column 0 of row 2 leads to the last shown column of row 1, which is 2
        // because 3 is hidden.
        QTest::newRow("Shift+Enter wraps to the row above") << QList<int>{3} << "0,2"
                                                            << "Shift+Return"
                                                            << "2,1";
        QTest::newRow("Shift+Enter stays in the first cell") << QList<int>{0} << "1,1"
                                                             << "Shift+Return"
                                                             << "1,1";
        QTest::newRow("Tab moves like Enter") << none << "3,2"
                                              << "Tab"
                                              << "0,3";
        QTest::newRow("Shift+Tab moves like Shift+Enter") << none << "0,2"
                                                          << "Shift+Tab"
                                                          << "3,1";
        QTest::newRow("Enter after typing moves right") << none << "0,1"
                                                        << "type:x Return"
                                                        << "1,1";
        // F2 opens the editor first, so Tab arrives there and not in the table. It has to close
        // the editor and still make the same wrap.
        QTest::newRow("Tab while editing wraps") << none << "3,1"
                                                 << "F2 Tab"
                                                 << "0,2";
        QTest::newRow("Shift+Tab while editing wraps") << none << "0,3"
                                                       << "type:x Shift+Tab"
                                                       << "3,2";
        QTest::newRow("Right skips hidden columns") << QList<int>{1, 2} << "0,1"
                                                    << "Right"
                                                    << "3,1";
        // The same start cell as the wrapping Enter case: Right has to stop where Enter would go
        // on to 0,2.
        QTest::newRow("Right does not wrap") << none << "3,1"
                                             << "Right"
                                             << "3,1";
        QTest::newRow("Left skips hidden columns") << QList<int>{1} << "2,2"
                                                   << "Left"
                                                   << "0,2";
        QTest::newRow("Left stops at the first selectable column") << QList<int>{0} << "1,2"
                                                                   << "Left"
                                                                   << "1,2";
        // Up reaches 2,1, then the two Downs pass 2,2 and end on 2,3, so the column is kept in
        // both directions.
        QTest::newRow("Up and Down keep the column") << none << "2,2"
                                                     << "Up Down Down"
                                                     << "2,3";
        QTest::newRow("Up stops at the first row") << none << "2,1"
                                                   << "Up"
                                                   << "2,1";
        QTest::newRow("Home and End skip hidden columns") << QList<int>{0, 3} << "2,2"
                                                          << "Home"
                                                          << "1,2";
        QTest::newRow("End") << QList<int>{0, 3} << "1,2"
                             << "End"
                             << "2,2";
        // Only the row changes: the cursor ends in column 1 of row 3, not in the last column.
        QTest::newRow("Ctrl+End to the last row") << none << "1,1"
                                                  << "Ctrl+End"
                                                  << "1,3";
        QTest::newRow("Ctrl+Home to the first row") << none << "1,3"
                                                    << "Ctrl+Home"
                                                    << "1,1";
        QTest::newRow("Page Down stops at the last row") << none << "1,1"
                                                         << "PgDown"
                                                         << "1,3";
        QTest::newRow("click") << none << "0,1"
                               << "click:2,3"
                               << "2,3";
    }

    void moves()
    {
        QFETCH(QList<int>, hidden);
        QFETCH(QString, start);
        QFETCH(QString, script);
        QFETCH(QString, cursor);
        GridHarness h(kThreeRows, hidden);
        const QStringList at = start.split(',');
        // setCurrentCell() returns whether the cursor now stands on the cell asked for, so a
        // mistyped start cell fails here and not later as a wrong result of the script.
        QVERIFY(h.grid().setCurrentCell(at[0].toInt(), at[1].toInt()));
        h.run(script);
        QCOMPARE(h.cursor(), cursor);
        // Row 0 and the three data rows. No case in this table may append a row, not even Enter in
        // the last cell.
        QCOMPARE(h.grid().RowCount(), 4);
        QVERIFY(!h.grid().isEditing());
        // An editor closed by its key hands the focus back to the table.
        QCOMPARE(QApplication::focusWidget(), &h.grid());
    }

    // Shift+Tab in both forms systems send it, on the table and in the editor.
    void shiftTabMovesBack_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("editing");
        QTest::newRow("Backtab") << Qt::Key_Backtab << false;
        QTest::newRow("Tab with Shift") << Qt::Key_Tab << false;
        QTest::newRow("Backtab in the editor") << Qt::Key_Backtab << true;
        QTest::newRow("Tab with Shift in the editor") << Qt::Key_Tab << true;
    }

    void shiftTabMovesBack()
    {
        QFETCH(Qt::Key, key);
        QFETCH(bool, editing);
        GridHarness h(kThreeRows);
        QVERIFY(h.grid().setCurrentCell(0, 2));
        if (editing)
            h.run("F2");
        // The key is sent to whichever widget has the focus: the editor after F2, otherwise the
        // table. Calling keyClick() directly lets the test choose the exact key code, since both
        // forms must have the same effect.
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ShiftModifier);
        QCOMPARE(h.cursor(), "3,1");
        QVERIFY(!h.grid().isEditing());
    }

    // The grid appends a row by itself and takes it back when it is left upward untouched.
    void appendedRow_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("cursor");
        // Data rows left after the script, without row 0. As the grids start with two, 3 means
        // that an appended row stayed, and 2 that none was added or that it was taken back.
        QTest::addColumn<int>("dataRows");

        const QStringList filled{"a|b|c", "d|e|f"};
        // "||" is a row of three empty cells. Neither Down nor Tab adds another row below such a
        // row, so pressing them repeatedly cannot pile up empty rows.
        const QStringList lastEmpty{"a|b|c", "||"};
        const QList<int> none;
        QTest::newRow("Down on the last row appends") << filled << none << "1,2"
                                                      << "Down"
                                                      << "1,3" << 3;
        QTest::newRow("Down on an empty last row does not") << lastEmpty << none << "1,2"
                                                            << "Down"
                                                            << "1,2" << 2;
        QTest::newRow("Tab in the last cell appends") << filled << none << "2,2"
                                                      << "Tab"
                                                      << "0,3" << 3;
        QTest::newRow("Tab in the last cell while editing appends") << filled << none << "2,2"
                                                                    << "type:x Tab"
                                                                    << "0,3" << 3;
        // The new row is begun in its first shown column.
        QTest::newRow("Tab with the first column hidden") << filled << QList<int>{0} << "2,2"
                                                          << "Tab"
                                                          << "1,3" << 3;
        QTest::newRow("Tab in the last visible cell appends") << filled << QList<int>{2} << "1,2"
                                                              << "Tab"
                                                              << "0,3" << 3;
        QTest::newRow("Tab on an empty last row does not") << lastEmpty << none << "2,2"
                                                           << "Tab"
                                                           << "2,2" << 2;
        // Enter ends the edit and stays at 2,2 even though the row holds text. The same cell and
        // typing with Tab append a row.
        QTest::newRow("Enter in the last cell does not") << filled << none << "2,2"
                                                         << "type:x Return"
                                                         << "2,2" << 2;
        QTest::newRow("Up takes it back") << filled << none << "1,2"
                                          << "Down Up"
                                          << "1,2" << 2;
        // Opening the editor without typing does not count as touching the row. Up has to close
        // the editor, move to 1,2 and remove the row.
        QTest::newRow("Up with the editor open takes it back") << filled << none << "1,2"
                                                               << "Down F2 Up"
                                                               << "1,2" << 2;
        // Tab appends and goes to 0,3. Shift+Tab then wraps back to 2,2, which leaves the row
        // upward just as Up does.
        QTest::newRow("Shift+Tab from its first cell takes it back") << filled << none << "2,2"
                                                                     << "Tab Shift+Tab"
                                                                     << "2,2" << 2;
        QTest::newRow("typing keeps it") << filled << none << "1,2"
                                         << "Down type:x Up"
                                         << "1,2" << 3;
        // Right goes from 1,3 to 2,3, and the row can still be taken back after that. Up then
        // lands on 2,2 and two data rows remain.
        QTest::newRow("moving within it and then up takes it back") << filled << none << "1,2"
                                                                    << "Down Right Up"
                                                                    << "2,2" << 2;
        // The row is just as empty here as in the Up case, but leaving it with a click does not
        // remove it, so three data rows remain.
        QTest::newRow("a mouse click up keeps it") << filled << none << "1,2"
                                                   << "Down click:1,1"
                                                   << "1,1" << 3;
        // "deny" follows Down, so the append is allowed and only the Up is refused. The row may go
        // only once the move is granted, or the cursor would be left on a row that no longer
        // exists.
        QTest::newRow("a refused Up keeps it") << filled << none << "1,2"
                                               << "Down deny Up"
                                               << "1,3" << 3;
        QTest::newRow("Down on an appended row holding text appends again")
            << filled << none << "1,2"
            << "Down type:x Down"
            << "1,4" << 4;
        // Permission for the move has to come before the new row is made; otherwise a refusal
        // would leave a third, empty row behind.
        QTest::newRow("a refused Down appends nothing") << filled << none << "1,2"
                                                        << "deny Alt+Down"
                                                        << "1,2" << 2;
        QTest::newRow("a refused Tab appends nothing") << filled << none << "2,2"
                                                       << "deny Tab"
                                                       << "2,2" << 2;
    }

    void appendedRow()
    {
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, hidden);
        QFETCH(QString, start);
        QFETCH(QString, script);
        QFETCH(QString, cursor);
        QFETCH(int, dataRows);
        GridHarness h(rows, hidden);
        const QStringList at = start.split(',');
        QVERIFY(h.grid().setCurrentCell(at[0].toInt(), at[1].toInt()));
        h.log.clear();
        h.run(script);
        QCOMPARE(h.cursor(), cursor);
        QCOMPARE(h.grid().RowCount() - 1, dataRows);
        // Appending and taking back happen at the bottom, so the first row's text must come
        // through unchanged.
        QCOMPARE(h.rows().first(), rows.first());
    }

    // The new row's cells filled by a row-inserted handler go with the row.
    void appendedRowFilledByHandlerIsTakenBack()
    {
        GridHarness h({"1|b|c"});
        IndexGrid &grid = h.grid();
        // The signal reports columns as well as rows, hence the isColumn test. For a row the
        // handler writes its number into column 0, so the fresh row is no longer empty although
        // the user has typed nothing.
        QObject::connect(&grid, &IndexGrid::colRowInserted, [&grid](bool isColumn, int row) {
            if (!isColumn)
                grid.setCell(0, row, QByteArray::number(row));
        });
        QVERIFY(grid.setCurrentCell(1, 1));
        h.run("Down");
        // The one given row is grid row 1, so the new one is reported as 2 and gets the text "2".
        // The log check below makes sure that it was inserted just once.
        QCOMPARE(h.rows(), (QStringList{"1|b|c", "2||"}));
        QCOMPARE(h.log.filter("inserted"), QStringList{"inserted row 2"});
        h.run("Up");
        // The "2" in column 0 must not be taken for user text, or the row would stay.
        QCOMPARE(h.rows(), QStringList{"1|b|c"});
        QCOMPARE(h.cursor(), "1,1");
    }

    // Written into by anything but the editor after its filling (a paste or a command through
    // the document), the appended row is kept.
    void appendedRowWrittenIntoIsKept_data()
    {
        QTest::addColumn<int>("top"); // data row of a block over columns 1 and 2, to the end
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("a block over it") << 2 << QStringList{"a|b|c", "d|e|f", "|x|x"};
        QTest::newRow("a block over the row above and it")
            << 1 << QStringList{"a|b|c", "d|x|x", "|x|x"};
    }
    void appendedRowWrittenIntoIsKept()
    {
        QFETCH(int, top);
        QFETCH(QStringList, rows);
        GridHarness h({"a|b|c", "d|e|f"});
        QVERIFY(h.grid().setCurrentCell(1, 2));
        h.run("Down");
        QCOMPARE(h.grid().RowCount() - 1, 3);
        CellTable block(2);
        // The grid has three data rows by now, counted from 0 here. A top of 2 gives a block of
        // one row, the appended one, and a top of 1 gives two rows.
        block.insertRows(0, 3 - top);
        for (int row = 0; row < block.rowCount(); ++row)
            for (int column = 0; column < 2; ++column)
                block.setCell(row, column, "x");
        // This goes through the document and not the editor, so the grid has to notice the change
        // for itself. With top 2 the text lands in grid row 3.
        h.grid().document().setBlock(top, 1, block);
        h.run("Up");
        // The move up is carried out as usual from 1,3 to 1,2; only the removal of the row is left
        // out.
        QCOMPARE(h.cursor(), "1,2");
        QCOMPARE(h.rows(), rows);
    }

    // The "asked" column is the one question that the move from 1,2 must put before it is refused:
    // Right asks for 2,2 and Down for 1,3.
    void refusedMovesLeaveTheCursor_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("editing");
        QTest::newRow("Right") << "Right"
                               << "select 2,2" << false;
        QTest::newRow("Down") << "Down"
                              << "select 1,3" << false;
        QTest::newRow("Enter") << "Return"
                               << "select 2,2" << false;
        QTest::newRow("Tab") << "Tab"
                             << "select 2,2" << false;
        QTest::newRow("click") << "click:3,1"
                               << "select 3,1" << false;
        // The editor stays open when its arrow move is refused...
        QTest::newRow("Up while editing") << "type:x Up"
                                          << "select 1,1" << true;
        // ...and Enter closes it all the same.
        QTest::newRow("Enter while editing") << "type:x Return"
                                             << "select 2,2" << false;
    }

    void refusedMovesLeaveTheCursor()
    {
        QFETCH(QString, script);
        QFETCH(QString, asked);
        QFETCH(bool, editing);
        GridHarness h(kThreeRows);
        QVERIFY(h.grid().setCurrentCell(1, 2));
        // Refusing starts only after the start cell is set, because moves made by code are asked
        // about too and would fail as well.
        h.allowMoves = false;
        h.log.clear();
        h.run(script);
        QCOMPARE(h.cursor(), "1,2");
        // Comparing the whole filtered list demands exactly one question per move. A second try at
        // another cell after the refusal would fail here.
        QCOMPARE(h.log.filter("select"), QStringList{asked});
        QCOMPARE(h.log.filter("moved"), QStringList());
        QCOMPARE(h.grid().isEditing(), editing);
    }

    // Key-down comes before the table's own handling of the key: a handler that refuses moves
    // from an Alt+arrow press until the next key release on the table, as the scan panning
    // does, keeps the cursor where it is.
    void keyDownComesBeforeTheMove_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<bool>("editing");

        QTest::newRow("Down") << "1,1"
                              << ""
                              << "Down"
                              << QStringList{"keyDown Down", "select 1,2", "moved 1,2",
                                             "keyUp Down"}
                              << "1,2" << false;
        QTest::newRow("Alt+Down") << "1,1"
                                  << ""
                                  << "Alt+Down"
                                  << QStringList{"keyDown Down", "select 1,2", "keyUp Down"}
                                  << "1,1" << false;
        // The question names row 4, which does not exist yet, and no insertion appears among the
        // events: the grid asks about the row it would append before making it.
        QTest::newRow("Alt+Down on a last row with text appends nothing")
            << "1,3"
            << ""
            << "Alt+Down" << QStringList{"keyDown Down", "select 1,4", "keyUp Down"} << "1,3"
            << false;
        // The release in the editor ends the refusal too: Enter moves on.
        QTest::newRow("Alt+Up from the editor, then Enter")
            << "1,2"
            << "type:x"
            << "Alt+Up Return" << QStringList{"keyDown Up", "select 1,1", "done 1,2 x",
                                              "select 2,2", "moved 2,2",  "keyUp Return"}
            << "2,2" << false;
        // After typing, the text cursor stands behind the "x", so Right has no text left to cross
        // and becomes a request for 2,2. The refusal keeps the editor open, and its key release
        // adds no "keyUp" entry.
        QTest::newRow("Alt+Right at the end of the editor's text")
            << "1,2"
            << "type:x"
            << "Alt+Right" << QStringList{"keyDown Right", "select 2,2"} << "1,2" << true;
    }

    void keyDownComesBeforeTheMove()
    {
        QFETCH(QString, start);
        QFETCH(QString, opening);
        QFETCH(QString, script);
        QFETCH(QStringList, events);
        QFETCH(QString, cursor);
        QFETCH(bool, editing);
        GridHarness h(kThreeRows);
        QObject::connect(
            &h.grid(), &IndexGrid::keyDown, [&h](int key, Qt::KeyboardModifiers modifiers) {
                // The comparison is exact, so Alt held together with another modifier does not
                // start the refusal. The handler runs inside the key press, so allowMoves is
                // already false when the move is asked about.
                if (modifiers == Qt::AltModifier && (key == Qt::Key_Up || key == Qt::Key_Down ||
                                                     key == Qt::Key_Left || key == Qt::Key_Right))
                    h.allowMoves = false;
            });
        // anyKeyUp also reports releases in the editor, which the log's "keyUp" entries do not. In
        // the Alt+Up case no "keyUp Up" is logged, yet the following Return is allowed to move to
        // 2,2.
        QObject::connect(&h.grid(), &IndexGrid::anyKeyUp, [&h] { h.allowMoves = true; });
        const QStringList at = start.split(',');
        QVERIFY(h.grid().setCurrentCell(at[0].toInt(), at[1].toInt()));
        h.run(opening);
        // Entries from placing the cursor and from the opening script are dropped, because the
        // whole log is compared below and one extra entry would fail the test.
        h.log.clear();
        h.run(script);
        QCOMPARE(h.log, events);
        QCOMPARE(h.cursor(), cursor);
        QCOMPARE(h.grid().isEditing(), editing);
    }

    void programMovesAreAskedToo()
    {
        GridHarness h(kThreeRows, {2});
        IndexGrid &grid = h.grid();
        QVERIFY(grid.setCurrentCell(0, 1));
        QStringList asked;
        // This guard grants every move and notes the cell as "column,row", so the list shows which
        // calls got as far as asking.
        grid.setMoveGuard([&](int col, int row) {
            asked << QStringLiteral("%1,%2").arg(col).arg(row);
            return true;
        });
        // A hidden column's cell is refused without asking.
        QVERIFY(!grid.setCurrentCell(2, 3));
        QCOMPARE(h.cursor(), "0,1");
        QVERIFY(grid.setCurrentCell(3, 3));
        QCOMPARE(asked, QStringList{"3,3"});
        QCOMPARE(h.cursor(), "3,3");
        // Out of the table, or where it stands: nothing is asked.
        QVERIFY(!grid.setCurrentCell(4, 1));
        // Columns run from 0 to 3 and rows end at 3, so column 4 above and row 4 here are the
        // first ones outside.
        QVERIFY(!grid.setCurrentCell(0, 4));
        // Asking for the cell where the cursor already stands succeeds without a question, so the
        // count below stays at 1.
        QVERIFY(grid.setCurrentCell(3, 3));
        QCOMPARE(asked.size(), 1);
    }

    void hiddenCurrentColumnMovesAside()
    {
        GridHarness h(kThreeRows);
        QVERIFY(h.grid().setCurrentCell(1, 2));
        h.grid().setColumnVisible(1, false);
        QCOMPARE(h.cursor(), "2,2");
        // Column 3 is hidden before 2 so that nothing is shown to the right when the cursor's
        // column goes. The cursor then has to turn left, past hidden column 1, to column 0 of the
        // same row.
        h.grid().setColumnVisible(3, false);
        h.grid().setColumnVisible(2, false);
        QCOMPARE(h.cursor(), "0,2");
    }
};

// Supplies the main() that runs the slots. The .moc include after it is needed because a class
// with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestGridNavigation)
#include "tst_gridnavigation.moc"

/*
 * Plays scripted keys into a whole entry window and checks that the scan view and the grid each
 * react as they should. A script is a string of steps parted by spaces: a plain step is a key
 * pressed and released, "press:" and "release:" are its halves, and "type:" enters text into the
 * cell. Each test builds a new window, brings the scans or the current cell to a starting state,
 * runs its script, then compares the view's zoom, pan or scan and the grid's cell with what is
 * expected. The starting state has to come first, because the expected values count from it.
 */
#include "entry/IndexWindow.h"
#include "grid/IndexGrid.h"
#include "viewer/ScanFixtures.h"
#include "viewer/ScanView.h"
#include "viewer/ScanViewer.h"

#include <QTest>

namespace {

// One pan step is 5 % of these sides, 100 pixels across and 150 down; the expected pans below are
// multiples of those.
constexpr QSize kTallScan(2000, 3000);

// A window with the scan "tall.jpg" (2000 x 3000) shown from its top-left corner.
void showTallScan(IndexWindow &window)
{
    window.openScans(window.makeScans({{"tall.jpg", kTallScan}}));
    window.clickScan("tall.jpg");
    // A failed QCOMPARE returns from this helper only, so the calling test would run on after it.
    // The height is read without waiting: the scan must be in the view when clickScan() returns.
    QCOMPARE(window.form.viewer().scan().height(), quint32(kTallScan.height()));
}

QString repeated(const QString &step, int times)
{
    return QStringList(times, step).join(u' ');
}

} // namespace

class TestKeys : public QObject {
    Q_OBJECT
private slots:
    void zoomKeys_data()
    {
        QTest::addColumn<QString>("script"); // in "1 imię", row 1
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QString>("cell");
        // One press changes the zoom by 0.25 from a start of 1, so two presses out and one in end
        // at 1.25.
        QTest::newRow("Alt+minus") << "Alt+-" << 1.25 << "";
        QTest::newRow("Alt+equals") << "Alt+=" << 0.75 << "";
        QTest::newRow("Alt+plus, where plus needs no Shift") << "Alt++" << 0.75 << "";
        // Three presses already reach 0.25 and the other two must do nothing; in the next row
        // seven reach 2.75 and two are left over.
        QTest::newRow("in as far as it goes") << repeated("Alt+=", 5) << 0.25 << "";
        QTest::newRow("out as far as it goes") << repeated("Alt+-", 9) << 2.75 << "";
        QTest::newRow("while editing") << "type:Jan Alt+- Alt+- Alt+=" << 1.25 << "Jan";
        QTest::newRow("Alt+plus while editing") << "type:Jan Alt++" << 0.75 << "Jan";
        // From here on the zoom has to stay at 1: keypad plus and minus, and the signs with
        // Shift+Alt or Ctrl, are not zoom keys, and none of them may put a character into the
        // cell.
        QTest::newRow("keypad minus") << "Alt+Num+-" << 1.0 << "";
        QTest::newRow("keypad plus") << "Alt+Num++" << 1.0 << "";
        QTest::newRow("keypad while editing") << "type:Jan Alt+Num+- Alt+Num++" << 1.0 << "Jan";
        QTest::newRow("Shift+Alt+minus") << "Shift+Alt+-" << 1.0 << "";
        QTest::newRow("Shift+Alt+plus") << "Shift+Alt++" << 1.0 << "";
        QTest::newRow("Ctrl+minus") << "Ctrl+-" << 1.0 << "";
        QTest::newRow("Ctrl+equals") << "Ctrl+=" << 1.0 << "";
    }
    void zoomKeys()
    {
        QFETCH(QString, script);
        QFETCH(double, zoom);
        QFETCH(QString, cell);
        IndexWindow window;
        window.clickCell("1 imię", 1);
        window.run(script);
        QCOMPARE(window.form.viewer().zoomFactor(), zoom);
        QCOMPARE(window.cell("1 imię", 1), cell);
    }

    // The scan moves by 5 % of its size per key, at any zoom, and the grid keeps its cell.
    void panKeys_data()
    {
        QTest::addColumn<QString>("zoomScript");
        QTest::addColumn<QString>("script"); // from "rok" in row 2 of two
        QTest::addColumn<QPointF>("pan");
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<int>("rows"); // header row included
        const QString down3 = repeated("Alt+Down", 3);
        // Moving the scan never adds a row, on the last row either.
        QTest::newRow("down, zoom 1") << "" << down3 << QPointF(0, 450) << "rok,2" << 3;
        // The pan is counted in scan pixels, so three steps make 450 whether the zoom is 0.25 or
        // 2.75.
        QTest::newRow("down, zoom 0.25")
            << repeated("Alt+=", 3) << down3 << QPointF(0, 450) << "rok,2" << 3;
        QTest::newRow("down, zoom 2.75")
            << repeated("Alt+-", 7) << down3 << QPointF(0, 450) << "rok,2" << 3;
        QTest::newRow("down and up") << ""
                                     << "Alt+Down Alt+Up" << QPointF(0, 0) << "rok,2" << 3;
        QTest::newRow("up at the top") << ""
                                       << "Alt+Up" << QPointF(0, 0) << "rok,2" << 3;
        QTest::newRow("right") << ""
                               << "Alt+Right Alt+Right" << QPointF(200, 0) << "rok,2" << 3;
        QTest::newRow("right and left") << ""
                                        << "Alt+Right Alt+Left" << QPointF(0, 0) << "rok,2" << 3;
        QTest::newRow("left at the edge") << ""
                                          << "Alt+Left" << QPointF(0, 0) << "rok,2" << 3;
        // Not the view's keys: the grid takes them as the arrow alone.
        QTest::newRow("Shift+Alt+Down") << ""
                                        << "Shift+Alt+Down" << QPointF(0, 0) << "rok,3" << 4;
        // Row 2 is the last, so an arrow that reaches the grid appends row 3, and the count,
        // header included, goes from 3 to 4.
        QTest::newRow("Ctrl+Alt+Down") << ""
                                       << "Ctrl+Alt+Down" << QPointF(0, 0) << "rok,3" << 4;
        // Down on the keypad without Num Lock.
        QTest::newRow("keypad arrow") << ""
                                      << "Alt+Num+Down" << QPointF(0, 150) << "rok,2" << 3;
        // From the open editor: Up and Down always, Left and Right only from the text's edges.
        QTest::newRow("editing, down") << ""
                                       << "type:18 " + down3 << QPointF(0, 450) << "rok,2" << 3;
        // Left puts the caret between the 1 and the 8, where Alt+Right neither pans nor leaves the
        // cell.
        QTest::newRow("editing, right inside the text")
            << ""
            << "type:18 Left Alt+Right" << QPointF(0, 0) << "rok,2" << 3;
        // After typing, the caret is at the end, so two presses pan by 200; Home takes it to the
        // start, where Alt+Left brings the pan back to 100.
        QTest::newRow("editing, right at the end and left at the start")
            << ""
            << "type:18 Alt+Right Alt+Right Home Alt+Left" << QPointF(100, 0) << "rok,2" << 3;
    }
    void panKeys()
    {
        QFETCH(QString, zoomScript);
        QFETCH(QString, script);
        QFETCH(QPointF, pan);
        QFETCH(QString, cursor);
        QFETCH(int, rows);
        IndexWindow window;
        showTallScan(window);
        window.clickCell("rok", 1);
        // The zoom is set first, then Down from the only data row appends row 2, the start that
        // the expected cursors count on. With no zoom script the string begins with a space, so
        // run() has to put up with an empty step.
        window.run(zoomScript + " Down");
        window.run(script);
        QCOMPARE(window.form.viewer().panX(), pan.x());
        QCOMPARE(window.form.viewer().panY(), pan.y());
        QCOMPARE(window.cursor(), cursor);
        QCOMPARE(window.grid().RowCount(), rows);
        // What the view shows at its top-left corner is the scan at the pan.
        const QImage shown = window.form.viewer().view()->grab().toImage();
        // Checks what is drawn and not just the numbers reported. At zoom 2.75 view pixel 1, 1
        // lies about 4 scan pixels from the pan instead of 1, so the check counts on both points
        // sharing a tile.
        QVERIFY(
            ScanFixtures::isTileColour(shown.pixelColor(1, 1), int(pan.x()) + 1, int(pan.y()) + 1));
    }

    void panStopsAtTheEdge()
    {
        IndexWindow window;
        showTallScan(window);
        // 21 steps of 150 make 3150, more than the scan's height, so the stop is reached whatever
        // the height of the view.
        window.run(repeated("Alt+Down", 21));
        QCOMPARE(window.form.viewer().panY(), 3000.0 - window.form.viewer().view()->height());
        // The step back starts from the stop itself: presses past the edge must not be saved up,
        // or this one would move the scan by less than 150.
        window.run("Alt+Up");
        QCOMPARE(window.form.viewer().panY(), 3000.0 - window.form.viewer().view()->height() - 150);
    }

    // While an Alt+arrow moves the scan the grid keeps its current cell, until a key is
    // released on the grid or in its editor.
    void cellKeptWhilePanning_data()
    {
        QTest::addColumn<QString>("script"); // from "1 imię", row 1
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<QString>("afterClick"); // on "nazwisko (org)", row 1
        // Only the press is sent, so the panning is still on and the click that follows must leave
        // the cell where it is.
        QTest::newRow("key held") << "press:Alt+Right"
                                  << "1 imię,1"
                                  << "1 imię,1";
        QTest::newRow("Alt released") << "press:Alt+Right release:Alt"
                                      << "1 imię,1"
                                      << "nazwisko (org),1";
        QTest::newRow("key released") << "Alt+Right"
                                      << "1 imię,1"
                                      << "nazwisko (org),1";
        // Released in the editor, the key ends the panning all the same.
        QTest::newRow("while editing") << "type:Jan Alt+Down"
                                       << "1 imię,1"
                                       << "nazwisko (org),1";
        // Return moves on to the next column, so keeping the cell has ended by then and does not
        // hold back later keys.
        QTest::newRow("Enter after it") << "type:Jan Alt+Down Return"
                                        << "imiona,1"
                                        << "nazwisko (org),1";
        QTest::newRow("editor key held") << "type:Jan press:Alt+Down"
                                         << "1 imię,1"
                                         << "1 imię,1";
        // Ctrl+Right moves the cell itself, and the click works although the key is still down: a
        // held key alone does not keep the cell.
        QTest::newRow("Ctrl+Right: no panning") << "press:Ctrl+Right"
                                                << "imiona,1"
                                                << "nazwisko (org),1";
    }
    void cellKeptWhilePanning()
    {
        QFETCH(QString, script);
        QFETCH(QString, cursor);
        QFETCH(QString, afterClick);
        IndexWindow window;
        window.clickCell("1 imię", 1);
        window.run(script);
        QCOMPARE(window.cursor(), cursor);
        window.clickCell("nazwisko (org)", 1);
        QCOMPARE(window.cursor(), afterClick);
    }

    void altDownOnTheLastRowAppendsNothing()
    {
        IndexWindow window;
        showTallScan(window);
        window.clickCell("rok", 1);
        window.run("Alt+Down");
        QCOMPARE(window.form.viewer().panY(), 150.0);
        // The count includes the header, so row 1 is the last row here; an arrow passed on to the
        // grid would have made it 3.
        QCOMPARE(window.grid().RowCount(), 2);
        QCOMPARE(window.cursor(), "rok,1");
    }

    // Ctrl+Down and Ctrl+Up step through the scans tree in depth-first order, loading the
    // scans they reach; the grid moves its cell as for the arrow alone.
    void scanStepping_data()
    {
        QTest::addColumn<QStringList>("expanded");
        QTest::addColumn<QString>("start"); // "" selects nothing, "<root>" the root entry
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("selected");
        // The widths tell the scans apart: x.jpg is 40, y.jpg 48, a.jpg 56 and b.jpg 64. Selecting
        // a folder loads no scan, so the width then stays that of the one shown before.
        QTest::addColumn<int>("scanWidth");
        QTest::addColumn<QString>("cursor");
        const QStringList none;
        // A folder not yet expanded is passed as if it had no entries. The grid meanwhile goes
        // from row 2 to an appended row 3.
        QTest::newRow("folder never shown: its next sibling") << none << "sub1"
                                                              << "Ctrl+Down"
                                                              << "sub2" << 64 << "rok,3";
        QTest::newRow("folder once expanded: its first entry") << QStringList{"sub1"} << "sub1"
                                                               << "Ctrl+Down"
                                                               << "x.jpg" << 40 << "rok,3";
        QTest::newRow("past a folder into the next") << QStringList{"sub2"} << "sub1"
                                                     << "Ctrl+Down Ctrl+Down"
                                                     << "y.jpg" << 48 << "rok,4";
        QTest::newRow("first in a folder: the folder") << QStringList{"sub1"} << "x.jpg"
                                                       << "Ctrl+Up"
                                                       << "sub1" << 40 << "rok,1";
        QTest::newRow("first in the scans folder: the root") << none << "sub1"
                                                             << "Ctrl+Up"
                                                             << "<root>" << 64 << "rok,1";
        QTest::newRow("after an expanded folder: its last entry") << QStringList{"sub2"} << "a.jpg"
                                                                  << "Ctrl+Up"
                                                                  << "y.jpg" << 48 << "rok,1";
        // The selection stops at the end of the tree, while the grid still moves down.
        QTest::newRow("last entry") << none << "b.jpg"
                                    << "Ctrl+Down"
                                    << "b.jpg" << 64 << "rok,3";
        QTest::newRow("root") << none << "<root>"
                              << "Ctrl+Up"
                              << "<root>" << 64 << "rok,1";
        QTest::newRow("nothing selected") << none << ""
                                          << "Ctrl+Down"
                                          << "" << 0 << "rok,3";
        QTest::newRow("Shift+Ctrl+Down") << none << "a.jpg"
                                         << "Shift+Ctrl+Down"
                                         << "a.jpg" << 56 << "rok,3";
        QTest::newRow("while editing") << none << "sub1"
                                       << "type:18 Ctrl+Down"
                                       << "sub2" << 64 << "rok,3";
        QTest::newRow("while editing, up") << QStringList{"sub1"} << "x.jpg"
                                           << "type:18 Ctrl+Up"
                                           << "sub1" << 40 << "rok,1";
    }
    void scanStepping()
    {
        QFETCH(QStringList, expanded);
        QFETCH(QString, start);
        QFETCH(QString, script);
        QFETCH(QString, selected);
        QFETCH(int, scanWidth);
        QFETCH(QString, cursor);
        IndexWindow window;
        const QString root = window.makeScans({{"sub1/x.jpg", QSize(40, 32)},
                                               {"sub2/y.jpg", QSize(48, 32)},
                                               {"a.jpg", QSize(56, 32)},
                                               {"b.jpg", QSize(64, 32)}});
        window.openScans(root);
        for (const QString &folder : expanded)
            window.expandScanFolder(folder);
        if (!start.isEmpty()) {
            window.clickScan("b.jpg"); // a scan in the view to begin with
            window.clickScan(start == "<root>" ? root : start);
        }
        // The cell is clicked after the tree so that the keys start from the grid; Down then
        // appends row 2, from which the expected cursors are counted.
        window.clickCell("rok", 1);
        window.run("Down");
        window.run(script);
        QCOMPARE(window.selectedScan(), selected == "<root>" ? root : selected);
        // A scan the prefetch has not reached yet is decoded off the window's thread.
        QTRY_COMPARE(int(window.form.viewer().scan().width()), scanWidth);
        QCOMPARE(window.cursor(), cursor);
    }
};

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"

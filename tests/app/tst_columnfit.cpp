/*
 * Starts a new index in a real main window and measures the grid's columns: with default widths,
 * with a stored width, and after the fitting command. startIndex shows the window and triggers a
 * menu command, with the file name queued beforehand for the prompter; cutHeadings and
 * shownColumnsWidth then measure the header that results. Sizes come from the live style and
 * fonts, so the window must be laid out before they mean anything.
 */
#include "app/MainWindow.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSettings.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

namespace {

// The heading's text and the header's margins on both sides fit in the column.
QStringList cutHeadings(const IndexGrid &grid)
{
    const QHeaderView &header = *grid.horizontalHeader();
    // The margin is asked of the header's own style, since it differs between platforms, and
    // counts twice because the heading has one on each side.
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    QStringList cut;
    for (int c = 0; c < grid.ColCount(); ++c)
        if (grid.isColumnVisible(c) &&
            header.fontMetrics().horizontalAdvance(grid.columnTitle(c)) + 2 * margin >
                header.sectionSize(c))
            cut << grid.columnTitle(c);
    return cut;
}

// Hidden columns take no room in the viewport, so they are left out of the sum.
int shownColumnsWidth(const IndexGrid &grid)
{
    int total = 0;
    for (int c = 0; c < grid.ColCount(); ++c)
        if (grid.isColumnVisible(c))
            total += grid.horizontalHeader()->sectionSize(c);
    return total;
}

// A failed QVERIFY in here returns from this helper and not from the test that called it.
void startIndex(MainWindow &window, ScriptedPrompter &prompter, const char *command,
                const QString &fileName)
{
    window.resize(1500, 950);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The answer has to be queued first, because the command asks for the file while trigger is
    // still running.
    prompter.answerFile(fileName);
    window.findChild<QAction *>(QLatin1String(command))->trigger();
}

} // namespace

class TestColumnFit : public QObject {
    Q_OBJECT
private slots:
    // A newcomer's columns show every heading whole and fill the window's width; marriages'
    // many columns are wider than it and scroll.
    void newcomerColumnsFillTheWindow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("fits");
        QTest::newRow("births") << "newBirthsIndex" << true;
        QTest::newRow("marriages") << "newMarriagesIndex" << false;
        QTest::newRow("deaths") << "newDeathsIndex" << true;
    }
    void newcomerColumnsFillTheWindow()
    {
        QFETCH(QString, command);
        QFETCH(bool, fits);
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow window(prompter);
        startIndex(window, prompter, qPrintable(command), settings.path() + "/nowy.b.csv");
        IndexGrid &grid = window.grid();
        QTRY_VERIFY(grid.isVisible());
        QVERIFY2(cutHeadings(grid).isEmpty(), qPrintable(cutHeadings(grid).join(", ")));
        const int room = grid.viewport()->width();
        // For marriages the whole headings are what counts; their total width is not compared with
        // the window.
        if (!fits)
            return;
        QVERIFY2(shownColumnsWidth(grid) <= room,
                 qPrintable(QStringLiteral("%1 > %2").arg(shownColumnsWidth(grid)).arg(room)));
        // At least nine tenths must be filled: with 1400 pixels of room the columns must take more
        // than 1260.
        QVERIFY2(shownColumnsWidth(grid) > room * 9 / 10,
                 qPrintable(QStringLiteral("%1 of %2").arg(shownColumnsWidth(grid)).arg(room)));
    }

    // Widths the indexer already has are left as they are.
    void storedWidthsWin()
    {
        TestSettings settings;
        // Stored before the window is built, so that the width is already there when the window
        // and its index are set up.
        TestSettings::put({{"Kolumny/Urodzenia/b_rok_width", 333}});
        ScriptedPrompter prompter;
        MainWindow window(prompter);
        startIndex(window, prompter, "newBirthsIndex", settings.path() + "/nowy.b.csv");
        IndexGrid &grid = window.grid();
        // The column is searched for by its caption, and -1 remaining afterwards means that the
        // grid doesn't show that caption.
        int year = -1;
        for (int c = 0; c < grid.ColCount(); ++c)
            if (grid.columnTitle(c) == Catalogue::definition(IndexKind::Births, 2).caption)
                year = c;
        QVERIFY(year >= 0);
        QCOMPARE(grid.columnOwnWidth(year), 333);
        // The neighbour has nothing stored and keeps the catalogue's width, so one stored value
        // must not affect other columns.
        QCOMPARE(grid.columnOwnWidth(year + 1), Catalogue::definition(IndexKind::Births, 3).width);
    }

    // "Dopasuj szerokości kolumn": the widest of the heading and the cells on screen, a long
    // entry included.
    void fitToShownCells()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow window(prompter);
        startIndex(window, prompter, "newBirthsIndex", settings.path() + "/nowy.b.csv");
        IndexGrid &grid = window.grid();
        QTRY_VERIFY(grid.isVisible());
        const int c = grid.firstStopColumn();
        const QByteArray longEntry = "Bardzo długa nazwa miejscowości nad Wisłą i Sanem";
        grid.setCell(c, 1, longEntry);
        window.findChild<QAction *>(QStringLiteral("fitColumns"))->trigger();
        // Strictly wider than the text itself, so that the cell's entry is not cut.
        QVERIFY(grid.horizontalHeader()->sectionSize(c) >
                grid.fontMetrics().horizontalAdvance(QString::fromUtf8(longEntry)));
        QVERIFY(cutHeadings(grid).isEmpty());
        // An empty column is as wide as its heading, not as it was.
        const int empty = grid.ColCount() - 1;
        // The 40 pixels leave room for the header's margins and the style's additions around the
        // text.
        QVERIFY(grid.horizontalHeader()->sectionSize(empty) <
                grid.fontMetrics().horizontalAdvance(grid.columnTitle(empty)) + 40);
    }
};

QTEST_MAIN(TestColumnFit)
#include "tst_columnfit.moc"

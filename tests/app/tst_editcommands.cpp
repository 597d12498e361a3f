// The "Edycja" commands through real keys on the main window: each kind of undo step across a
// save, rows, the rectangular selection and the clipboard.
#include "entry/IndexWindow.h"

#include "app/EditCommands.h"
#include "grid/CellEditor.h"
#include "grid/IndexGrid.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QTest>

namespace {

// Captions in the order in which cells() joins them, so every expected string below has five
// fields: "1867|5||Jan|" is year, record, empty suffix, first name and empty further names.
const QStringList kShown = {"rok", "akt", "sufix", "1 imię", "imiona"};

// Every row's cells of the shown columns: rows separated by '/', cells by '|'.
QString cells(IndexWindow &window)
{
    // Row 0 of the grid is the heading, so the data runs from 1 to RowCount() - 1.
    QStringList rows;
    for (int row = 1; row < window.grid().RowCount(); ++row) {
        QStringList row_cells;
        for (const QString &caption : kShown)
            row_cells << window.cell(caption, row);
        rows << row_cells.join(u'|');
    }
    return rows.join(u'/');
}

// Saves with the real key and reads the file back, so comparisons are made on the bytes written. A
// file that can't be opened gives an empty result.
QByteArray saved(IndexWindow &window)
{
    window.run(QStringLiteral("Ctrl+S"));
    QFile file(window.dir.filePath(QStringLiteral("index.b.csv")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two typed rows to work on.
void fillTwoRows(IndexWindow &window)
{
    // The new index already has its first row; the second must be inserted before its cells can be
    // set.
    window.setCell("rok", 1, "1867");
    window.setCell("akt", 1, "5");
    window.setCell("1 imię", 1, "Jan");
    window.grid().insertRow(2);
    window.setCell("rok", 2, "1868");
    window.setCell("akt", 2, "6");
    window.setCell("1 imię", 2, "Ewa");
}

} // namespace

// Keys are given to run() as a script of words separated by spaces: "click:akt,2" clicks column
// "akt" in row 2, "type:" enters text, and other words are keys.
class TestEditCommands : public QObject {
    Q_OBJECT
private slots:
    void eachStepUndoneAndRedoneAcrossASave_data();
    void eachStepUndoneAndRedoneAcrossASave();
    void pasteFollowsTheTypingRules();
    void copyLeavesHiddenColumnsOut();
    void deleteEmptiesOnlyASelectionOfSeveralCells();
    void editorKeepsItsOwnKeys();
    void menuShowsTheCommandsAndTheirKeys();
};

void TestEditCommands::eachStepUndoneAndRedoneAcrossASave_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("undoneAt"); // the current cell after undoing

    // Four letters and Enter must be taken back by a single undo, not letter by letter.
    QTest::newRow("typed cell, keystrokes as one step") << "click:imiona,2 type:Anna Enter"
                                                        << "1867|5||Jan|/1868|6||Ewa|Anna"
                                                        << "imiona,2";
    // Down on the last row appends a row, and the year 1868 is copied from the row above. Undo has
    // to take away the row together with its filled year.
    QTest::newRow("row appended by Down and filled") << "click:akt,2 Down"
                                                     << "1867|5||Jan|/1868|6||Ewa|/1868||||"
                                                     << "akt,2";
    // The new row goes above the current one, so its year comes from row 1 and is 1867, while the
    // old row 2 becomes row 3.
    QTest::newRow("inserted row") << "click:akt,2 Ctrl+Ins"
                                  << "1867|5||Jan|/1867||||/1868|6||Ewa|"
                                  << "akt,2";
    // The selection covers both rows, yet the result has one empty row: the index is not left
    // without any.
    QTest::newRow("removed rows of the selection") << "click:akt,1 Shift+Down Ctrl+Del"
                                                   << "||||"
                                                   << "akt,1";
    // The block is two rows by three columns, from "akt" to "1 imię". The year lies outside it and
    // survives.
    QTest::newRow("cut of a block") << "click:akt,1 Shift+Right Shift+Right Shift+Down Ctrl+X"
                                    << "1867||||/1868||||"
                                    << "akt,1";
}

void TestEditCommands::eachStepUndoneAndRedoneAcrossASave()
{
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(QString, undoneAt);

    IndexWindow window;
    // Switched on because two of the expected results contain a year filled from the row above.
    window.form.configuration().setFillYear(true);
    fillTwoRows(window);
    const QString before = cells(window);
    // This save comes between filling the rows and the tested step, and further saves follow each
    // change, so the undo history has to survive saving.
    const QByteArray savedBefore = saved(window);

    window.run(keys);
    QCOMPARE(cells(window), after);
    const QByteArray savedAfter = saved(window);
    // Guards the comparisons below: if the step had not reached the file, equal files would prove
    // nothing.
    QVERIFY(savedAfter != savedBefore);

    window.run(QStringLiteral("Ctrl+Z"));
    QCOMPARE(cells(window), before);
    QCOMPARE(window.cursor(), undoneAt);
    // Undoing has to restore the file byte for byte, not merely the five columns shown in cells().
    QCOMPARE(saved(window), savedBefore);

    window.run(QStringLiteral("Ctrl+Y"));
    QCOMPARE(cells(window), after);
    QCOMPARE(saved(window), savedAfter);
    // The second redo shortcut is tried with the history already at its end, where it must change
    // nothing.
    window.run(QStringLiteral("Ctrl+Shift+Z"));
    QCOMPARE(cells(window), after); // nothing more to redo
    window.run(QStringLiteral("Ctrl+Z"));
    QCOMPARE(cells(window), before);
}

void TestEditCommands::pasteFollowsTheTypingRules()
{
    IndexWindow window;
    window.form.configuration().setFillYear(true);
    fillTwoRows(window);
    // The hidden column gets a value first, so that a paste writing into it would be noticed.
    window.setCell("sufix", 2, "b");
    window.grid().setColumnVisible(window.column("sufix"), false);
    // The editor's limit must hold for pasted text as well: "Zbigniew" becomes "Zbigni".
    window.grid().cellEditor()->setMaxLength(6);
    const QString before = cells(window);

    // A block from a spreadsheet: digits with junk, names, a row past the end.
    QGuiApplication::clipboard()->setText(
        QStringLiteral("12a\tZbigniew\tMaria\r\n1/3\tOla\t\r\n7\tŻaneta Anna\tx\r\n"));
    // Pasting starts at "akt" in row 2 and needs rows 3 and 4 to be appended. "12a" becomes 12 and
    // "1/3" becomes 13, as the number column keeps digits only. The second field goes to "1 imię",
    // past the hidden suffix, and "Żaneta Anna" is cut to "Żaneta".
    window.run(QStringLiteral("click:akt,2 Ctrl+V"));
    // The hidden column keeps its cell; appended rows are not filled; names cut to six.
    QCOMPARE(cells(window), "1867|5||Jan|/1868|12|b|Zbigni|Maria/|13||Ola|/|7||Żaneta|x");
    // The current cell stays at the corner where pasting began, although rows were appended below
    // it.
    QCOMPARE(window.cursor(), "akt,2");
    // The dictionary learns the name as it stands in the cell, after cutting, and not the longer
    // clipboard text.
    QCOMPARE(window.dictionary("BDImiona").findCompletion("Zbigni"), "Zbigni");
    QCOMPARE(window.dictionary("BDImiona").findCompletion("Ola"), "Ola");
    QCOMPARE(window.dictionary("BDImiona").findCompletion("Żaneta"), "Żaneta");

    // One undo takes back the overwritten cells and both appended rows.
    window.run(QStringLiteral("Ctrl+Z"));
    QCOMPARE(cells(window), before);
    // The dictionaries keep what they learnt.
    QCOMPARE(window.dictionary("BDImiona").findCompletion("Ola"), "Ola");
}

void TestEditCommands::copyLeavesHiddenColumnsOut()
{
    IndexWindow window;
    fillTwoRows(window);
    window.setCell("sufix", 1, "a");
    window.grid().setColumnVisible(window.column("sufix"), false);

    // Two steps right from "rok" end at "1 imię", because the hidden suffix is stepped over; its
    // "a" must not show up in the copied text.
    window.run(QStringLiteral("click:rok,1 Shift+Right Shift+Right Shift+Down Ctrl+C"));
    QCOMPARE(QGuiApplication::clipboard()->text(), "1867\t5\tJan\n1868\t6\tEwa\n");

    // The same rectangle by Shift+click, then by dragging.
    window.clickCell("rok", 2);
    // Model rows start at 0 while grid rows count the heading, so model row 0 is the grid's row 1.
    const QModelIndex corner = window.grid().model()->index(0, window.column("1 imię"));
    QTest::mouseClick(window.grid().viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      window.grid().visualRect(corner).center());
    QCOMPARE(window.cursor(), "1 imię,1");
    window.run(QStringLiteral("Ctrl+C"));
    QCOMPARE(QGuiApplication::clipboard()->text(), "1867\t5\tJan\n1868\t6\tEwa\n");

    // The drag starts one column further right than the earlier selections, so the year is missing
    // from the copied text.
    const QModelIndex start = window.grid().model()->index(0, window.column("akt"));
    const QModelIndex end = window.grid().model()->index(1, window.column("1 imię"));
    QTest::mousePress(window.grid().viewport(), Qt::LeftButton, {},
                      window.grid().visualRect(start).center());
    QTest::mouseMove(window.grid().viewport(), window.grid().visualRect(end).center());
    QTest::mouseRelease(window.grid().viewport(), Qt::LeftButton, {},
                        window.grid().visualRect(end).center());
    window.run(QStringLiteral("Ctrl+C"));
    QCOMPARE(QGuiApplication::clipboard()->text(), "5\tJan\n6\tEwa\n");

    window.run(QStringLiteral("Ctrl+A Ctrl+C"));
    // The text begins with the year, and two line ends mean two copied rows, the heading not among
    // them.
    QVERIFY(QGuiApplication::clipboard()->text().startsWith("1867\t5\tJan\t"));
    QCOMPARE(QGuiApplication::clipboard()->text().count(u'\n'), 2);
}

void TestEditCommands::deleteEmptiesOnlyASelectionOfSeveralCells()
{
    IndexWindow window;
    fillTwoRows(window);
    // With a single current cell Delete does nothing, so a stray key can't lose an entry.
    window.run(QStringLiteral("click:akt,1 Delete"));
    QCOMPARE(window.cell("akt", 1), "5");
    // The selection grows from the same cell to two rows by three columns, and now the key empties
    // it as one undoable step.
    window.run(QStringLiteral("Shift+Down Shift+Right Shift+Right Delete"));
    QCOMPARE(cells(window), "1867||||/1868||||");
    window.run(QStringLiteral("Ctrl+Z"));
    QCOMPARE(cells(window), "1867|5||Jan|/1868|6||Ewa|");
}

void TestEditCommands::editorKeepsItsOwnKeys()
{
    IndexWindow window;
    fillTwoRows(window);
    UndoHistory &history = window.form.edit().history();
    // The rows filled above may have left steps of their own, so the count is compared with this
    // starting value and not with zero.
    const int steps = history.undoCount();
    // Inside the editor Ctrl+A selects its text and Ctrl+Z undoes its own typing.
    window.run(QStringLiteral("click:imiona,1 type:Anna Ctrl+A type:Ola Ctrl+Z"));
    QVERIFY(window.grid().isEditing());
    QCOMPARE(window.grid().cellEditor()->text(), "Anna");
    window.run(QStringLiteral("Enter"));
    // Ctrl+Z in the editor replaced "Ola" by the earlier "Anna", and Enter stores what the editor
    // then holds.
    QCOMPARE(window.cell("imiona", 1), "Anna");
    // However much was typed and undone inside the editor, the history gains one step.
    QCOMPARE(history.undoCount(), steps + 1);
    // From the grid, the whole editing goes at once.
    window.run(QStringLiteral("Ctrl+Z"));
    QCOMPARE(window.cell("imiona", 1), "");
}

void TestEditCommands::menuShowsTheCommandsAndTheirKeys()
{
    IndexWindow window;
    const QList<QAction *> menus = window.form.menuBar()->actions();
    QStringList titles;
    for (const QAction *menu : menus)
        titles << menu->text();
    // Only the order is fixed, so other menus may be added between these. A missing "Edycja" gives
    // -1 and fails here.
    QVERIFY(titles.indexOf("Edycja") > titles.indexOf("Indeksy"));
    QVERIFY(titles.indexOf("Edycja") < titles.indexOf("Skany"));
    auto *edit = window.form.findChild<QMenu *>(QStringLiteral("editMenu"));
    QVERIFY(edit);
    QStringList items;
    for (const QAction *action : edit->actions())
        if (!action->isSeparator())
            items << action->text() + u'=' + action->shortcut().toString();
    // The first ten items are compared, so later additions at the end of the menu don't matter. An
    // item without keys ends in a bare '=', as "Przenumeruj L.p." does.
    QCOMPARE(
        items.mid(0, 10),
        (QStringList{"Cofnij=Ctrl+Z", "Ponów=Ctrl+Y", "Wstaw wiersz=Ctrl+Ins",
                     "Usuń wiersze=Ctrl+Del", "Przenumeruj L.p.=", "Wytnij=Ctrl+X", "Kopiuj=Ctrl+C",
                     "Wklej=Ctrl+V", "Wyczyść komórki=Del", "Zaznacz wszystko=Ctrl+A"}));

    // "Przenumeruj L.p." from the menu, as one step.
    window.setCell("rok", 1, "1867");
    // Down is pressed on the last row twice, which makes three rows; the middle one is then
    // misnumbered on purpose.
    window.run(QStringLiteral("click:rok,1 Down Down"));
    window.setCell("L.p.", 2, "9");
    window.form.findChild<QAction *>(QStringLiteral("renumber"))->trigger();
    // The three numbers are joined into one string, so "123" means 1, 2 and 3 in order.
    QCOMPARE(window.cell("L.p.", 1) + window.cell("L.p.", 2) + window.cell("L.p.", 3), "123");
    window.run(QStringLiteral("Ctrl+Z"));
    // The wrong 9 comes back, which shows that undo reversed the renumbering and not the edit
    // before it.
    QCOMPARE(window.cell("L.p.", 2), "9");
}

QTEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"

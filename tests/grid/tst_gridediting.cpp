/*
 * Drives cell editing through key, mouse and clipboard events and checks how the editor opens,
 * what reaches the cell, and what ends the editing. Each test builds a GridHarness, sends its
 * input by script or through Keyboard, then compares the log, the cell's bytes or the cursor.
 * Typed text goes into the cell at once, so cell() can be checked while the editor is still open.
 * Placing the cursor can log events itself, so a test that compares the whole log clears it first.
 */
#include "GridHarness.h"

#include "grid/CellEditor.h"
#include "support/Keyboard.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

QString lastEditor(const QStringList &log)
{
    return log.filter("editor").value(0);
}

} // namespace

class TestGridEditing : public QObject {
    Q_OBJECT
private slots:
    void typingOpensTheEditorWithTheCharacter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("cell");
        QTest::newRow("one letter replaces the text") << "x" << QByteArray("x");
        QTest::newRow("more letters") << "Kowal" << QByteArray("Kowal");
        // Four characters make seven bytes. d is written as \x64 because it is a hex digit and
        // would join the escape before it.
        QTest::newRow("Polish letters as UTF-8")
            << "Łódź" << QByteArray("\xc5\x81\xc3\xb3\x64\xc5\xba");
        QTest::newRow("space") << " a" << QByteArray(" a");
    }

    void typingOpensTheEditorWithTheCharacter()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, cell);
        GridHarness h({"abc|def"});
        QVERIFY(h.grid().setCurrentCell(1, 1));
        h.log.clear();
        Keyboard::type(typed);
        QVERIFY(h.grid().isEditing());
        QCOMPARE(QApplication::focusWidget(), h.grid().cellEditor());
        QCOMPARE(h.grid().cellEditor()->text(), typed);
        // Written into the cell while typed, before the editor closes.
        QCOMPARE(h.grid().cell(1, 1), cell);
        QCOMPARE(h.log.filter("editor"), QStringList{"editor 1,1"});
        QCOMPARE(h.log.filter("keyPress").size(), typed.size());
        QCOMPARE(h.log.filter("edit 1,1").last(), "edit 1,1 " + typed);
        // The space in "edit " keeps the "editor" entry out of the count. Łódź gives 4 edits, one
        // per character and not per byte.
        QCOMPARE(h.log.filter("edit ").size(), typed.size());
    }

    void openingShowsTheTextAllSelected_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("F2") << "F2";
        QTest::newRow("double click") << "double click";
    }

    void openingShowsTheTextAllSelected()
    {
        QFETCH(QString, how);
        // The cell's UTF-8 bytes are shown as text.
        GridHarness h({"abc|Łódź", "ghi|jkl"});
        QVERIFY(h.grid().setCurrentCell(1, 1));
        h.log.clear();
        if (how == "F2")
            Keyboard::key(Qt::Key_F2);
        else
            h.doubleClick(0, 2);
        QVERIFY(h.grid().isEditing());
        const QString text = how == "F2" ? QStringLiteral("Łódź") : "ghi";
        QCOMPARE(h.grid().cellEditor()->text(), text);
        QCOMPARE(h.grid().cellEditor()->selectedText(), text);
        QCOMPARE(lastEditor(h.log), how == "F2" ? "editor 1,1" : "editor 0,2");
        // The text put in on opening is no change.
        QCOMPARE(h.log.filter("edit "), QStringList());
    }

    void discardedCharactersAreNotTyped()
    {
        GridHarness h({"abc|def"});
        // Replaces the harness's filter but keeps logging, so refused characters are counted as
        // well.
        h.grid().setTypingFilter([&h](QChar ch) {
            h.log << QStringLiteral("keyPress ") + ch;
            return !ch.isDigit();
        });
        QVERIFY(h.grid().setCurrentCell(0, 1));
        Keyboard::type("1");
        QVERIFY(!h.grid().isEditing());
        QCOMPARE(h.grid().cell(0, 1), "abc");
        // 2 is refused with the editor closed, x opens it, 3 and 4 are refused inside it. With the
        // first 1 that makes 6 questions.
        Keyboard::type("2x3y4");
        QCOMPARE(h.grid().cell(0, 1), "xy");
        QCOMPARE(h.log.filter("keyPress").size(), 6);
    }

    void lineBreaksNeverReachACell_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QByteArray>("cell");
        // The paste lands after a typed y. CR LF becomes one space, a lone CR or LF one space
        // each, and NUL vanishes.
        QTest::newRow("CR LF") << "a\r\nb" << QByteArray("ya b");
        QTest::newRow("LF and CR") << "a\nb\rc" << QByteArray("ya b c");
        QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << QByteArray("yab");
        QTest::newRow("trailing line break") << "a\r\n" << QByteArray("ya ");
    }

    void lineBreaksNeverReachACell()
    {
        QFETCH(QString, pasted);
        QFETCH(QByteArray, cell);
        GridHarness h({"abc"});
        Keyboard::type("y");
        QApplication::clipboard()->setText(pasted);
        Keyboard::key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(h.grid().cell(0, 1), cell);
        QCOMPARE(h.log.last(), "edit 0,1 " + QString::fromUtf8(cell));
    }

    void bytesStayExactUnlessEdited()
    {
        // Not valid UTF-8, so decoding and encoding it again would change it; closing an untouched
        // editor has to leave the bytes as they were.
        const QByteArray invalid("\xff\xfe z\xc3", 5);
        GridHarness h({"abc"});
        h.grid().setCell(0, 1, invalid);
        // With a single cell Return has nowhere to go, so the next F2 opens the same cell.
        h.run("F2 Return");
        QCOMPARE(h.grid().cell(0, 1), invalid);
        // Escape puts back the bytes the cell had when the editor opened.
        h.run("F2 type:x");
        QCOMPARE(h.grid().cell(0, 1), "x");
        h.run("Escape");
        QVERIFY(!h.grid().isEditing());
        QCOMPARE(QApplication::focusWidget(), &h.grid());
        QCOMPARE(h.grid().cell(0, 1), invalid);
        QCOMPARE(h.log.filter("done"), QStringList{"done 0,1 " + QString::fromUtf8(invalid)});
    }

    // Editing done comes once per ending, while the cursor still stands on the edited cell.
    void editingDone_data()
    {
        // script is replayed first, then how adds a step a script cannot express: "other" clicks
        // the line edit, "focusless" calls reportFocuslessMousePress(). The test starts on cell
        // 1,1, which holds b.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("done");
        QTest::addColumn<QString>("cursor");
        // The entry names 1,1 even where the cursor ends elsewhere, which proves that the signal
        // comes before the move.
        const QStringList once{"done 1,1 x"};
        QTest::newRow("Enter") << "type:x Return"
                               << "" << once << "2,1";
        QTest::newRow("Tab") << "type:x Tab"
                             << "" << once << "2,1";
        QTest::newRow("Shift+Tab") << "type:x Shift+Tab"
                                   << "" << once << "0,1";
        QTest::newRow("Down") << "type:x Down"
                              << "" << once << "1,2";
        QTest::newRow("click on another cell") << "type:x click:0,2"
                                               << "" << once << "0,2";
        QTest::newRow("focus to another widget") << "type:x"
                                                 << "other" << once << "1,1";
        // This press reports the edit as done but leaves the editor open, unlike the loss of focus
        // above.
        QTest::newRow("focusless press while editing") << "type:x"
                                                       << "focusless" << once << "1,1";
        QTest::newRow("F2 and Enter without change") << "F2 Return"
                                                     << "" << QStringList{"done 1,1 b"} << "2,1";
        // Losing the focus is reported even when no editor was open, with the cell's present text.
        QTest::newRow("grid loses the focus") << ""
                                              << "other" << QStringList{"done 1,1 b"} << "1,1";
        QTest::newRow("focusless press on the grid")
            << ""
            << "focusless" << QStringList{"done 1,1 b"} << "1,1";
        QTest::newRow("Escape") << "type:x Escape"
                                << "" << QStringList() << "1,1";
        QTest::newRow("moving without editing") << "Right Down"
                                                << "" << QStringList() << "2,2";
    }

    void editingDone()
    {
        QFETCH(QString, script);
        QFETCH(QString, how);
        QFETCH(QStringList, done);
        QFETCH(QString, cursor);
        GridHarness h({"a|b|c", "d|e|f"});
        QVERIFY(h.grid().setCurrentCell(1, 1));
        h.run(script);
        if (how == "other")
            QTest::mouseClick(&h.other(), Qt::LeftButton);
        else if (how == "focusless")
            h.grid().reportFocuslessMousePress();
        QCOMPARE(h.log.filter("done"), done);
        QCOMPARE(h.cursor(), cursor);
        // An empty script never opened the editor, so it is open afterwards only in the row that
        // typed x.
        if (how == "focusless")
            QCOMPARE(h.grid().isEditing(), !script.isEmpty());
        else
            QVERIFY(!h.grid().isEditing());
    }

    void focuslessPressElsewhereReportsNothing()
    {
        GridHarness h({"a|b"});
        h.other().setFocus();
        QCOMPARE(QApplication::focusWidget(), &h.other());
        // Taking the focus from the grid has already logged a done, which is not the one under
        // test.
        h.log.clear();
        h.grid().reportFocuslessMousePress();
        QCOMPARE(h.log.filter("done"), QStringList());
    }

    // Set-edit-text, editing-done, the move, then key-up from the grid itself.
    void orderOfEventsForEnterOnTheLastColumn_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("events");
        // Return from the last column goes to column 0 of the next row. There is no "keyUp X"
        // because the editor has the focus by the time x is released; Return closes it, so its
        // release reaches the grid.
        QTest::newRow("moves to the next row")
            << 1 << QStringList{"keyDown X",  "keyPress x", "editor 2,1", "edit 2,1 x",
                                "done 2,1 x", "select 0,2", "moved 0,2",  "keyUp Return"};
        // There is no next row, so the guard is not even asked, but the editor still closes.
        QTest::newRow("stays on the last row")
            << 2 << QStringList{"keyDown X",  "keyPress x", "editor 2,2",
                                "edit 2,2 x", "done 2,2 x", "keyUp Return"};
    }

    void orderOfEventsForEnterOnTheLastColumn()
    {
        QFETCH(int, row);
        QFETCH(QStringList, events);
        GridHarness h({"a|b|c", "d|e|f"});
        QVERIFY(h.grid().setCurrentCell(2, row));
        h.log.clear();
        h.run("type:x Return");
        QCOMPARE(h.log, events);
    }

    void keyReleasesInTheEditorGoToTheEditorOnly()
    {
        GridHarness h({"a|b"});
        // The spy is set before the editor opens, so it also catches the release of k, whose press
        // went to the grid: k and Left make 2.
        QSignalSpy released(h.grid().cellEditor(), &CellEditor::keyReleased);
        h.run("type:k Left");
        QCOMPARE(released.size(), 2);
        QCOMPARE(released.at(1).at(0).toInt(), int(Qt::Key_Left));
        QCOMPARE(h.log.filter("keyUp"), QStringList());
        h.run("Return Right");
        QCOMPARE(h.log.filter("keyUp"), (QStringList{"keyUp Return", "keyUp Right"}));
        QCOMPARE(released.size(), 2);
    }

    // Keys the editor hands to the grid's key-down as well, and what they do there.
    void keyDownFromTheEditor_data()
    {
        // opening sets the text cursor: after "type:xy" it stands at the end, "Home" takes it to
        // the start, and F2 selects the whole text. keyDown lists what the grid must report, text
        // what the cell holds afterwards.
        QTest::addColumn<QString>("opening");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QStringList>("keyDown");
        QTest::addColumn<QString>("text");
        const Qt::KeyboardModifiers none;
        const QStringList nothing;
        QTest::newRow("Up") << "type:xy" << Qt::Key_Up << none << QStringList{"keyDown Up"} << "xy";
        QTest::newRow("Ctrl+Down")
            << "type:xy" << Qt::Key_Down << Qt::KeyboardModifiers(Qt::ControlModifier)
            << QStringList{"keyDown Down"} << "xy";
        QTest::newRow("minus types and goes down")
            << "type:xy" << Qt::Key_Minus << none << QStringList{"keyDown -"} << "xy-";
        QTest::newRow("Alt+equals goes down, types nothing")
            << "type:xy" << Qt::Key_Equal << Qt::KeyboardModifiers(Qt::AltModifier)
            << QStringList{"keyDown ="} << "xy";
        QTest::newRow("keypad minus only types")
            << "type:xy" << Qt::Key_Minus << Qt::KeyboardModifiers(Qt::KeypadModifier) << nothing
            << "xy-";
        // Without a selection, Alt with a sideways arrow goes to the grid only when the text
        // cursor cannot move further that way; otherwise it stays in the editor.
        QTest::newRow("Alt+Right at the end")
            << "type:xy" << Qt::Key_Right << Qt::KeyboardModifiers(Qt::AltModifier)
            << QStringList{"keyDown Right"} << "xy";
        QTest::newRow("Alt+Left at the end stays in the text")
            << "type:xy" << Qt::Key_Left << Qt::KeyboardModifiers(Qt::AltModifier) << nothing
            << "xy";
        // With the whole text selected Alt+Left counts as being at the edge, while plain Left
        // still belongs to the text.
        QTest::newRow("Alt+Left with all selected")
            << "F2" << Qt::Key_Left << Qt::KeyboardModifiers(Qt::AltModifier)
            << QStringList{"keyDown Left"} << "e";
        QTest::newRow("Alt+Left at the start")
            << "type:xy Home" << Qt::Key_Left << Qt::KeyboardModifiers(Qt::AltModifier)
            << QStringList{"keyDown Left"} << "xy";
        QTest::newRow("plain Left stays in the text")
            << "F2" << Qt::Key_Left << none << nothing << "e";
        QTest::newRow("letters stay in the text")
            << "type:xy" << Qt::Key_Z << none << nothing << "xyz";
    }

    void keyDownFromTheEditor()
    {
        QFETCH(QString, opening);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QStringList, keyDown);
        QFETCH(QString, text);
        GridHarness h({"a|b|c", "d|e|f"});
        QVERIFY(h.grid().setCurrentCell(1, 2));
        // The moves the grid would make are refused, as while the scan is being panned.
        h.allowMoves = false;
        h.run(opening);
        QVERIFY(h.grid().isEditing());
        h.log.clear();
        Keyboard::press(key, modifiers);
        QCOMPARE(h.log.filter("keyDown"), keyDown);
        QCOMPARE(h.grid().cell(1, 2), text.toUtf8());
        QVERIFY(h.grid().isEditing());
        // A grid move is asked for exactly when an arrow went down to the grid.
        QCOMPARE(h.log.filter("select").size(),
                 keyDown.filter(QRegularExpression("keyDown (Up|Down|Left|Right)")).size());
        QCOMPARE(h.cursor(), "1,2");
    }

    void altLeftInsideTheTextMovesTheTextCursor()
    {
        GridHarness h({"a"});
        h.run("type:xyz");
        Keyboard::press(Qt::Key_Left, Qt::AltModifier);
        // From 3 to 2: there was text to the left, so the key stays with the editor.
        QCOMPARE(h.grid().cellEditor()->cursorPosition(), 2);
        QVERIFY(h.log.filter("keyDown Left").isEmpty());
    }

    // Scrolling, widths and moves of other columns, and hiding its own column.
    void editorFollowsItsCell()
    {
        // Sixty rows do not fit into a window 400 pixels high, so there is something to scroll.
        GridHarness h(QStringList(60, "a|b|c"));
        IndexGrid &grid = h.grid();
        QVERIFY(grid.setCurrentCell(1, 3));
        h.run("type:q");
        const QPersistentModelIndex edited = grid.model()->index(2, 1);
        QWidget *editor = grid.cellEditor();
        QCOMPARE(editor->geometry(), grid.visualRect(edited));
        grid.setColumnOwnWidth(0, 150);
        // Retries for a while, because the editor may be placed only when the event loop runs.
        QTRY_COMPARE(editor->geometry(), grid.visualRect(edited));
        grid.verticalScrollBar()->setValue(2);
        QTRY_COMPARE(editor->geometry(), grid.visualRect(edited));
        grid.moveColumn(1, 2);
        QCOMPARE(edited.column(), 2);
        QTRY_COMPARE(editor->geometry(), grid.visualRect(edited));
        // Goes on typing after the move: r must land in the cell's new place, 2,3, and not in
        // column 1 where editing began.
        h.run("type:r");
        QCOMPARE(grid.cell(2, 3), "qr");
        // Hiding the edited column ends the editing with a done for 2,3, and only then moves the
        // cursor to the visible column 1.
        grid.setColumnVisible(2, false);
        QVERIFY(!grid.isEditing());
        QCOMPARE(h.log.filter("done"), QStringList{"done 2,3 qr"});
        QCOMPARE(h.cursor(), "1,3");
    }

    void editorChosenEachTimeItOpens()
    {
        GridHarness h({"a|b", "c|d"});
        // Return goes from 0,1 to 1,1, typing q opens that cell, Tab wraps to 0,2 and F2 opens it:
        // three openings, three entries.
        h.run("F2 Return type:q Tab F2 Escape");
        QCOMPARE(h.log.filter("editor"), (QStringList{"editor 0,1", "editor 1,1", "editor 0,2"}));
    }
};

QTEST_MAIN(TestGridEditing)
#include "tst_gridediting.moc"

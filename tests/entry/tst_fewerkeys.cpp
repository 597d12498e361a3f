// The keys that save the indexer's hands: the row wrap, Tab stops, ditto, the choice among
// the proposals and the two proposal options, all through real key events on the main window.
#include "IndexWindow.h"
#include "entry/TypingRules.h"
#include "grid/CellEditor.h"
#include "grid/IndexColumns.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

namespace {

// The editor's text with the selection in brackets, or a bar where the text cursor stands.
QString shown(const QLineEdit &editor)
{
    // Without a selection the bar alone is put in: "jan" with the text cursor at its end gives
    // "jan|".
    QString text = editor.text();
    if (!editor.hasSelectedText())
        return text.insert(editor.cursorPosition(), u'|');
    const int start = editor.selectionStart();
    // The closing bracket goes in first, because inserting at the start would shift the end by
    // one. For "nowak" with start 2 and length 3, the "]" lands at 5 and then the "[" at 2, giving
    // "no[wak]".
    return text.insert(start + editor.selectionLength(), u']').insert(start, u'[');
}

// A key through the window's shortcuts, as from a keyboard.
void shortcut(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // The widget is looked up at the moment of the press, so the key goes to an open cell editor
    // when that has the focus. A cell must be clicked before this is called.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

QListWidget *proposalList(IndexWindow &window)
{
    // findChild gives null when the viewport has no child of this name, and the callers here don't
    // check. They ask only after something was typed, and still after the list was hidden, so the
    // list must stay a child of the viewport when it disappears.
    return window.grid().viewport()->findChild<QListWidget *>(QStringLiteral("proposalList"));
}

QStringList listed(IndexWindow &window)
{
    QStringList texts;
    QListWidget *list = proposalList(window);
    // The current row gets an asterisk, so one comparison covers both the texts and the choice:
    // "*Nowak", "Nowakowski". With no current row currentRow() is -1 and no text is marked.
    for (int row = 0; row < list->count(); ++row)
        texts << (row == list->currentRow() ? QStringLiteral("*") : QString()) +
                     list->item(row)->text();
    return texts;
}

using Keys = QList<std::pair<Qt::Key, Qt::KeyboardModifiers>>;

} // namespace

// A test builds its own IndexWindow, but the column definitions in Catalogue are shared by them
// all. A test that needs other columns changes the definitions first and makes the window
// afterwards.
class TestFewerKeys : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each of its data rows, also after a failed
    // one. Without it a column shown or a stop removed in one case would still be so in the next.
    void cleanup() { Catalogue::resetToDefaults(); }

    // A row finished in its last column goes on in the first visible column of the new row.
    void finishedRowLeadsToTheNext_data()
    {
        QTest::addColumn<bool>("runningNumberShown");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("cursor");
        QTest::newRow("L.p. hidden, Tab") << false << "Tab"
                                          << "rok,2";
        QTest::newRow("L.p. shown, Tab") << true << "Tab"
                                         << "L.p.,2";
        // Down also appends a row but keeps the column, where Tab goes back to the beginning of
        // the row.
        QTest::newRow("L.p. hidden, Down") << false << "Down"
                                           << "nazwisko matki,2";
    }
    void finishedRowLeadsToTheNext()
    {
        QFETCH(bool, runningNumberShown);
        QFETCH(QString, key);
        QFETCH(QString, cursor);
        // definition() gives access to the shared entry itself, so this assignment is the whole
        // change. It comes before the window, so that anything the window takes from the catalogue
        // when it is made already includes it.
        Catalogue::definition(IndexKind::Births, Catalogue::kRunningNumber).visible =
            runningNumberShown;
        IndexWindow window;
        window.clickCell("nazwisko matki", 1);
        // A script is a line of steps parted by spaces: here the text is typed first and then the
        // named key is pressed.
        window.run("type:Nowak " + key);
        // Data rows count from 1, so three rows mean that row 2 was appended below the one just
        // finished. The cursor is given as "caption,row".
        QCOMPARE(window.grid().RowCount(), 3);
        QCOMPARE(window.cursor(), cursor);
    }

    // The last grid column shown and edited: Enter appends and begins the new row too.
    void enterAfterTheLastColumnBeginsTheRow()
    {
        Catalogue::definition(IndexKind::Births, 19).visible = true; // "ID weryfikującego"
        IndexWindow window;
        window.clickCell("ID weryfikującego", 1);
        window.run("type:7 Return");
        QCOMPARE(window.grid().RowCount(), 3);
        // L.p. is left at its default here, and the row begins in "rok", the same column as in the
        // Tab case with L.p. hidden.
        QCOMPARE(window.cursor(), QStringLiteral("rok,2"));
    }

    // Tab, Shift+Tab and Enter pass the columns without a stop; arrows and the mouse reach them.
    void tabStopsSkipColumns_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("cursor");
        // Two Tabs from "rok" stop in "akt" and then in "1 imię", passing "sufix" between them.
        QTest::newRow("Tab") << "rok"
                             << "Tab Tab"
                             << "1 imię,1";
        QTest::newRow("Enter after typing") << "akt"
                                            << "type:12 Return"
                                            << "1 imię,1";
        QTest::newRow("Shift+Tab") << "1 imię"
                                   << "Shift+Tab"
                                   << "akt,1";
        // "sufix" has no stop, yet the arrow enters it: the stops bind Tab, Shift+Tab and Enter
        // only.
        QTest::newRow("Right still reaches") << "akt"
                                             << "Right"
                                             << "sufix,1";
        QTest::newRow("Left still reaches") << "1 imię"
                                            << "Left"
                                            << "sufix,1";
        // "nazwisko (wsp)" is the last stop, though not the last column. Tab from it therefore
        // finishes the row instead of going on to the columns further right.
        QTest::newRow("appended row begins at the first stop") << "nazwisko (wsp)"
                                                               << "type:Nowak Tab"
                                                               << "rok,2";
        QTest::newRow("Shift+Tab back to the last stop") << "nazwisko (wsp)"
                                                         << "type:Nowak Tab Shift+Tab"
                                                         << "nazwisko (wsp),1";
    }
    void tabStopsSkipColumns()
    {
        QFETCH(QString, start);
        QFETCH(QString, script);
        QFETCH(QString, cursor);
        // Stops only in rok, akt, 1 imię and nazwisko (wsp).
        for (t_column &definition : Catalogue::table(IndexKind::Births))
            definition.tabstop =
                QStringList{"rok", "akt", "1 imię", "nazwisko (wsp)"}.contains(definition.caption);
        IndexWindow window;
        // Makes sure the change reached the grid. If "sufix" still had a stop, the two arrow cases
        // would pass without proving anything.
        QVERIFY(!window.grid().isColumnTabStop(window.column("sufix")));
        window.clickCell(start, 1);
        window.run(script);
        QCOMPARE(window.cursor(), cursor);
    }

    // Ctrl+D: the cell above as if typed, learned by the dictionary, then on as Tab goes.
    void dittoCopiesTheCellAbove_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("above");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<QStringList>("learned");
        QTest::newRow("name") << "nazwisko (wsp)"
                              << "Nowak"
                              << "Nowak"
                              << "vel,2" << QStringList{"BDNazwiskaWsp: Nowak"};
        // The text above is put in by setCell, which leaves the "x" in place. Ditto passes it
        // through the typing rules of the column, which keep only the digits: "18x67" becomes
        // "1867". Nothing is learned from this column.
        QTest::newRow("digits rule") << "rok"
                                     << "18x67"
                                     << "1867"
                                     << "akt,2" << QStringList{};
        // An empty cell above copies as an empty cell and teaches nothing, but the cursor still
        // moves on.
        QTest::newRow("empty cell above") << "uwagi"
                                          << ""
                                          << ""
                                          << "data,2" << QStringList{};
    }
    void dittoCopiesTheCellAbove()
    {
        QFETCH(QString, caption);
        QFETCH(QString, above);
        QFETCH(QString, copied);
        QFETCH(QString, cursor);
        QFETCH(QStringList, learned);
        IndexWindow window;
        // Gives row 1 some content even in the case where the cell to be copied is empty. Set this
        // way "Jan" isn't learned, as the expected dictionary contents show.
        window.setCell("1 imię", 1, "Jan");
        window.setCell(caption, 1, above);
        window.clickCell("1 imię", 1);
        // Down from the only data row makes row 2, whose cell above is then the one prepared in
        // row 1.
        window.run("Down");
        window.clickCell(caption, 2);
        shortcut(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(window.cell(caption, 2), copied);
        QCOMPARE(window.cursor(), cursor);
        // The contents of the dictionaries are compared whole, so an entry learned from any other
        // cell would fail the test too.
        QCOMPARE(window.dictionaryContents(), learned);
    }

    void dittoInTheFirstRowDoesNothing()
    {
        IndexWindow window;
        window.clickCell("nazwisko (wsp)", 1);
        shortcut(Qt::Key_D, Qt::ControlModifier);
        // Three things must hold together: the cursor doesn't move on as it does after a copy, no
        // editor is opened, and the cell stays empty.
        QCOMPARE(window.cursor(), QStringLiteral("nazwisko (wsp),1"));
        QVERIFY(!window.grid().isEditing());
        QCOMPARE(window.cell("nazwisko (wsp)", 1), QString());
    }

    // Ctrl+Space and Ctrl+Shift+Space go through the listed proposals, round past the ends.
    void choosingAmongProposals_data()
    {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QStringList>("list");
        const std::pair next{Qt::Key_Space, Qt::KeyboardModifiers(Qt::ControlModifier)};
        const std::pair previous{Qt::Key_Space,
                                 Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)};
        const QStringList all{"Nowak", "Nowakowski", "Nowicki"};
        // The first proposal is chosen as soon as the text is typed. The typed "no" keeps its
        // lower case and only the completing "wak" is selected.
        QTest::newRow("as typed") << Keys{} << "no[wak]"
                                  << QStringList{"*Nowak", "Nowakowski", "Nowicki"};
        QTest::newRow("forward") << Keys{next} << "no[wakowski]"
                                 << QStringList{"Nowak", "*Nowakowski", "Nowicki"};
        QTest::newRow("forward twice")
            << Keys{next, next} << "no[wicki]" << QStringList{"Nowak", "Nowakowski", "*Nowicki"};
        // With three proposals the third step leads from the last back to the first: 0, 1, 2, 0.
        QTest::newRow("past the end") << Keys{next, next, next} << "no[wak]"
                                      << QStringList{"*Nowak", "Nowakowski", "Nowicki"};
        // One step back from the first proposal lands on the last one.
        QTest::newRow("backward past the start")
            << Keys{previous} << "no[wicki]" << QStringList{"Nowak", "Nowakowski", "*Nowicki"};
        QTest::newRow("there and back") << Keys{next, next, previous} << "no[wakowski]"
                                        << QStringList{"Nowak", "*Nowakowski", "Nowicki"};
    }
    void choosingAmongProposals()
    {
        QFETCH(Keys, keys);
        QFETCH(QString, editor);
        QFETCH(QStringList, list);
        IndexWindow window;
        // Added out of order and with one name that doesn't begin with "no", so the expected list
        // shows both the sorting and the filtering.
        for (const char *name : {"Nowicki", "Nowakowski", "Nowak", "Kowal"})
            window.dictionary("BDNazwiskaWsp").add(name);
        window.clickCell("nazwisko (wsp)", 1);
        window.run("type:no");
        for (const auto &[key, modifiers] : keys)
            shortcut(key, modifiers);
        QCOMPARE(shown(*window.grid().cellEditor()), editor);
        QVERIFY(proposalList(window)->isVisible());
        QCOMPARE(listed(window), list);
        // Typing on proposes anew; Enter keeps what is shown and the list goes with the editor.
        window.run("Return");
        // What is stored is the typed letters plus the chosen ending, so "no[wakowski]" leaves
        // "nowakowski" in the cell, not "Nowakowski". Removing the brackets changes the local
        // string, which isn't used afterwards.
        QCOMPARE(window.cell("nazwisko (wsp)", 1), editor.remove(u'[').remove(u']'));
        QVERIFY(!proposalList(window)->isVisible());
    }

    void listShowsAtMostEightAndGoesWithTheProposal()
    {
        IndexWindow window;
        // Ten names, Maa to Maj, so that more match "M" than the list may show.
        for (char letter = 'a'; letter <= 'j'; ++letter)
            window.dictionary("BDImiona").add(QByteArray("Ma") + letter);
        window.clickCell("1 imię", 1);
        window.run("type:M");
        QCOMPARE(proposalList(window)->count(), TypingRules::kListedProposals);
        // The first Backspace takes away the selected ending and leaves the typed "M", without
        // proposing again.
        window.run("Backspace");
        QVERIFY(!proposalList(window)->isVisible());
        // Without a proposal shown, Ctrl+Space moves to no other one; its release proposes
        // anew, as any key's release does, from the first.
        shortcut(Qt::Key_Space, Qt::ControlModifier);
        // Had the shortcut itself chosen the next name, the ending would be that of the second
        // one: "M[ab]".
        QCOMPARE(shown(*window.grid().cellEditor()), QStringLiteral("M[aa]"));
    }

    // The two options, through the configuration the dialog sets, against the default
    // proposal when they are off.
    void proposalOptions_data()
    {
        QTest::addColumn<bool>("mostFrequent");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("editor");
        // Child's names: Jan, Jakub x3. Father's names: Józef x2, Jacek. Surnames apart.
        QTest::newRow("off: first in order") << false << false << "1 imię"
                                             << "ja"
                                             << "ja[kub]";
        // The name is already complete, so there is no ending to select and the cursor stands
        // behind the text.
        QTest::newRow("off: the whole name typed") << false << false << "1 imię"
                                                   << "jan"
                                                   << "jan|";
        QTest::newRow("off: father's names in order") << false << false << "imię ojca"
                                                      << "j"
                                                      << "j[acek]";
        QTest::newRow("most frequent") << true << false << "1 imię"
                                       << "j"
                                       << "j[akub]";
        // Józef was learned twice and Jacek once, so frequency turns round the order of the case
        // above with the option off.
        QTest::newRow("most frequent, father's names") << true << false << "imię ojca"
                                                       << "j"
                                                       << "j[ózef]";
        QTest::newRow("off: nothing from other columns") << false << false << "imię ojca"
                                                         << "jak"
                                                         << "jak|";
        QTest::newRow("shared: from the child's names") << false << true << "imię ojca"
                                                        << "jak"
                                                        << "jak[ub]";
        // Jakub has the higher count, three against two, but comes from another column. The
        // column's own entries go before shared ones whatever the counts.
        QTest::newRow("shared: own entries first") << true << true << "imię ojca"
                                                   << "j"
                                                   << "j[ózef]";
        // Nowak was learned as a surname, so a column of given names doesn't offer it even when
        // sharing is on.
        QTest::newRow("shared: names stay apart from surnames") << false << true << "imię matki"
                                                                << "no"
                                                                << "no|";
        QTest::newRow("shared surnames") << false << true << "nazwisko matki"
                                         << "no"
                                         << "no[wak]";
    }
    void proposalOptions()
    {
        QFETCH(bool, mostFrequent);
        QFETCH(bool, shared);
        QFETCH(QString, caption);
        QFETCH(QString, typed);
        QFETCH(QString, editor);
        IndexWindow window;
        window.form.configuration().setProposeMostFrequent(mostFrequent);
        window.form.configuration().setProposeShared(shared);
        // A reference to the dictionaries the window itself types with. A copy would leave the
        // editor without the names learned below.
        Dictionaries &dictionaries = window.form.typing().dictionaries();
        // The index's own names only: the list of given names would follow them.
        dictionaries.setGivenNames({});
        // learn() goes by the field name of the column, while the cells are clicked by caption.
        // Repeating a name raises its count, here to three for Jakub.
        for (const char *name : {"Jan", "Jakub", "Jakub", "Jakub"})
            dictionaries.learn(IndexKind::Births, "b_imie1", name);
        for (const char *name : {"Józef", "Jacek", "Józef"})
            dictionaries.learn(IndexKind::Births, "b_imieojca", name);
        dictionaries.learn(IndexKind::Births, "b_nazwsp", "Nowak");
        window.clickCell(caption, 1);
        window.run("type:" + typed);
        QCOMPARE(shown(*window.grid().cellEditor()), editor);
    }
};

// The window and its key events need a full QApplication, which this macro creates before running
// the tests.
QTEST_MAIN(TestFewerKeys)
#include "tst_fewerkeys.moc"

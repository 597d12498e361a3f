// Fewer keys through the real window: given names proposed from the list after the index's
// own, "Spolszcz imię", the columns that fill themselves, and Tab stops that learn.
#include "IndexWindow.h"
#include "entry/TypingRules.h"
#include "grid/CellEditor.h"
#include "grid/IndexColumns.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/IndexDocument.h"

#include <QAction>
#include <QListWidget>
#include <QStatusBar>
#include <QTest>

namespace {

// The editor's text with the selection in brackets, or a bar where the text cursor stands.
QString shown(const QLineEdit &editor)
{
    // Works on a copy of the text, so the marks never reach the editor itself.
    QString text = editor.text();
    if (!editor.hasSelectedText())
        return text.insert(editor.cursorPosition(), u'|');
    // The closing bracket goes in first, because an opening one put in before it would shift the
    // end by one. For Janusz with four letters selected from position 2, "]" lands at 6 and then
    // "[" at 2, giving "Ja[nusz]".
    const int start = editor.selectionStart();
    return text.insert(start + editor.selectionLength(), u']').insert(start, u'[');
}

// The editor is dereferenced before its visibility is asked, so the grid must hold one even while
// no cell is edited. The fixed text tells a closed editor apart from an open, empty one, which
// reads "|".
QString editing(IndexWindow &window)
{
    const CellEditor &editor = *window.grid().cellEditor();
    return editor.isVisible() ? shown(editor) : QStringLiteral("(not editing)");
}

QStringList listed(IndexWindow &window)
{
    QStringList texts;
    // The list is found by its object name among the viewport's children and must exist by the
    // time this is called. Visibility is part of the loop's condition, so a hidden list gives no
    // texts, even if it still holds rows from before.
    auto *list = window.grid().viewport()->findChild<QListWidget *>(QStringLiteral("proposalList"));
    for (int row = 0; list->isVisible() && row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// currentMessage() gives the temporary message alone, and an empty string once that is cleared or
// has run out.
QString statusMessage(IndexWindow &window)
{
    return window.form.statusBar()->currentMessage();
}

// Births Tab stops only in the columns with these captions.
void stopOnlyIn(IndexWindow &window, const QStringList &captions)
{
    // The definitions are changed in place, in a table that belongs to the catalogue and not to
    // the window. The change would therefore outlast the test without cleanup(). The grid is
    // arranged from the table afterwards.
    for (t_column &definition : Catalogue::table(IndexKind::Births))
        definition.tabstop = captions.contains(definition.caption);
    ArrangeColumns(window.grid(), IndexKind::Births);
}

} // namespace

// Each test builds its own window, sends it key scripts through run() and compares the cursor, the
// cells, the open editor or the messages. A function with a _data partner runs once for each row
// of it, with a fresh window each time.
class TestTypingAids : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, also after a failed one. Tab
    // stops live in the shared catalogue, so stops set or fitted by one test would otherwise
    // decide where Tab goes in the next.
    void cleanup() { Catalogue::resetToDefaults(); }

    // A name the index has not seen comes from the list, after the index's own names, and
    // only names of the column's sex.
    void givenNamesFromTheListAfterTheIndexsOwn()
    {
        IndexWindow window;
        // Janusz becomes a name of the index's own here, which is why it is expected ahead of the
        // names from the list.
        window.dictionary("BDImionaO").add("Janusz");
        window.clickCell("imię ojca", 1);
        window.run("type:Ja");
        QCOMPARE(editing(window), "Ja[nusz]");
        QCOMPARE(listed(window), (QStringList{"Janusz", "Jan", "Jakub", "Jacenty", "Jacek",
                                              "Jarosław", "Januariusz"}));
        // The "k" replaces the selected "nusz", which leaves "Jak". Of the names listed above only
        // Jakub begins so, and Tab writes the proposal in full.
        window.run("type:k Tab");
        QCOMPARE(window.cell("imię ojca", 1), "Jakub");

        // The Tab above has already moved on to the mother's name, so no click is needed. "Mar"
        // also begins men's names such as Marcin, so Marianna in first place shows that the sex of
        // the column counts.
        window.run("type:Mar");
        QCOMPARE(window.cursor(), "imię matki,1");
        QCOMPARE(editing(window), "Mar[ianna]");
        QCOMPARE(listed(window).first(), "Marianna");
        // Surnames have no list.
        window.clickCell("nazwisko matki", 1);
        window.run("type:Mar");
        QCOMPARE(editing(window), "Mar|");
    }

    // The editor column uses the notation of shown(): "[Jan]" is a result selected whole, "Xyzus|"
    // a text left alone with the cursor at its end.
    void polishGivenName_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("editor");
        // This holds just the beginning of the message. The last row stops after "Jan, Józef", so
        // further names in that message do not matter.
        QTest::addColumn<QString>("message");
        QTest::newRow("whole form") << "type:Joannes Ctrl+L"
                                    << "[Jan]"
                                    << "Spolszczono imię: Joannes → Jan.";
        // The list proposes Joanna behind it; the typed part is what counts.
        QTest::newRow("beginning of one name") << "type:Joan Ctrl+L"
                                               << "[Jan]"
                                               << "Spolszczono imię: Joan… (Joannes) → Jan.";
        QTest::newRow("unknown form") << "type:Xyzus Ctrl+L"
                                      << "Xyzus|"
                                      << "Nie znam formy „Xyzus”; komórka bez zmian.";
        // Nothing changed, and the proposal dropped with Backspace stays dropped.
        QTest::newRow("beginning of several") << "type:Jo Backspace Ctrl+L"
                                              << "Jo|"
                                              << "„Jo” to początek form kilku imion (Jan, Józef";
    }
    void polishGivenName()
    {
        QFETCH(QString, keys);
        QFETCH(QString, editor);
        QFETCH(QString, message);
        IndexWindow window;
        window.clickCell("1 imię", 1);
        window.run(keys);
        QCOMPARE(editing(window), editor);
        QVERIFY2(statusMessage(window).startsWith(message), qPrintable(statusMessage(window)));
        window.run("Tab");
        // The expected cell is worked out from the editor column by dropping the marks: "[Jan]"
        // gives "Jan" and "Jo|" gives "Jo". Test names must therefore not contain brackets or bars
        // themselves.
        QCOMPARE(window.cell("1 imię", 1), QString(editor).remove(u'[').remove(u']').remove(u'|'));
    }

    // Outside the editor the cell's text is taken; outside given-name columns nothing happens.
    void polishGivenNameOfACell()
    {
        IndexWindow window;
        window.setCell("imię matki", 1, "Hedvigis");
        // Joannes is a form the command does know, as the rows above show. If it stays as it is
        // here, the column is the reason and not the name.
        window.setCell("nazwisko matki", 1, "Joannes");
        window.clickCell("imię matki", 1);
        window.run("Ctrl+L");
        QCOMPARE(editing(window), "[Jadwiga]");
        // Tab writes Jadwiga and moves to the surname, so the second Ctrl+L is pressed in a column
        // where the command does not work.
        window.run("Tab Ctrl+L");
        QCOMPARE(window.cursor(), "nazwisko matki,1");
        QCOMPARE(statusMessage(window), "„Spolszcz imię” działa w kolumnach imion.");
        QCOMPARE(window.cell("nazwisko matki", 1), "Joannes");
        QCOMPARE(window.cell("imię matki", 1), "Jadwiga");
        // A single undo has to bring Hedvigis back although the cursor now stands in the next
        // column. The refused command must therefore have left no step of its own in the history.
        window.run("Ctrl+Z");
        QCOMPARE(window.cell("imię matki", 1), "Hedvigis");
    }

    // Reached empty, the cell holds the fill selected: typing replaces it, Tab keeps it; fill
    // and typing are one step of the history.
    void columnsFillThemselves_data()
    {
        QTest::addColumn<QString>("before"); // "caption=text", a cell of row 1
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shownThere");
        QTest::addColumn<QString>("typed");
        // An empty last column means that nothing is typed over the fill, so the cell must end up
        // with the fill itself.
        QTest::newRow("surname kept") << ""
                                      << "nazwisko (org)"
                                      << "type:Kowalski Tab"
                                      << "nazwisko (wsp)"
                                      << "[Kowalski]"
                                      << "";
        QTest::newRow("surname typed over") << ""
                                            << "nazwisko (org)"
                                            << "type:Kowalski Tab"
                                            << "nazwisko (wsp)"
                                            << "[Kowalski]"
                                            << "Kowalska";
        // The name is set beforehand and the cursor starts in the column just before the sex, so
        // one Tab reaches the empty cell without the name being edited on the way.
        QTest::newRow("sex from the list") << "1 imię=Jan"
                                           << "vel"
                                           << "Tab"
                                           << "płeć"
                                           << "[M]"
                                           << "";
        QTest::newRow("sex typed over") << "1 imię=Zofia"
                                        << "vel"
                                        << "Tab"
                                        << "płeć"
                                        << "[K]"
                                        << "X";
    }
    void columnsFillThemselves()
    {
        QFETCH(QString, before);
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, caption);
        QFETCH(QString, shownThere);
        QFETCH(QString, typed);
        IndexWindow window;
        // "1 imię=Jan" splits into the caption "1 imię" and the text "Jan"; later equals signs
        // would stay in the text. Rows that need no cell set beforehand leave the string empty and
        // skip this.
        if (!before.isEmpty())
            window.setCell(before.section(u'=', 0, 0), 1, before.section(u'=', 1));
        window.clickCell(start, 1);
        window.run(keys);
        QCOMPARE(window.cursor(), caption + ",1");
        QCOMPARE(editing(window), shownThere);
        if (!typed.isEmpty())
            window.run("type:" + typed);
        window.run("Tab");
        QCOMPARE(window.cell(caption, 1),
                 typed.isEmpty() ? QString(shownThere).remove(u'[').remove(u']') : typed);
        // Taken after the fill is written and before the undo, so that the comparison below shows
        // whether the undo touched the source cells as well.
        const QStringList rowBefore{window.cell("1 imię", 1), window.cell("nazwisko (org)", 1)};
        // One undo must empty the cell. If fill and typing were two steps, the row with Kowalska
        // would show Kowalski again at this point.
        window.run("Ctrl+Z");
        QCOMPARE(window.cell(caption, 1), "");
        // The cell it took from keeps its text; undone, nothing fills the cell again.
        QCOMPARE((QStringList{window.cell("1 imię", 1), window.cell("nazwisko (org)", 1)}),
                 rowBefore);
        QCOMPARE(window.cursor(), caption + ",1");
        QCOMPARE(editing(window), "(not editing)");
    }

    void fillRefusedOrSwitchedOff()
    {
        IndexWindow window;
        window.setCell("nazwisko (org)", 1, "Nowak");
        // Starting one column to the right and going back with Shift+Tab enters the empty cell
        // from the other side, without editing the source on the way.
        window.clickCell("vel", 1);
        window.run("Shift+Tab");
        QCOMPARE(editing(window), "[Nowak]");
        // Escape refuses the fill and leaves the cell empty, so the same cell can be entered again
        // below with the setting switched off.
        window.run("Escape");
        QCOMPARE(window.cell("nazwisko (wsp)", 1), "");
        window.form.configuration().setFillSurname(false);
        window.clickCell("vel", 1);
        window.run("Shift+Tab");
        QCOMPARE(window.cursor(), "nazwisko (wsp),1");
        QCOMPARE(editing(window), "(not editing)");
        // Moving up and down a column reads it, it fills nothing.
        window.form.configuration().setFillSurname(true);
        window.setCell("nazwisko (org)", 1, "Nowak");
        window.run("Down");
        window.setCell("nazwisko (org)", 2, "Wójcik");
        // Row 2 now has a surname to take, so the cell staying empty on the way back down is due
        // to the direction of the move and not to a missing source.
        window.run("Up Down");
        QCOMPARE(editing(window), "(not editing)");
        QCOMPARE(window.cell("nazwisko (wsp)", 2), "");
        // Nothing to take from: the cell stays as it is.
        window.clickCell("vel", 2);
        window.run("Tab");
        QCOMPARE(window.cursor(), "płeć,2");
        QCOMPARE(editing(window), "(not editing)");
    }

    // Untouched, the fill stays when a key moves on as from the grid.
    void movingKeysKeepTheFill_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("cursor");
        QTest::newRow("Home") << "Home"
                              << "rok,1";
        QTest::newRow("Left") << "Left"
                              << "nazwisko (org),1";
        QTest::newRow("Right") << "Right"
                               << "vel,1";
        // Once something is typed, Left moves the text cursor inside the editor instead of leaving
        // the cell, so the cursor is expected to stay in the same column.
        QTest::newRow("typed in first") << "type:Nowa Left"
                                        << "nazwisko (wsp),1";
    }
    void movingKeysKeepTheFill()
    {
        QFETCH(QString, keys);
        QFETCH(QString, cursor);
        IndexWindow window;
        window.setCell("nazwisko (org)", 1, "Nowak");
        window.clickCell("vel", 1);
        window.run("Shift+Tab");
        QCOMPARE(editing(window), "[Nowak]");
        window.run(keys);
        QCOMPARE(window.cursor(), cursor);
        // Both sides are booleans: the editor must be closed exactly when the cursor has left the
        // filled cell.
        QCOMPARE(editing(window) == "(not editing)", cursor != "nazwisko (wsp),1");
        // In the typed row the editor is still open here, and the cell must already read "Nowa".
        QCOMPARE(window.cell("nazwisko (wsp)", 1), keys.startsWith("type:") ? "Nowa" : "Nowak");
    }

    // Undo on an untouched fill takes it back, and redo brings it again.
    void undoTakesBackTheFill()
    {
        IndexWindow window;
        window.clickCell("nazwisko (org)", 1);
        window.run("type:Wrona Tab");
        QCOMPARE(editing(window), "[Wrona]");
        // The fill is still open and selected at this point. Undo must close the editor and empty
        // this cell, but leave the typed surname beside it.
        window.run("Ctrl+Z");
        QCOMPARE(window.cell("nazwisko (wsp)", 1), "");
        QCOMPARE(window.cell("nazwisko (org)", 1), "Wrona");
        QCOMPARE(editing(window), "(not editing)");
        window.run("Ctrl+Y");
        QCOMPARE(window.cell("nazwisko (wsp)", 1), "Wrona");
        // After the redo there are two steps to take back, first the fill and then the typed
        // surname. A column that Tab passes by behaves differently: it shares the step of its
        // source.
        window.run("Ctrl+Z Ctrl+Z");
        QCOMPARE(window.cell("nazwisko (org)", 1), "");
    }

    // The sex this index writes for the name comes before the list's.
    void sexAsTheIndexRecordsIt()
    {
        IndexWindow window;
        window.setCell("1 imię", 1, "Jan");
        // For Jan the list would give M, so S can come only from this row.
        window.setCell("płeć", 1, "S");
        window.clickCell("1 imię", 1);
        // Down appends row 2, as row 1 is the last and holds text. With Tab stopping everywhere,
        // five Tabs lead through imiona, both surname columns and vel to płeć.
        window.run("Down type:Jan Tab Tab Tab Tab Tab");
        QCOMPARE(window.cursor(), "płeć,2");
        QCOMPARE(editing(window), "[S]");
    }

    // A column Tab passes by is filled when the cell it takes from is finished, in its step.
    void columnPassedByFillsWithItsSource()
    {
        IndexWindow window;
        // Both filled columns, nazwisko (wsp) and płeć, are left out, so Tab never enters them and
        // the fill cannot depend on the cursor arriving there.
        stopOnlyIn(window, {"1 imię", "nazwisko (org)", "miejscowość"});
        window.clickCell("1 imię", 1);
        window.run("type:Józef Tab type:Kowalski Tab");
        QCOMPARE(window.cursor(), "miejscowość,1");
        QCOMPARE(window.cell("nazwisko (wsp)", 1), "Kowalski");
        QCOMPARE(window.cell("płeć", 1), "M");
        // This step holds the surname and its copy. The sex belongs to the step of the given name
        // and goes with the second undo.
        window.run("Ctrl+Z");
        QCOMPARE(window.cell("nazwisko (org)", 1), "");
        QCOMPARE(window.cell("nazwisko (wsp)", 1), "");
        QCOMPARE(window.cell("płeć", 1), "M");
        window.run("Ctrl+Z");
        QCOMPARE(window.cell("1 imię", 1), "");
        QCOMPARE(window.cell("płeć", 1), "");
    }

    // Stops in the columns typed in four rows of five, not in those the program fills; said
    // in a message. Home and Ctrl+Down then go to the first stop.
    void fitTabStopsOnASmallIndex()
    {
        IndexWindow window;
        IndexDocument &document = window.form.document();
        // With the row a new index starts with, this makes six.
        document.insertRows(1, 5);
        for (int row = 1; row <= 6; ++row) {
            window.setCell("1 imię", row, "Jan");
            window.setCell("nazwisko (org)", row, "Nowak");
            window.setCell("nazwisko (wsp)", row, "Nowak"); // filled by the program
            // Skipping one row leaves the place typed in 5 of 6 rows, about 83 per cent and so
            // above four in five. The remark stands in 1 of 6 and falls below it.
            if (row != 3)
                window.setCell("miejscowość", row, "Łęki");
            if (row == 2)
                window.setCell("uwagi", row, "bliźnięta");
        }
        // Answers are queued before the action is triggered, since the questions come up while it
        // runs.
        window.prompter.answer(Prompter::Button::Ok);
        window.form.findChild<QAction *>(QStringLiteral("fitTabStops"))->trigger();
        QCOMPARE(window.prompter.questions.size(), 1);
        QCOMPARE(window.prompter.questions.front().text,
                 "Tab zatrzymuje się teraz w kolumnach: 1 imię, nazwisko (org), miejscowość.\n"
                 "Do pozostałych dojdziesz strzałkami albo myszą; zmienisz to w menu Ustawienia.");
        QVERIFY(Catalogue::definition(IndexKind::Births, 11).tabstop);  // miejscowość
        QVERIFY(!Catalogue::definition(IndexKind::Births, 8).tabstop);  // nazwisko (wsp)
        QVERIFY(!Catalogue::definition(IndexKind::Births, 13).tabstop); // uwagi

        window.clickCell("rok", 2);
        // The first Home goes to the first stop, here to the right of the cursor. A second one,
        // pressed on that stop, goes to the very first column.
        window.run("Home");
        QCOMPARE(window.cursor(), "1 imię,2");
        window.run("Home");
        QCOMPARE(window.cursor(), "rok,2");
        // Home returns to the first stop. Two Tabs then reach the surname and the place, and the
        // third wraps to the first stop of the next row.
        window.run("Home Tab Tab Tab");
        QCOMPARE(window.cursor(), "1 imię,3");
        window.run("Tab Ctrl+Down");
        QCOMPARE(window.cursor(), "1 imię,4");
        // From the editor too, and on the last row a new one.
        window.clickCell("nazwisko (org)", 6);
        window.run("type:Wójcik Ctrl+Down");
        QCOMPARE(window.cell("nazwisko (org)", 6), "Wójcik");
        // Row 0 counts too: six rows made 7, and the appended one makes 8.
        QCOMPARE(window.grid().RowCount(), 8);
        QCOMPARE(window.cursor(), "1 imię,7");
    }

    // A year the same as above and act numbers counted on are the new rows' filling to be.
    void fitTabStopsOffersTheRowFills()
    {
        IndexWindow window;
        window.form.document().insertRows(1, 5);
        for (int row = 1; row <= 6; ++row) {
            window.setCell("rok", row, "1850");
            // The numbers run 1, 2, 3, 4, 5, 9. Six rows give five pairs, of which four go up by
            // one, hence "4 z 5" in the question; the year agrees in all five.
            window.setCell("akt", row, QString::number(row == 6 ? 9 : row));
            window.setCell("1 imię", row, "Jan");
        }
        // The answers are used up in the order of the questions: yes to the year, no to the act
        // number, then OK to the closing message.
        window.prompter.answer(Prompter::Button::Yes);
        window.prompter.answer(Prompter::Button::No);
        window.prompter.answer(Prompter::Button::Ok);
        window.form.findChild<QAction *>(QStringLiteral("fitTabStops"))->trigger();
        QVERIFY(window.prompter.allConsumed());
        QStringList asked;
        for (const ScriptedPrompter::Question &question : window.prompter.questions)
            asked << question.text.section(u'\n', 0, 0);
        // The act number stays a stop because its filling was refused, while the year drops out
        // because the program now fills it.
        QCOMPARE(asked, (QStringList{"Rok jest taki jak w wierszu wyżej w 5 z 5 wierszy. Włączyć "
                                     "„Uzupełniaj rok w nowych wierszach”? Tab ominie wtedy tę "
                                     "kolumnę.",
                                     "Numer aktu jest o jeden większy niż w wierszu wyżej w 4 z 5 "
                                     "wierszy. Włączyć „Uzupełniaj numer aktu w nowych "
                                     "wierszach”? Tab ominie wtedy tę kolumnę.",
                                     "Tab zatrzymuje się teraz w kolumnach: akt, 1 imię."}));
        QVERIFY(window.form.configuration().fillYear());
        QVERIFY(!window.form.configuration().fillActNumber());
        // The choice must also reach the stored settings, not just the configuration held in
        // memory.
        QVERIFY(TestSettings::contents().contains("UzupRok=1"));
    }

    void fitTabStopsNeedsTypedRows()
    {
        // One typed row is too few to judge by. The empty column 13 keeps its stop here, although
        // it loses it in the test with six rows.
        IndexWindow window;
        window.setCell("1 imię", 1, "Jan");
        window.prompter.answer(Prompter::Button::Ok);
        window.form.findChild<QAction *>(QStringLiteral("fitTabStops"))->trigger();
        QCOMPARE(window.prompter.questions.front().text,
                 "Wpisane wiersze: 1; do dopasowania potrzeba co najmniej 5. Przystanki Tab bez "
                 "zmian.");
        QVERIFY(Catalogue::definition(IndexKind::Births, 13).tabstop);
    }

    // With stops set Ctrl+Down begins the next row; the next scan is Ctrl+PageDown's then,
    // and stays Ctrl+Down's without stops.
    void nextScanKeys_data()
    {
        QTest::addColumn<bool>("stops");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("scan");
        QTest::addColumn<QString>("cursor");
        QTest::newRow("stops, Ctrl+Down") << true << "Ctrl+Down"
                                          << "a.jpg"
                                          << "1 imię,2";
        QTest::newRow("stops, Ctrl+PageDown") << true << "Ctrl+PgDown"
                                              << "b.jpg"
                                              << "nazwisko (org),1";
        QTest::newRow("no stops, Ctrl+Down") << false << "Ctrl+Down"
                                             << "b.jpg"
                                             << "nazwisko (org),2";
        // Going forward and back must end on the first scan with the cell unmoved.
        QTest::newRow("no stops, Ctrl+PageDown, back") << false << "Ctrl+PgDown Ctrl+PgUp"
                                                       << "a.jpg"
                                                       << "nazwisko (org),1";
    }
    void nextScanKeys()
    {
        QFETCH(bool, stops);
        QFETCH(QString, keys);
        QFETCH(QString, scan);
        QFETCH(QString, cursor);
        IndexWindow window;
        window.openScans(window.makeScans({{"a.jpg", {40, 30}}, {"b.jpg", {40, 30}}}));
        window.clickScan("a.jpg");
        if (stops)
            stopOnlyIn(window, {"1 imię", "nazwisko (org)"});
        window.setCell("nazwisko (org)", 1, "Nowak");
        window.clickCell("nazwisko (org)", 1);
        window.run(keys);
        // Compares repeatedly while events are processed, until the scan matches or the time is
        // up, so a selection that changes with a delay is still caught.
        QTRY_COMPARE(window.selectedScan(), scan);
        QCOMPARE(window.cursor(), cursor);
    }

    // Once, after the first rows of a new index, the stops are fitted by themselves while none
    // are chosen and the configuration lets it; otherwise the status bar offers the command.
    void fittedOrOfferedOnceAfterTheFirstRows_data()
    {
        QTest::addColumn<bool>("byItself");
        QTest::addColumn<bool>("stopsChosen");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("stopsAfter");
        const QString offer = "Wpisano 20 wierszy: „Dopasuj przystanki Tab” (menu Wpisywanie) "
                              "ustawi Tab tylko w kolumnach, które wpisujesz.";
        QTest::newRow("fitted") << true << false
                                << "Wpisano 20 wierszy: Tab zatrzymuje się teraz tylko w "
                                   "kolumnach, które wpisujesz: 1 imię, nazwisko (org). „Dopasuj "
                                   "przystanki Tab” (menu Wpisywanie) zaproponuje też "
                                   "uzupełnianie roku i numeru aktu; przystanki zmienisz w menu "
                                   "Ustawienia."
                                << QStringList{"1 imię", "nazwisko (org)"};
        // An empty list of stops stands for no choice made: every column is then still expected to
        // be a stop.
        QTest::newRow("switched off") << false << false << offer << QStringList{};
        QTest::newRow("stops chosen before")
            << true << true << offer << QStringList{"nazwisko (org)", "miejscowość"};
    }

    void fittedOrOfferedOnceAfterTheFirstRows()
    {
        QFETCH(bool, byItself);
        QFETCH(bool, stopsChosen);
        QFETCH(QString, message);
        QFETCH(QStringList, stopsAfter);
        IndexWindow window;
        window.form.configuration().setFitStopsByItself(byItself);
        // The last data column serves twice here, as the stops set beforehand and as those
        // expected to be unchanged afterwards.
        if (stopsChosen)
            stopOnlyIn(window, stopsAfter);
        IndexDocument &document = window.form.document();
        document.insertRows(1, 19);
        for (int row = 1; row <= 20; ++row) {
            window.setCell("1 imię", row, "Jan");
            window.setCell("nazwisko (org)", row, "Nowak");
        }
        window.clickCell("nazwisko (org)", 19);
        // All twenty rows hold text already, but moving from row 19 to 20 must say nothing. The
        // message comes with the next Down, which appends row 21.
        window.run("Down");
        QCOMPARE(statusMessage(window), "");
        window.run("Down");
        QCOMPARE(window.grid().RowCount(), 22);
        QCOMPARE(statusMessage(window), message);
        QStringList stops;
        for (const t_column &definition : Catalogue::table(IndexKind::Births))
            if (definition.tabstop)
                stops << definition.caption;
        if (stopsAfter.isEmpty())
            QCOMPARE(stops.size(), int(Catalogue::table(IndexKind::Births).size()));
        else
            QCOMPARE(stops, stopsAfter);
        // The first message is cleared so that a repeated one would show. Another row is then
        // typed and appended, and the status bar has to stay empty.
        window.form.statusBar()->clearMessage();
        window.run("type:Kos Down");
        QCOMPARE(window.grid().RowCount(), 23);
        QCOMPARE(statusMessage(window), "");
    }
};

// Supplies main() with the application object the window needs. The class has Q_OBJECT and is
// defined in a .cpp file, so moc's output is included after it.
QTEST_MAIN(TestTypingAids)
#include "tst_typingaids.moc"

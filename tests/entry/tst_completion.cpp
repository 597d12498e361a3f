/*
 * Drives a real IndexWindow with scripts of keys and compares the cell editor's text, selection
 * and cursor with a short notation of brackets and a bar. Each data row names a column, the
 * dictionary entries to add, the cell's text beforehand and the script. Dictionaries and cell are
 * filled first, then the cell is clicked and the keys are run, so that the editor meets both
 * ready. The last test goes on to Return and looks at what the cell and the dictionary hold
 * afterwards.
 */
#include "IndexWindow.h"
#include "grid/CellEditor.h"
#include "grid/IndexGrid.h"

#include <QTest>

namespace {

// The editor's text with the selection in brackets, or a bar where the text cursor stands.
QString shown(const QLineEdit &editor)
{
    QString text = editor.text();
    // Without a selection selectionStart() is -1, so this case has to leave before the position is
    // used below.
    if (!editor.hasSelectedText())
        return text.insert(editor.cursorPosition(), u'|');
    const int start = editor.selectionStart();
    // The closing bracket goes in first, since an insertion at the start would shift its place:
    // "Nowak" with start 1 and length 4 becomes "Nowak]" and then "N[owak]".
    return text.insert(start + editor.selectionLength(), u']').insert(start, u'[');
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which runs once per row.
class TestCompletion : public QObject {
    Q_OBJECT
private slots:
    void proposesFromTheColumnsDictionary_data()
    {
        // The names must match those in QFETCH, and the values of each row must follow in this
        // order with exactly these types.
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("entries"); // "dictionary=text"
        QTest::addColumn<QString>("cellBefore");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("editor");
        // Added with the longer name first, so a proposal of "Nowak" for "N" shows that the
        // dictionary's order counts and not the order of adding.
        const QStringList nowak{"BDNazwiskaWsp=Nowakowski", "BDNazwiskaWsp=Nowak"};
        const IndexKind births = IndexKind::Births;
        QTest::newRow("first in order") << births << "nazwisko (wsp)" << nowak << ""
                                        << "type:N"
                                        << "N[owak]";
        QTest::newRow("longer prefix") << births << "nazwisko (wsp)" << nowak << ""
                                       << "type:Nowako"
                                       << "Nowako[wski]";
        // Case is ignored in the search, and only the missing rest comes from the entry: "nOW"
        // plus "ak".
        QTest::newRow("typed letter case kept") << births << "nazwisko (wsp)" << nowak << ""
                                                << "type:nOW"
                                                << "nOW[ak]";
        QTest::newRow("no entry begins so") << births << "nazwisko (wsp)" << nowak << ""
                                            << "type:Xyz"
                                            << "Xyz|";
        // The entries are in BDNazwiskaWsp, while this column asks BDNazwiskaOrg, which is empty
        // here.
        QTest::newRow("other column's dictionary") << births << "nazwisko (org)" << nowak << ""
                                                   << "type:N"
                                                   << "N|";
        // With a match in all of these dictionaries, a lookup in any of them would show up as
        // "N[owak]" in the remarks.
        QStringList everywhere;
        for (const char *name :
             {"BDImiona", "BDImionaK", "BDImionaO", "BDImionaM", "BDNazwiskaOrg", "BDNazwiskaOrgK",
              "BDNazwiskaWsp", "BDNazwiskaWspK", "BDNazwiskaM", "BDMiejscowosc"})
            everywhere << QLatin1String(name) + QStringLiteral("=Nowak");
        QTest::newRow("remarks") << births << "uwagi" << everywhere << ""
                                 << "type:N"
                                 << "N|";
        // Both names begin with "Ja", so the proposed rest tells which of the two dictionaries was
        // asked.
        const QStringList firstNames{"BDImiona=Jan", "BDImionaK=Janina"};
        const IndexKind marriages = IndexKind::Marriages;
        QTest::newRow("woman's first name") << marriages << "1 imię (k)" << firstNames << ""
                                            << "type:Ja"
                                            << "Ja[nina]";
        QTest::newRow("man's first name") << marriages << "1 imię (m)" << firstNames << ""
                                          << "type:Ja"
                                          << "Ja[n]";
        // A beginning no man's name of the list has either.
        QTest::newRow("no woman's name for a man")
            << marriages << "1 imię (m)" << QStringList{"BDImionaK=Janina"} << ""
            << "type:Jani"
            << "Jani|";
        // After "No[wak]" Backspace deletes just the selected rest. Its release must not propose,
        // or "wak" would come straight back.
        QTest::newRow("Backspace removes the proposal") << births << "nazwisko (wsp)" << nowak << ""
                                                        << "type:No Backspace"
                                                        << "No|";
        QTest::newRow("next character proposes again") << births << "nazwisko (wsp)" << nowak << ""
                                                       << "type:No Backspace type:w"
                                                       << "Now[ak]";
        QTest::newRow("Shift released over a proposal") << births << "nazwisko (wsp)" << nowak << ""
                                                        << "type:No release:Shift"
                                                        << "No[wak]";
        // Three steps left from the end of "Nwak" put the cursor behind "N", and "o" makes "Nowak"
        // with the cursor at 2. The whole text is then the prefix, so the proposed part begins at
        // 5 and not at the cursor.
        QTest::newRow("typed in the middle")
            << births << "nazwisko (wsp)" << QStringList{"BDNazwiskaWsp=Nowakowski"} << ""
            << "type:Nwak Left Left Left type:o"
            << "Nowak[owski]";
        QTest::newRow("Shift released in the middle")
            << births << "nazwisko (wsp)" << QStringList{"BDNazwiskaWsp=Nowakowski"} << "Nowak"
            << "F2 End Left Left release:Shift"
            << "Nowak[owski]";
        // A proposal dropped stays dropped until something is typed.
        QTest::newRow("Shift released in the middle after Backspace")
            << births << "nazwisko (wsp)" << QStringList{"BDNazwiskaWsp=Nowakowski"} << ""
            << "type:Nowak Backspace Left Left release:Shift"
            << "Now|ak";
        // The entry adds nothing to "Nowak", so there is no rest to select, but the cursor still
        // moves from 3 to the end.
        QTest::newRow("whole entry typed") << births << "nazwisko (wsp)" << nowak << ""
                                           << "type:Nowak Left Left release:Shift"
                                           << "Nowak|";
        // F2 selects the whole text. Nothing stands before the selection, so there is no prefix to
        // complete and the text stays as it was.
        QTest::newRow("editor opened on a filled cell")
            << births << "nazwisko (wsp)" << nowak << "Now"
            << "F2 release:Shift"
            << "[Now]";
        QTest::newRow("... until the text changes") << births << "nazwisko (wsp)" << nowak << "Now"
                                                    << "F2 End type:a"
                                                    << "Nowa[k]";
        // "Łu" is two characters but three bytes in UTF-8; a selection placed by bytes would begin
        // one letter too late.
        QTest::newRow("Polish letters count as one")
            << births << "1 imię" << QStringList{"BDImiona=Łukasz"} << ""
            << "type:Łu"
            << "Łu[kasz]";
    }
    void proposesFromTheColumnsDictionary()
    {
        QFETCH(IndexKind, kind);
        QFETCH(QString, caption);
        QFETCH(QStringList, entries);
        QFETCH(QString, cellBefore);
        QFETCH(QString, script);
        QFETCH(QString, editor);
        IndexWindow window(kind);
        // Everything behind the first "=" is the entry's text, so a text may itself contain "=".
        for (const QString &entry : entries)
            window.dictionary(entry.section(u'=', 0, 0)).add(entry.section(u'=', 1).toUtf8());
        window.setCell(caption, 1, cellBefore);
        window.clickCell(caption, 1);
        window.run(script);
        const CellEditor &cellEditor = *window.grid().cellEditor();
        // No script of the table closes the editor, so a hidden one means that the keys went
        // astray and its text would prove nothing.
        QVERIFY(cellEditor.isVisible());
        QCOMPARE(shown(cellEditor), editor);
        // The cell follows the completed text as it follows typed text.
        QCOMPARE(window.cell(caption, 1), cellEditor.text());
    }

    // What Enter accepts is what the cell keeps and what the dictionary learns.
    void acceptedProposalIsLearned()
    {
        IndexWindow window;
        window.dictionary("BDNazwiskaWsp").add("Nowak");
        window.clickCell("nazwisko (wsp)", 1);
        // The editor shows "n[owak]" when Return comes, and the selected rest is accepted along
        // with the typed letter.
        window.run("type:n Return");
        QCOMPARE(window.cell("nazwisko (wsp)", 1), "nowak");
        // The accepted text keeps its typed case and becomes an entry of its own beside the one it
        // was completed from.
        QCOMPARE(window.dictionaryContents(), QStringList{"BDNazwiskaWsp: nowak, Nowak"});
    }
};

// The window and its editor are widgets, so a full QApplication is needed.
QTEST_MAIN(TestCompletion)
#include "tst_completion.moc"

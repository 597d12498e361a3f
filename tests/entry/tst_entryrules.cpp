#include "IndexWindow.h"
#include "dialogs/ConfigurationDialog.h"
#include "grid/IndexColumns.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "viewer/ScanView.h"
#include "viewer/ScanViewer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace {

void configure(IndexWindow &window, bool fillYear, bool fillAct, const QString &indexerId)
{
    window.form.configuration().setFillYear(fillYear);
    window.form.configuration().setFillActNumber(fillAct);
    window.form.configuration().setIndexerId(indexerId);
}

// A row the new ones follow: L.p. 12, year 1867 and the act number given.
void fillFirstRow(IndexWindow &window, const QString &act)
{
    window.setCell("L.p.", 1, "12");
    window.setCell("rok", 1, "1867");
    window.setCell("akt", 1, act);
    window.setCell("1 imię", 1, "Jan");
}

// Swaps the places of births columns (catalogue numbers) and arranges the open grid so.
void swapPlaces(IndexWindow &window, std::initializer_list<std::pair<int, int>> pairs)
{
    for (const auto &[a, b] : pairs)
        std::swap(Catalogue::definition(IndexKind::Births, a).position,
                  Catalogue::definition(IndexKind::Births, b).position);
    ArrangeColumns(window.form.grid(), IndexKind::Births);
}

QStringList filledCells(IndexWindow &window, int row)
{
    QStringList cells;
    for (const char *caption : {"L.p.", "rok", "akt", "ID autora", "plik", "1 imię"})
        cells << window.cell(caption, row);
    return cells;
}

} // namespace

class TestEntryRules : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Catalogue::resetToDefaults(); }

    void digitsColumnsDropOtherCharacters_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cell");
        QTest::newRow("year") << "rok"
                              << "18a5"
                              << "185";
        QTest::newRow("act, refused first character") << "akt"
                                                      << "a4-5 x"
                                                      << "45";
        QTest::newRow("first name") << "1 imię"
                                    << "18a5 Ż!"
                                    << "18a5 Ż!";
        QTest::newRow("date") << "data"
                              << "1.II.1867"
                              << "1.II.1867";
    }
    void digitsColumnsDropOtherCharacters()
    {
        QFETCH(QString, caption);
        QFETCH(QString, typed);
        QFETCH(QString, cell);
        IndexWindow window;
        window.clickCell(caption, 1);
        Keyboard::type(typed);
        QCOMPARE(window.cell(caption, 1), cell);
    }

    void rowsAddedByTheGridAreFilled_data()
    {
        QTest::addColumn<QString>("script"); // from "1 imię" in the only row
        QTest::addColumn<bool>("options");
        QTest::addColumn<QString>("actAbove");
        QTest::addColumn<bool>("scanSelected");
        QTest::addColumn<QStringList>("newRow"); // L.p., rok, akt, ID autora, plik, 1 imię
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<bool>("moved"); // rok with plik, L.p. with ID autora swapped
        QTest::newRow("Down, options on")
            << "Down" << true << "45" << true << QStringList{"13", "1867", "46", "77", "s1.jpg", ""}
            << "1 imię,2" << false;
        QTest::newRow("Tab, options on")
            << "End Tab" << true << "45" << true
            << QStringList{"13", "1867", "46", "77", "s1.jpg", ""} << "rok,2" << false;
        QTest::newRow("Down, options off")
            << "Down" << false << "45" << true << QStringList{"13", "", "", "77", "s1.jpg", ""}
            << "1 imię,2" << false;
        QTest::newRow("Tab, options off")
            << "End Tab" << false << "45" << true << QStringList{"13", "", "", "77", "s1.jpg", ""}
            << "rok,2" << false;
        QTest::newRow("act with a suffix")
            << "Down" << true << "45a" << true << QStringList{"13", "1867", "", "77", "s1.jpg", ""}
            << "1 imię,2" << false;
        QTest::newRow("no scan selected")
            << "Down" << true << "45" << false << QStringList{"13", "1867", "46", "77", "", ""}
            << "1 imię,2" << false;
        QTest::newRow("columns moved")
            << "Down" << true << "45" << true << QStringList{"13", "1867", "46", "77", "s1.jpg", ""}
            << "1 imię,2" << true;
    }
    void rowsAddedByTheGridAreFilled()
    {
        QFETCH(QString, script);
        QFETCH(bool, options);
        QFETCH(QString, actAbove);
        QFETCH(bool, scanSelected);
        QFETCH(QStringList, newRow);
        QFETCH(QString, cursor);
        QFETCH(bool, moved);
        IndexWindow window;
        if (moved)
            swapPlaces(window, {{Catalogue::kYear, Catalogue::scanFileColumn(IndexKind::Births)},
                                {Catalogue::kRunningNumber,
                                 Catalogue::indexerIdColumn(IndexKind::Births)}});
        window.openScans(window.makeScans({{"s1.jpg", QSize(32, 32)}}));
        if (scanSelected)
            window.clickScan("s1.jpg");
        configure(window, options, options, "77");
        fillFirstRow(window, actAbove);
        window.clickCell("1 imię", 1);
        window.run(script);
        QCOMPARE(window.grid().RowCount(), 3);
        QCOMPARE(filledCells(window, 2), newRow);
        QCOMPARE(window.cursor(), cursor);
        QCOMPARE(filledCells(window, 1), (QStringList{"12", "1867", actAbove, "", "", "Jan"}));
    }

    void upLeavesAnAppendedRow_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("rows");
        QTest::newRow("untouched: removed") << "1 imię"
                                            << "Down Up" << 2;
        QTest::newRow("typed into: kept") << "1 imię"
                                          << "Down type:Ewa Up" << 3;
        QTest::newRow("refused character: removed") << "rok"
                                                    << "Down type:x Up" << 2;
    }
    void upLeavesAnAppendedRow()
    {
        QFETCH(QString, caption);
        QFETCH(QString, script);
        QFETCH(int, rows);
        IndexWindow window;
        window.clickCell(caption, 1);
        window.run(script);
        QCOMPARE(window.grid().RowCount(), rows);
        QCOMPARE(window.cursor(), caption + ",1");
    }

    // Enter after an edit in the last grid column of the last row adds a filled row.
    void enterAfterEditingTheLastColumn_data()
    {
        QTest::addColumn<bool>("uwagiLast"); // "uwagi" moved to the last place, shown
        QTest::addColumn<bool>("runningNumberShown");
        QTest::addColumn<QString>("script"); // in the last shown column of the only row
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("cursor");
        QTest::newRow("to column 0") << true << true << "type:abc Return" << 3 << "L.p.,2";
        // The new row begins in its first shown column, not in the hidden column 0.
        QTest::newRow("column 0 hidden") << true << false << "type:abc Return" << 3 << "rok,2";
        QTest::newRow("Tab") << true << true << "type:abc Tab" << 3 << "L.p.,2";
        QTest::newRow("no change") << true << true << "F2 Return" << 2 << "uwagi,1";
        QTest::newRow("edit left by Shift+Tab")
            << true << true << "type:abc Shift+Tab" << 2 << "nazwisko matki,1";
        QTest::newRow("edit in another column")
            << true << true << "Left type:abc click:uwagi,1 Return" << 2 << "uwagi,1";
        QTest::newRow("change undone by Escape")
            << true << true << "type:abc Escape Return" << 2 << "uwagi,1";
        // The last grid column is the hidden "ID weryfikującego".
        QTest::newRow("default columns")
            << false << false << "type:abc Return" << 2 << "nazwisko matki,1";
    }
    void enterAfterEditingTheLastColumn()
    {
        QFETCH(bool, uwagiLast);
        QFETCH(bool, runningNumberShown);
        QFETCH(QString, script);
        QFETCH(int, rows);
        QFETCH(QString, cursor);
        IndexWindow window;
        if (uwagiLast) {
            Catalogue::definition(IndexKind::Births, 13).position = 19; // uwagi
            Catalogue::definition(IndexKind::Births, 19).position = 13; // ID weryfikującego
        }
        Catalogue::definition(IndexKind::Births, Catalogue::kRunningNumber).visible =
            runningNumberShown;
        ArrangeColumns(window.form.grid(), IndexKind::Births);
        configure(window, true, true, "77");
        fillFirstRow(window, "45");
        Keyboard::key(Qt::Key_End);
        window.run(script);
        QCOMPARE(window.grid().RowCount(), rows);
        QCOMPARE(window.cursor(), cursor);
        if (rows == 3)
            QCOMPARE(filledCells(window, 2), (QStringList{"13", "1867", "46", "77", "", ""}));
    }

    // A proposal changes the editor's text as typing does: accepted by Enter in the last grid
    // column of the last row, it appends a row. With nothing to propose, the same keys
    // change nothing and append nothing.
    void proposalInTheLastColumnIsAnEdit_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("cursor");
        // An appended row is begun in its first shown column.
        QTest::newRow("proposed") << "Nowak"
                                  << "Nowak" << 3 << "rok,2";
        QTest::newRow("nothing to propose") << ""
                                            << "Now" << 2 << "nazwisko matki,1";
    }
    void proposalInTheLastColumnIsAnEdit()
    {
        QFETCH(QString, entry);
        QFETCH(QString, cell);
        QFETCH(int, rows);
        QFETCH(QString, cursor);
        IndexWindow window;
        swapPlaces(window, {{17, 19}}); // "nazwisko matki" last, "ID weryfikującego" in its place
        if (!entry.isEmpty())
            window.dictionary("BDNazwiskaM").add(entry.toUtf8());
        window.setCell("nazwisko matki", 1, "Now");
        // Opened with its text selected and then moved to its end, the editor holds an
        // unchanged text; only the release of Shift may propose.
        window.run("End F2 End release:Shift Return");
        QCOMPARE(window.cell("nazwisko matki", 1), cell);
        QCOMPARE(window.grid().RowCount(), rows);
        QCOMPARE(window.cursor(), cursor);
    }

    // Every finished cell of a name column teaches its dictionary, also when the report
    // comes from a click on the scan view.
    void finishedCellsTeachTheDictionaries_data()
    {
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("dictionaries");
        QTest::newRow("surname") << IndexKind::Births << "nazwisko (wsp)"
                                 << "Nowak" << QStringList{"BDNazwiskaWsp: Nowak, Nowak, Nowak"};
        QTest::newRow("woman's surname")
            << IndexKind::Marriages << "nazwisko (wsp)(k)"
            << "Nowak" << QStringList{"BDNazwiskaWspK: Nowak, Nowak, Nowak"};
        // No editor to close on Enter: the two clicks on the view add an empty text each.
        QTest::newRow("empty surname") << IndexKind::Births << "nazwisko (wsp)"
                                       << "" << QStringList{"BDNazwiskaWsp: , "};
        QTest::newRow("remarks") << IndexKind::Births << "uwagi"
                                 << "Nowak" << QStringList{};
        QTest::newRow("year") << IndexKind::Deaths << "rok"
                              << "1867" << QStringList{};
    }
    void finishedCellsTeachTheDictionaries()
    {
        QFETCH(IndexKind, kind);
        QFETCH(QString, caption);
        QFETCH(QString, typed);
        QFETCH(QStringList, dictionaries);
        IndexWindow window(kind);
        window.clickCell(caption, 1);
        Keyboard::type(typed);
        // While the editor is open, on Enter, and on the cell again without an edit.
        QTest::mouseClick(window.form.viewer().view(), Qt::LeftButton);
        window.run("Return Left");
        QTest::mouseClick(window.form.viewer().view(), Qt::LeftButton);
        QCOMPARE(window.dictionaryContents(), dictionaries);
    }
};

QTEST_MAIN(TestEntryRules)
#include "tst_entryrules.moc"

// "Porównaj z indeksem..." on the main window, through real keys: F7 and Shift+F7 go from one
// open difference to the next, F9 takes the other file's text, Shift+F9 keeps this one,
// Ctrl+F9 writes the other reading into "uwagi", typing gives a third reading; each is undone
// by Ctrl+Z (keeping by Shift+F9 again). The panel and the summary follow; the other file
// stays as it was.
#include "entry/IndexWindow.h"

#include "app/CompareCommands.h"
#include "app/SummaryWindow.h"
#include "compare/ComparePanel.h"
#include "compare/CompareSession.h"
#include "compare/DifferenceListModel.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

// Gives the header line alone, which by itself serves as a marriages index in
// refusesAnotherKind().
QByteArray header(IndexKind kind)
{
    QList<QByteArray> keys;
    for (const t_column &definition : Catalogue::table(kind))
        keys << definition.key;
    return keys.join(';') + "\r\n";
}

// The second volunteer's file: act 1 with another given name, act 2 with another surname,
// and act 3, which the open index lacks.
QByteArray otherFile()
{
    // The fields are placed by position, in the order of the births catalogue: the given name is
    // the 5th, the surname the 8th, the scan the 12th. A column added or moved in the catalogue
    // shifts them, and these lines must then change too.
    return header(IndexKind::Births) + "1;1850;1;;Janek;;;Kowalski;;;;s1.jpg;;;;;;8;\r\n"
                                       "2;1850;2;;Anna;;;Nowakowa;;;;s1.jpg;;;;;;8;\r\n"
                                       "3;1850;3;;Ewa;;;Wójcik;;;;s2.jpg;;;;;;8;\r\n";
}

// The open index: acts 1 and 2.
void fillIndex(IndexWindow &window)
{
    window.grid().insertRow(2);
    const QStringList rows[] = {{"1850", "1", "Jan", "Kowalski", "s1.jpg"},
                                {"1850", "2", "Anna", "Nowak", "s1.jpg"}};
    // The captions stand in the same order as the texts in each of `rows`; the index i serves
    // both.
    const QStringList captions = {"rok", "akt", "1 imię", "nazwisko (wsp)", "plik"};
    for (int row = 1; row <= 2; ++row)
        for (int i = 0; i < captions.size(); ++i)
            window.setCell(captions[i], row, rows[row - 1][i]);
}

// Puts the file in the window's own directory under the name that readOther() opens again, so the
// two names must stay the same.
QString writeOther(IndexWindow &window)
{
    const QString path = window.dir.filePath(QStringLiteral("drugi.b.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(otherFile()) != otherFile().size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Gives an empty string when the file cannot be opened, which then fails the comparison with
// otherFile() instead of passing unnoticed.
QString readOther(IndexWindow &window)
{
    QFile file(window.dir.filePath(QStringLiteral("drugi.b.csv")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The order counts: the index is filled first so that there is something to compare, and the file
// name is left with the prompter before the action asks for it.
void startComparing(IndexWindow &window)
{
    fillIndex(window);
    window.prompter.answerFile(writeOther(window));
    window.form.findChild<QAction *>(QStringLiteral("compareWithIndex"))->trigger();
}

CompareSession &session(IndexWindow &window)
{
    return window.form.compare().session();
}

// The state of the difference in the cell, as the panel names it.
QString stateAt(IndexWindow &window, const QString &caption, int row)
{
    // Rows are counted from 1 in the window's helpers and from 0 in the session, hence row - 1. A
    // negative result means that the cell has no difference.
    const int difference = session(window).differenceAt(row - 1, window.column(caption));
    if (difference < 0)
        return QStringLiteral("none");
    return CompareSession::stateName(session(window).differences()[size_t(difference)].state);
}

QString panelCell(IndexWindow &window, int listRow, int column)
{
    const QAbstractItemModel *model = window.form.compare().panel()->list()->model();
    return model->index(listRow, column).data().toString();
}

} // namespace

class TestCompareWindow : public QObject {
    Q_OBJECT
private slots:
    void listsAndGoesToDifferences();
    void eachDecisionIsUndone_data();
    void eachDecisionIsUndone();
    void takesAllFromTheOther_data();
    void takesAllFromTheOther();
    void differencesFollowTheirRows();
    void refusesAnotherKind();
    void summaryCountsAndCopies();
};

// Each step starts from the cursor and the decisions the step before it left, so steps cannot be
// moved or dropped on their own.
void TestCompareWindow::listsAndGoesToDifferences()
{
    IndexWindow window;
    startComparing(window);

    ComparePanel *panel = window.form.compare().panel();
    QVERIFY(panel->isVisible());
    QCOMPARE(window.prompter.questions.size(), 0);
    // The first difference is current at once.
    QCOMPARE(window.cursor(), "1 imię,1");
    // Two differing cells and the row only the other file has make three list rows, while the
    // counts below speak of 2 differences: the lone row is listed but not counted.
    QCOMPARE(panel->list()->model()->rowCount(), 3);
    QCOMPARE(panelCell(window, 0, DifferenceListModel::RowColumn), "1");
    QCOMPARE(panelCell(window, 0, DifferenceListModel::CaptionColumn), "1 imię");
    QCOMPARE(panelCell(window, 0, DifferenceListModel::HereColumn), "Jan");
    QCOMPARE(panelCell(window, 0, DifferenceListModel::ThereColumn), "Janek");
    QCOMPARE(panelCell(window, 1, DifferenceListModel::ThereColumn), "Nowakowa");
    // A row missing here has no text to show, so its number in the other file stands in the column
    // instead.
    QCOMPARE(panelCell(window, 2, DifferenceListModel::ThereColumn), "wiersz 3");
    QCOMPARE(panelCell(window, 2, DifferenceListModel::StateColumn), "wiersz tylko w drugim");
    QVERIFY2(panel->counts()->text().contains("Różnic: 2, otwartych: 2"),
             qPrintable(panel->counts()->text()));
    // The row as the other file has it, the differing cell marked.
    QTableWidget *other = panel->otherRow();
    // The column is found by its caption, and -1 is caught before it is used as an index.
    int firstName = -1;
    for (int c = 0; c < other->columnCount(); ++c)
        if (other->horizontalHeaderItem(c)->text() == "1 imię")
            firstName = c;
    QVERIFY(firstName >= 0);
    QCOMPARE(other->item(0, firstName)->text(), "Janek");
    // An item without a mark has a background brush of style NoBrush, so a solid one shows that
    // the cell is marked.
    QCOMPARE(other->item(0, firstName)->background().style(), Qt::SolidPattern);

    window.run("F7");
    QCOMPARE(window.cursor(), "nazwisko (wsp),2");
    // The panel's row follows the cursor: at row 2 it shows act 2, whose given name is Anna in
    // both files.
    QCOMPARE(other->item(0, firstName)->text(), "Anna");
    // Past the last one the search goes round.
    window.run("F7");
    QCOMPARE(window.cursor(), "1 imię,1");
    window.run("Shift+F7");
    QCOMPARE(window.cursor(), "nazwisko (wsp),2");
    // A settled difference is passed over.
    window.run("F9 F7 F7");
    // F9 settles the surname in row 2, the first F7 goes round to row 1, and the second finds no
    // other open difference and stays. Were settled ones not passed over, it would land on the
    // surname again.
    QCOMPARE(window.cursor(), "1 imię,1");
    // Choosing a list row goes to its cell.
    const QModelIndex second = panel->list()->model()->index(1, 0);
    // The click goes to the viewport, where item views take their mouse events. The row chosen is
    // the surname settled above: F7 skips it, but the list still leads to it.
    QTest::mouseClick(panel->list()->viewport(), Qt::LeftButton, {},
                      panel->list()->visualRect(second).center());
    QCOMPARE(window.cursor(), "nazwisko (wsp),2");
    QCOMPARE(readOther(window), QString::fromUtf8(otherFile()));
}

// Each row settles the difference Jan / Janek in row 1 in one way and names the keys that open it
// again. Keeping has an undo key of its own, Shift+F9 once more; the other three go back with
// Ctrl+Z.
void TestCompareWindow::eachDecisionIsUndone_data()
{
    QTest::addColumn<QString>("decide");
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QString>("firstName"); // the cell once decided
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("state");

    QTest::newRow("take the other") << "F9"
                                    << "Ctrl+Z"
                                    << "Janek"
                                    << ""
                                    << "przyjęto z drugiego";
    QTest::newRow("keep this one") << "Shift+F9"
                                   << "Shift+F9"
                                   << "Jan"
                                   << ""
                                   << "zostawiono tę";
    QTest::newRow("a third reading typed") << "type:Jaś Enter"
                                           << "Ctrl+Z"
                                           << "Jaś"
                                           << ""
                                           << "trzecie odczytanie";
    // The cell keeps Jan; only "uwagi" changes, and a single Ctrl+Z has to clear the note and open
    // the difference again.
    QTest::newRow("the other reading into uwagi") << "Ctrl+F9"
                                                  << "Ctrl+Z"
                                                  << "Jan"
                                                  << "inne odczytanie: 1 imię „Janek”"
                                                  << "oba odczytania w uwagach";
}

void TestCompareWindow::eachDecisionIsUndone()
{
    QFETCH(QString, decide);
    QFETCH(QString, undo);
    QFETCH(QString, firstName);
    QFETCH(QString, notes);
    QFETCH(QString, state);

    IndexWindow window;
    startComparing(window);
    QCOMPARE(window.cursor(), "1 imię,1");
    // The place is taken before the decision, so both looks at the frame read the same pixel.
    // visualRect() and the picture of the viewport share their coordinates.
    const QRect cell =
        window.grid().visualRect(window.grid().model()->index(0, window.column("1 imię")));
    // Must equal the colour in which the grid frames an open difference. The check before the
    // decision proves that it does; without it the later "no longer framed" would pass for a wrong
    // colour too.
    const QColor frame(40, 90, 220);
    QCOMPARE(window.grid().viewport()->grab().toImage().pixelColor(cell.topLeft()), frame);

    window.run(decide);
    QCOMPARE(window.cell("1 imię", 1), firstName);
    QCOMPARE(window.cell("uwagi", 1), notes);
    QCOMPARE(stateAt(window, "1 imię", 1), state);
    // The session's state is read at once, but the panel and the grid are given time to catch up,
    // hence QTRY here and below.
    QTRY_COMPARE(panelCell(window, 0, DifferenceListModel::StateColumn), state);
    // One of the two stays open: the surname in row 2.
    QTRY_VERIFY(window.form.compare().panel()->counts()->text().contains("otwartych: 1"));
    // Settled, the cell is no longer framed.
    QTRY_VERIFY(window.grid().viewport()->grab().toImage().pixelColor(cell.topLeft()) != frame);

    // Shift+F9 works on the current cell, and a decision such as typing with Enter may move the
    // cursor, so the test returns to the cell first.
    window.clickCell("1 imię", 1);
    window.run(undo);
    QCOMPARE(window.cell("1 imię", 1), "Jan");
    QCOMPARE(window.cell("uwagi", 1), "");
    QCOMPARE(stateAt(window, "1 imię", 1), "otwarta");
    QTRY_COMPARE(panelCell(window, 0, DifferenceListModel::StateColumn), "otwarta");
    QCOMPARE(readOther(window), QString::fromUtf8(otherFile()));
}

void TestCompareWindow::takesAllFromTheOther_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("surname");

    // The current column is "1 imię", because comparing starts with the cursor on the first
    // difference; the surname in row 2 must therefore stay Nowak.
    QTest::newRow("the current column") << "takeAllInColumn"
                                        << "Janek"
                                        << "Nowak";
    QTest::newRow("every column") << "takeAll"
                                  << "Janek"
                                  << "Nowakowa";
}

void TestCompareWindow::takesAllFromTheOther()
{
    QFETCH(QString, command);
    QFETCH(QString, firstName);
    QFETCH(QString, surname);

    IndexWindow window;
    startComparing(window);
    window.form.findChild<QAction *>(command)->trigger();
    QCOMPARE(window.cell("1 imię", 1), firstName);
    QCOMPARE(window.cell("nazwisko (wsp)", 2), surname);
    // One step of the history.
    window.backToGrid();
    // One Ctrl+Z has to bring back both cells. The "every column" row is what proves it, since
    // there two cells in two rows were changed.
    window.run("Ctrl+Z");
    QCOMPARE(window.cell("1 imię", 1), "Jan");
    QCOMPARE(window.cell("nazwisko (wsp)", 2), "Nowak");
}

// Inserts a row above the differences, settles one and deletes the row again, to see that
// differences and decisions stay with their acts and not with row numbers.
void TestCompareWindow::differencesFollowTheirRows()
{
    IndexWindow window;
    startComparing(window);
    window.clickCell("rok", 1);
    window.run("Ctrl+Insert");
    // RowCount() is one more than the rows of the index: two filled rows and the inserted one give
    // 4, and 3 after the deletion.
    QCOMPARE(window.grid().RowCount(), 4);
    window.run("F7");
    // Act 1 moved down to row 2, and its difference went with it.
    QCOMPARE(window.cursor(), "1 imię,2");
    window.run("F9");
    QCOMPARE(window.cell("1 imię", 2), "Janek");
    QCOMPARE(stateAt(window, "1 imię", 2), "przyjęto z drugiego");
    window.clickCell("rok", 1);
    window.run("Ctrl+Delete");
    QCOMPARE(window.grid().RowCount(), 3);
    // Back in row 1, the difference is still settled: deleting the inserted row moves it and does
    // not reopen it.
    QCOMPARE(stateAt(window, "1 imię", 1), "przyjęto z drugiego");
    QCOMPARE(stateAt(window, "nazwisko (wsp)", 2), "otwarta");
    // The list shows the row's present number, so the surname's difference stands at 2 again.
    QCOMPARE(panelCell(window, 1, DifferenceListModel::RowColumn), "2");
}

void TestCompareWindow::refusesAnotherKind()
{
    IndexWindow window;
    fillIndex(window);
    const QString path = window.dir.filePath(QStringLiteral("m.m.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(header(IndexKind::Marriages));
    // Closing writes out what QFile still buffers; the window would otherwise read a file that may
    // be empty.
    file.close();
    window.prompter.answerFile(path);
    // This answers the message that refuses the file. Both answers must be waiting before the
    // action is triggered.
    window.prompter.answer(Prompter::Button::Ok);
    window.form.findChild<QAction *>(QStringLiteral("compareWithIndex"))->trigger();
    QCOMPARE(window.prompter.questions.size(), 1);
    QVERIFY2(window.prompter.questions[0].text.contains("to indeks małżeństw"),
             qPrintable(window.prompter.questions[0].text));
    // A refused file must leave no comparison behind: no active session and no panel.
    QVERIFY(!session(window).isActive());
    QVERIFY(!window.form.compare().panel()->isVisible());
}

void TestCompareWindow::summaryCountsAndCopies()
{
    IndexWindow window;
    startComparing(window);
    // The cursor already stands on the first difference, so this takes Janek and settles one of
    // two.
    window.run("F9");
    window.form.findChild<QAction *>(QStringLiteral("comparisonSummary"))->trigger();
    SummaryWindow *summary = window.form.compare().summaryWindow();
    QVERIFY(summary);
    QTRY_VERIFY(summary->isVisible());
    QCOMPARE(summary->windowTitle(), "Podsumowanie porównania");
    const QString text = summary->text();
    // The shares follow from that single decision: 1 of 2 in all is 50%, 1 of 1 given names is
    // 100%, 0 of 1 surnames is 0%. Each line is looked for by itself, so their order is not
    // tested.
    for (const char *line :
         {"Wierszy w parach: 2", "Wierszy tylko tutaj: 0", "Wierszy tylko w drugim: 1",
          "Różnych komórek: 2, rozstrzygniętych: 1 z 2 (50%)", "  przyjęto z drugiego: 1",
          "  1 imię: 1 z 1 (100%)", "  nazwisko (wsp): 0 z 1 (0%)"})
        QVERIFY2(text.contains(QString::fromUtf8(line)), qPrintable(text));
    summary->findChild<QPushButton *>(QStringLiteral("copySummary"))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    // It follows the decisions while open.
    window.form.activateWindow();
    window.backToGrid();
    // F7 moves from the given name to the surname and F9 settles it, which makes 2 of 2. The text
    // is read anew on each try, as the open window may follow a little later.
    window.run("F7 F9");
    QTRY_VERIFY(summary->text().contains("rozstrzygniętych: 2 z 2 (100%)"));
}

// The windows, the clipboard and the mouse events need a full QApplication, unlike the command's
// test.
QTEST_MAIN(TestCompareWindow)
#include "tst_comparewindow.moc"

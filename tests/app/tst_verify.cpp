// A verifier's pass through real keys on the main window: Ctrl+Enter signs the current row
// from the grid or the open editor and goes on to the next unsigned row, Ctrl+U goes there
// without signing, wrapping past the last row; without an ID nothing is signed; signed rows
// are marked at the grid's left edge whether or not their column is shown.
#include "entry/IndexWindow.h"

#include "app/EditCommands.h"
#include "grid/IndexGrid.h"
#include "model/UndoHistory.h"

#include <QFile>
#include <QStatusBar>
#include <QTest>

namespace {

// Names the signature column in setCell, cell and column alike, so the spelling has to match the
// window's column name, Polish letter included.
const QString kVerifier = QStringLiteral("ID weryfikującego");

// Four rows; the third is signed already.
void fillRows(IndexWindow &window)
{
    // Rows of the window count from 1, so the act number written in each row equals its row number
    // and "akt,4" is also act 4.
    for (int row = 1; row <= 4; ++row) {
        // A new window already has its first row, so only rows 2 to 4 are inserted before their
        // cells are set.
        if (row > 1)
            window.grid().insertRow(row);
        window.setCell("rok", row, "1850");
        window.setCell("akt", row, QString::number(row));
    }
    // The ID 12 differs from the 57 the tests sign with, so a signature that was overwritten would
    // show up in signatures().
    window.setCell(kVerifier, 3, "12");
}

// The verifier cells from the first row down, joined by bars. An unsigned row stays visible as an
// empty place: straight after fillRows the result is "||12|", three bars for four rows.
QString signatures(IndexWindow &window)
{
    QStringList ids;
    // RowCount() is one more than the number of data rows, so four rows give 5 and the loop runs
    // over rows 1 to 4.
    for (int row = 1; row < window.grid().RowCount(); ++row)
        ids << window.cell(kVerifier, row);
    return ids.join(u'|');
}

// The colour at the grid's left edge in the middle of a row.
QColor leftEdge(IndexWindow &window, int row)
{
    // The model counts rows from 0 and the window from 1, hence row - 1. Only the vertical centre
    // of the rectangle is used, so "rok" merely stands for a column that is shown.
    const QRect cell =
        window.grid().visualRect(window.grid().model()->index(row - 1, window.column("rok")));
    // The viewport is painted into an image and one pixel is read just inside the left edge. The
    // row has to lie within the viewport: outside the image pixelColor gives an invalid colour,
    // and two such colours would compare equal.
    return window.grid().viewport()->grab().toImage().pixelColor(1, cell.center().y());
}

} // namespace

class TestVerify : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs these slots in the order declared and pairs a test with the slot of the same
    // name ending in _data, calling the test once for each row of that table.
    void signGoesToTheNextUnsignedRow_data();
    void signGoesToTheNextUnsignedRow();
    void signIsOneUndoStepAndSaved();
    void withoutAnIdNothingIsSigned();
    void nextUnverifiedWrapsPastTheLastRow_data();
    void nextUnverifiedWrapsPastTheLastRow();
    void signedRowsAreMarkedWithTheColumnShownOrHidden();
};

void TestVerify::signGoesToTheNextUnsignedRow_data()
{
    // A script for window.run, its steps separated by spaces: click:column,row puts the cursor in
    // a cell, type: enters text, and the rest are key presses.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("signatures");
    QTest::addColumn<QString>("cursor");
    QTest::addColumn<QString>("names"); // "imiona" of the first row

    // In "57||12|" row 1 has just been signed, row 2 is still empty and row 3 keeps its old 12.
    // The cursor stays in its column and moves down to row 2.
    QTest::newRow("from the grid") << "click:akt,1 Ctrl+Return"
                                   << "57||12|"
                                   << "akt,2"
                                   << "";
    // Qt reports the keypad's Enter as a key of its own, separate from Return, so a shortcut bound
    // to one does not answer to the other.
    QTest::newRow("keypad Enter") << "click:akt,1 Ctrl+Num+Enter"
                                  << "57||12|"
                                  << "akt,2"
                                  << "";
    // Here the editor is open when the keys arrive. The typed text must reach the cell before the
    // cursor leaves row 1, or "Jan" would be lost.
    QTest::newRow("from the open editor, its text kept") << "click:imiona,1 type:Jan Ctrl+Return"
                                                         << "57||12|"
                                                         << "imiona,2"
                                                         << "Jan";
    // Row 3 holds a signature, so the step from row 2 lands on row 4.
    QTest::newRow("past a signed row") << "click:akt,2 Ctrl+Return"
                                       << "|57|12|"
                                       << "akt,4"
                                       << "";
    // The first press signs row 1 and goes to row 2; the second signs row 2 and passes over row 3
    // to row 4.
    QTest::newRow("twice") << "click:akt,1 Ctrl+Return Ctrl+Return"
                           << "57|57|12|"
                           << "akt,4"
                           << "";
}

void TestVerify::signGoesToTheNextUnsignedRow()
{
    QFETCH(QString, keys);
    QFETCH(QString, signatures);
    QFETCH(QString, cursor);
    QFETCH(QString, names);

    IndexWindow window;
    window.form.configuration().setIndexerId("57");
    fillRows(window);
    window.run(keys);
    // The fetched value has the same name as the helper and hides it, so the function is called
    // with a leading ::.
    QCOMPARE(::signatures(window), signatures);
    QCOMPARE(window.cursor(), cursor);
    QCOMPARE(window.cell("imiona", 1), names);
    QVERIFY(!window.grid().isEditing());
}

void TestVerify::signIsOneUndoStepAndSaved()
{
    IndexWindow window;
    window.form.configuration().setIndexerId("57");
    fillRows(window);
    // Counted after fillRows, so whatever steps the filling recorded do not matter, only the
    // difference made by signing.
    const int steps = window.form.edit().history().undoCount();
    window.run("click:akt,2 Ctrl+Return");
    QCOMPARE(window.form.edit().history().undoCount(), steps + 1);

    window.run("Ctrl+S");
    QFile file(window.dir.filePath("index.b.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // One line comes before row 1 in the file, so row 2 is at index 2. The signature is the last
    // field, and splitting at \n leaves the \r of the line end. value() gives an empty array for a
    // missing line, which fails the check without a crash.
    QVERIFY(lines.value(2).endsWith(";57\r"));

    // Saving leaves the history usable: undo clears the signature and also brings the cursor back
    // from row 4 to the row that was signed.
    window.run("Ctrl+Z");
    QCOMPARE(signatures(window), "||12|");
    QCOMPARE(window.cursor(), "akt,2");
    window.run("Ctrl+Y");
    QCOMPARE(signatures(window), "|57|12|");
}

void TestVerify::withoutAnIdNothingIsSigned()
{
    IndexWindow window;
    // An ID of spaces alone counts as no ID.
    window.form.configuration().setIndexerId("  ");
    fillRows(window);
    const int steps = window.form.edit().history().undoCount();
    // The answer is prepared before the keys are sent, because the question comes up while run is
    // still working.
    window.prompter.answer(Prompter::Button::Ok);
    window.run("click:imiona,1 type:Jan Ctrl+Return");

    QCOMPARE(window.prompter.questions.size(), 1);
    QVERIFY(window.prompter.questions[0].text.contains("Nie ustawiono ID indeksującego"));
    QCOMPARE(signatures(window), "||12|");
    QCOMPARE(window.cursor(), "imiona,1");
    // Only the typed name, kept before the question.
    QCOMPARE(window.cell("imiona", 1), "Jan");
    // The one added step is the typed name; the refused signing adds none.
    QCOMPARE(window.form.edit().history().undoCount(), steps + 1);
}

void TestVerify::nextUnverifiedWrapsPastTheLastRow_data()
{
    QTest::addColumn<QStringList>("verified"); // rows 1 to 4
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("cursor");
    QTest::addColumn<QString>("note"); // the start of the status bar's message

    QTest::newRow("next below") << QStringList{"", "", "12", ""} << "akt,2"
                                << "akt,4"
                                << "";
    QTest::newRow("past the last row") << QStringList{"", "7", "12", "7"} << "akt,3"
                                       << "akt,1"
                                       << "Dalej nie ma";
    // The search goes right round and may end on the row it began from, with the same message as
    // any other wrap.
    QTest::newRow("only the current row") << QStringList{"7", "7", "", "7"} << "akt,3"
                                          << "akt,3"
                                          << "Dalej nie ma";
    // With no unsigned row left the cursor stays where it was, and the message differs from the
    // one for wrapping.
    QTest::newRow("every row signed") << QStringList{"7", "7", "12", "7"} << "akt,2"
                                      << "akt,2"
                                      << "Wszystkie wiersze";
}

void TestVerify::nextUnverifiedWrapsPastTheLastRow()
{
    QFETCH(QStringList, verified);
    QFETCH(QString, from);
    QFETCH(QString, cursor);
    QFETCH(QString, note);

    IndexWindow window;
    fillRows(window);
    // Replaces the signature fillRows put in row 3 as well, so the list alone decides which rows
    // are signed.
    for (int row = 1; row <= 4; ++row)
        window.setCell(kVerifier, row, verified[row - 1]);
    const QString before = signatures(window);
    window.run("click:" + from + " Ctrl+U");
    QCOMPARE(window.cursor(), cursor);
    QCOMPARE(signatures(window), before);
    // Only as much of the message is compared as the note is long; with an empty note the message
    // is left unchecked.
    QCOMPARE(window.form.statusBar()->currentMessage().left(note.size()), note);
}

void TestVerify::signedRowsAreMarkedWithTheColumnShownOrHidden()
{
    IndexWindow window;
    window.form.configuration().setIndexerId("57");
    fillRows(window);
    window.run("click:akt,1 Ctrl+Return");
    // The column is hidden to begin with, so the first comparisons cover the hidden case.
    QVERIFY(!window.grid().isColumnVisible(window.column(kVerifier)));
    // Signing moved the cursor to row 2, so this is the edge of the current row; row 4 below gives
    // the same colour without the cursor.
    const QColor unsignedEdge = leftEdge(window, 2);
    QVERIFY(leftEdge(window, 1) != unsignedEdge);
    // Row 1 is signed with 57 and row 3 with 12: the mark does not depend on whose ID it is.
    QCOMPARE(leftEdge(window, 3), leftEdge(window, 1));
    QCOMPARE(leftEdge(window, 4), unsignedEdge);

    window.grid().setColumnVisible(window.column(kVerifier), true);
    QCOMPARE(leftEdge(window, 3), leftEdge(window, 1));
    QVERIFY(leftEdge(window, 2) != leftEdge(window, 1));
}

QTEST_MAIN(TestVerify)
#include "tst_verify.moc"

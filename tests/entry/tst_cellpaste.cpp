// Pasted cells in the index: cleaned per column, written as blocks, rows appended at the end.
#include "entry/CellPaste.h"
#include "model/IndexDocument.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Builds cells from text with "/" between rows and "|" between columns, so "a|b/1|2" is two rows
// of two. The number of columns is given apart from the text: a shorter row leaves its last cells
// unset, and no row may have more parts than that.
CellTable table(const QString &text, int columns)
{
    CellTable cells(columns);
    const QStringList rows = text.split(u'/');
    cells.insertRows(0, int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList row = rows[r].split(u'|');
        for (int c = 0; c < row.size(); ++c)
            cells.setCell(r, c, row[c].toUtf8());
    }
    return cells;
}

// The reverse of table(). Every column is written, so an empty cell shows as two bars side by side
// and a whole table can be compared as one string.
QString shown(const CellTable &cells)
{
    QStringList rows;
    for (int r = 0; r < cells.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < cells.columnCount(); ++c)
            row << QString::fromUtf8(cells.cell(r, c));
        rows << row.join(u'|');
    }
    return rows.join(u'/');
}

} // namespace

class TestCellPaste : public QObject {
    Q_OBJECT
private slots:
    void cleansAsTheEditorWould_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("digitsOnly");
        QTest::addColumn<int>("maxCharacters");
        QTest::addColumn<QByteArray>("clean");
        QTest::newRow("name kept") << QByteArray("Łódź") << false << 100 << QByteArray("Łódź");
        QTest::newRow("digits only") << QByteArray(" 12a/3 ") << true << 100 << QByteArray("123");
        QTest::newRow("no digits") << QByteArray("brak") << true << 100 << QByteArray();
        // Each of these letters takes two bytes, so three characters are six bytes; a limit
        // counted in bytes would split "ó".
        QTest::newRow("cut by characters, not bytes")
            << QByteArray("Żółć") << false << 3 << QByteArray("Żół");
        // Letters go first, leaving "123", then the cut leaves "12". Cutting first would keep "1x"
        // and end with "1".
        QTest::newRow("cut after filtering")
            << QByteArray("1x2x3") << true << 2 << QByteArray("12");
        // A tab or a lone break becomes one space, and so does the pair "\r\n"; the space at the
        // end stays.
        QTest::newRow("one line") << QByteArray("Jan\rKowal\tski\r\n") << false << 100
                                  << QByteArray("Jan Kowal ski ");
        // The pair shrinks to one space before the cut, giving "a b c" and then "a b".
        QTest::newRow("one line, then cut")
            << QByteArray("a\r\nb\nc") << false << 3 << QByteArray("a b");
        // With digits only, a break is dropped like any other non-digit and leaves no space.
        QTest::newRow("line breaks in digits")
            << QByteArray("18\r67") << true << 100 << QByteArray("1867");
    }
    void cleansAsTheEditorWould()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, digitsOnly);
        QFETCH(int, maxCharacters);
        QFETCH(QByteArray, clean);
        QCOMPARE(CellPaste::cleanText(text, digitsOnly, maxCharacters), clean);
    }

    void pastesIntoColumnsAndAppendsRows()
    {
        IndexDocument document;
        // Two rows of four columns; pasting three rows from row 1 overwrites one and needs two
        // more.
        document.replaceContent(IndexKind::Births, table("a|b|c|d/e|f|g|h", 4), {});
        // Attached after the content is set, so that the reports of the paste alone are counted.
        QSignalSpy reports(&document, &IndexDocument::changed);
        // Column 2 is left out (hidden): it keeps its cells; the third pasted column has no
        // column to go to.
        const CellPaste::Area area =
            CellPaste::paste(document, 1, {1, 3}, table("1|2|x/3|4|y/5|6|z", 3),
                             [](int column, QByteArrayView text) {
                                 // Puts the target column's number before the text, which shows
                                 // that the callback is given the document's column and not the
                                 // pasted one: "2" going to column 3 becomes "32".
                                 return QByteArray::number(column) + text.toByteArray();
                             });
        // Pasted x, y and z are dropped. Column 2 keeps "g" in the old row and is empty in the new
        // ones.
        QCOMPARE(shown(document.cells()), "a|b|c|d/e|11|g|32/|13||34/|15||36");
        // The area covers the appended rows and runs from the first target column to the last,
        // across the skipped column 2.
        QCOMPARE(area.top, 1);
        QCOMPARE(area.bottom, 3);
        QCOMPARE(area.left, 1);
        QCOMPARE(area.right, 3);
        // Rows appended first, then one block over the row that was there and one over the new.
        QCOMPARE(reports.count(), 3);
        QCOMPARE(reports[0][0].value<IndexChange>().type, IndexChange::Type::RowsInserted);
        // Row 1 was there before the paste, row 2 is the first appended one.
        QCOMPARE(reports[1][0].value<IndexChange>().row, 1);
        QCOMPARE(reports[2][0].value<IndexChange>().row, 2);
    }

    void pasteBelowTheLastRowAppendsAll()
    {
        IndexDocument document;
        document.replaceContent(IndexKind::Births, table("a|b", 2), {});
        // Row 1 is one past the single row present, so nothing is overwritten.
        CellPaste::paste(document, 1, {0, 1}, table("1|2", 2),
                         [](int, QByteArrayView text) { return text.toByteArray(); });
        QCOMPARE(shown(document.cells()), "a|b/1|2");
    }
};

// Needs no display: the test uses the document and no widgets.
QTEST_GUILESS_MAIN(TestCellPaste)
#include "tst_cellpaste.moc"

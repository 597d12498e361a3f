// Cells to and from the clipboard as spreadsheets exchange them.
#include "model/ClipboardText.h"

#include <QTest>

namespace {

// Rows separated by '/', cells by '|'.
QString shown(const CellTable &table)
{
    QStringList rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columnCount(); ++c)
            cells << QString::fromUtf8(table.cell(r, c));
        rows << cells.join(u'|');
    }
    return rows.join(u'/');
}

} // namespace

class TestClipboardText : public QObject {
    Q_OBJECT
private slots:
    void parsesSpreadsheetText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("table");
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("one cell, no line end") << QByteArray("Jan") << "Jan";
        QTest::newRow("block with LF") << QByteArray("1\tJan\n2\tEwa\n") << "1|Jan/2|Ewa";
        QTest::newRow("block with CRLF") << QByteArray("1\tJan\r\n2\tEwa\r\n") << "1|Jan/2|Ewa";
        QTest::newRow("short rows padded") << QByteArray("a\tb\tc\nd\n") << "a|b|c/d||";
        QTest::newRow("empty cells and an empty row")
            << QByteArray("\tb\t\n\nc\t\t") << "|b|/||/c||";
        QTest::newRow("quoted cell with tab, line end and quotes")
            << QByteArray("\"a\tb\nc \"\"x\"\"\"\td\n") << "a\tb c \"x\"|d";
        QTest::newRow("quotes inside a plain cell stay")
            << QByteArray("\"akt 13\" zob.\tŁódź\n") << "\"akt 13\" zob.|Łódź";
        QTest::newRow("quote never closed stays") << QByteArray("\"abc\td") << "\"abc|d";
    }
    void parsesSpreadsheetText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, table);
        QCOMPARE(shown(ClipboardText::parse(text)), table);
    }

    void copiesChosenColumnsAndReadsThemBack()
    {
        CellTable cells(4);
        cells.insertRows(0, 3);
        const QByteArray odd[] = {"a\tb", "\"cytat\" i dalej", "x\"y", "Wiśniewska"};
        for (int c = 0; c < 4; ++c) {
            cells.setCell(0, c, odd[c]);
            cells.setCell(1, c, QByteArray::number(c));
        }
        const QByteArray text = ClipboardText::copy(cells, 0, 2, {3, 0, 1});
        QCOMPARE(text,
                 QByteArray("Wiśniewska\t\"a\tb\"\t\"\"\"cytat\"\" i dalej\"\n3\t0\t1\n\t\t\n"));
        const CellTable back = ClipboardText::parse(text);
        QCOMPARE(back.rowCount(), 3);
        QCOMPARE(back.cell(0, 0), "Wiśniewska");
        QCOMPARE(back.cell(0, 1), "a\tb");
        QCOMPARE(back.cell(0, 2), "\"cytat\" i dalej");
        QCOMPARE(back.cell(1, 0), "3");
    }
};

QTEST_GUILESS_MAIN(TestClipboardText)
#include "tst_clipboardtext.moc"

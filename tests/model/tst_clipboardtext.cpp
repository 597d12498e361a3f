// Cells to and from the clipboard as spreadsheets exchange them.
#include "model/ClipboardText.h"

#include <QRandomGenerator>
#include <QTest>

#include <numeric>

namespace {

// Rows separated by '/', cells by '|'.
QString shown(const CellTable &table)
{
    // A table without rows and one with a single empty cell both give an empty string.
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
    // Tabs part cells, and LF or CRLF ends a row. A line end at the close of the text starts no
    // further row, and short rows are filled with empty cells up to the widest.
    void parsesSpreadsheetText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("table");
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("one cell, no line end") << QByteArray("Jan") << "Jan";
        QTest::newRow("block with LF") << QByteArray("1\tJan\n2\tEwa\n") << "1|Jan/2|Ewa";
        QTest::newRow("block with CRLF") << QByteArray("1\tJan\r\n2\tEwa\r\n") << "1|Jan/2|Ewa";
        QTest::newRow("short rows padded") << QByteArray("a\tb\tc\nd\n") << "a|b|c/d||";
        // The blank line is a row of its own, padded to three cells, hence "||" in the middle.
        QTest::newRow("empty cells and an empty row")
            << QByteArray("\tb\t\n\nc\t\t") << "|b|/||/c||";
        // As the clipboard holds it: oneLine makes it a cell's.
        QTest::newRow("quoted cell with tab, line end and quotes")
            << QByteArray("\"a\tb\nc \"\"x\"\"\"\td\n") << "a\tb\nc \"x\"|d";
        // A CR ends a line only before LF or at the end of the text, as after the 2; elsewhere it
        // belongs to the cell.
        QTest::newRow("lone CR inside a line")
            << QByteArray("Jan\rKowalski\tx\r\n2\r") << "Jan\rKowalski|x/2|";
        // An opening quote counts as quoting only if the closing one ends the cell. Here " zob."
        // follows it, so all the quotes are kept as text.
        QTest::newRow("quotes inside a plain cell stay")
            << QByteArray("\"akt 13\" zob.\tŁódź\n") << "\"akt 13\" zob.|Łódź";
        // Without a closing quote the tab parts cells again and the quote remains in the first
        // one.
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
        // Rows 0 to 2 inclusive, with columns in the order listed: column 3 comes first and column
        // 2 is left out.
        const QByteArray text = ClipboardText::copy(cells, 0, 2, {3, 0, 1});
        // A cell is quoted when it holds a tab or begins with a quote, and quotes inside it are
        // doubled. The untouched third row still gives its two tabs and line end, so three rows
        // are read back.
        QCOMPARE(text,
                 QByteArray("Wiśniewska\t\"a\tb\"\t\"\"\"cytat\"\" i dalej\"\n3\t0\t1\n\t\t\n"));
        const CellTable back = ClipboardText::parse(text);
        QCOMPARE(back.rowCount(), 3);
        QCOMPARE(back.cell(0, 0), "Wiśniewska");
        QCOMPARE(back.cell(0, 1), "a\tb");
        QCOMPARE(back.cell(0, 2), "\"cytat\" i dalej");
        QCOMPARE(back.cell(1, 0), "3");
    }

    // Whatever a cell holds, its copy reads back the same.
    void copyReadsBackAnyCell()
    {
        // Characters that steer the format, mixed with a NUL and with bytes that are not valid
        // UTF-8 by themselves.
        const char pieces[] = {'"', '\t', '\r', '\n', ' ', ';', 'a', '\0', '\xb3', '\x85'};
        QRandomGenerator random(28);
        for (int round = 0; round < 2000; ++round) {
            // The upper bound is exclusive: 1 to 3 columns and rows, with cells of 0 to 4
            // characters.
            CellTable cells(random.bounded(1, 4));
            cells.insertRows(0, random.bounded(1, 4));
            for (int row = 0; row < cells.rowCount(); ++row)
                for (int column = 0; column < cells.columnCount(); ++column) {
                    QByteArray text;
                    for (int length = random.bounded(5); length > 0; --length)
                        text += pieces[random.bounded(int(sizeof pieces))];
                    cells.setCell(row, column, text);
                }
            std::vector<int> columns(size_t(cells.columnCount()));
            // All columns in their own order, so cell positions can be compared one to one.
            std::iota(columns.begin(), columns.end(), 0);
            const QByteArray text = ClipboardText::copy(cells, 0, cells.rowCount() - 1, columns);
            const CellTable back = ClipboardText::parse(text);
            // The size has to survive as well, even when the last rows or columns hold only empty
            // cells.
            QCOMPARE(back.rowCount(), cells.rowCount());
            QCOMPARE(back.columnCount(), cells.columnCount());
            for (int row = 0; row < cells.rowCount(); ++row)
                for (int column = 0; column < cells.columnCount(); ++column)
                    QCOMPARE(back.cell(row, column).toByteArray(),
                             cells.cell(row, column).toByteArray());
        }
    }

    // A cell holds one line: line breaks and control characters become spaces.
    void oneLine_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("plain") << QByteArray("Łódź \"x\";y") << QByteArray("Łódź \"x\";y");
        QTest::newRow("lone CR") << QByteArray("Jan\rKowalski") << QByteArray("Jan Kowalski");
        // CR LF gives one space, while LF CR is two separate breaks and gives two.
        QTest::newRow("CR LF is one") << QByteArray("a\r\nb\n\rc") << QByteArray("a b  c");
        // Each control character becomes a space of its own; runs are not merged, so four remain
        // at the end.
        QTest::newRow("tab, VT, FF, DEL")
            << QByteArray("a\tb\x0b\x0c\x7f\x01") << QByteArray("a b    ");
        // A NUL leaves no space behind. The explicit length carries it past the constructor, which
        // would stop there.
        QTest::newRow("NUL dropped") << QByteArray("a\0b", 3) << QByteArray("ab");
        // The bytes E2 80 A8 form a line separator only once the NULs between them are gone, so
        // dropping them must not hide it.
        QTest::newRow("NUL dropped inside a line separator") << QByteArray("a\xe2\0\x80\0\xa8"
                                                                           "b",
                                                                           7)
                                                             << QByteArray("a b");
        // The literals are split because b and c are hex digits and would be taken into the escape
        // before them.
        QTest::newRow("NEL, LS, PS") << QByteArray("a\xc2\x85"
                                                   "b\xe2\x80\xa8"
                                                   "c\xe2\x80\xa9")
                                     << QByteArray("a b c ");
        // These begin with the same bytes as NEL and LS, C2 and E2 80, so the whole sequence has
        // to be compared and not just its start.
        QTest::newRow("letters near them kept")
            << QByteArray("\xc2\xa0ż\xe2\x80\x94") << QByteArray("\xc2\xa0ż\xe2\x80\x94");
        // A lone 85 is not NEL without C2 before it, and a C2 at the very end has no byte after it
        // to look at; both stay as they are.
        QTest::newRow("Windows-1250 bytes kept") << QByteArray("\xb3\xf3"
                                                               "d\xbc \x85\xc2")
                                                 << QByteArray("\xb3\xf3"
                                                               "d\xbc \x85\xc2");
    }
    void oneLine()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, line);
        QCOMPARE(ClipboardText::oneLine(text), line);
    }
};

QTEST_GUILESS_MAIN(TestClipboardText)
#include "tst_clipboardtext.moc"

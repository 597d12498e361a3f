/*
 * Tests encodeIndex, which turns titles and a cell table into the bytes of a semicolon-separated
 * file, and decodeIndex, which turns such bytes back into a table or gives a reason for refusing
 * them. Expected tables are written as nested lists: tableOf turns them into a CellTable for the
 * writer, and rowsOf turns the reader's table back into lists to compare. Writing and reading are
 * first checked apart against fixed bytes, then the reader's limits and header check, and last
 * both directions together on random tables.
 */
#include "files/IndexFormat.h"

#include <QRandomGenerator>
#include <QTest>

using Rows = QList<QByteArrayList>;

namespace {

// Byte strings that may hold NUL.
template <size_t N> QByteArray raw(const char (&text)[N])
{
    // The array length counts the literal's closing NUL, which is dropped here. raw("\0") is thus
    // one byte long, while QByteArray("\0") would stop at the NUL and be empty.
    return QByteArray(text, N - 1);
}

// A row may be shorter than `columns`, and its remaining cells are then not set. It must not be
// longer, since its positions go to setCell as they are.
CellTable tableOf(const Rows &rows, int columns)
{
    CellTable table(columns);
    table.insertRows(0, int(rows.size()));
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows[row].size(); ++column)
            table.setCell(row, column, rows[row][column]);
    return table;
}

// Gives each row columnCount() entries, so a comparison with the expected lists checks the shape
// of the table as well as its texts.
Rows rowsOf(const CellTable &table)
{
    Rows rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        QByteArrayList cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells.append(table.cell(row, column).toByteArray());
        rows.append(cells);
    }
    return rows;
}

// Two births of 19 fields each. Only the texts with a space are quoted, bytes above 0x7f stand
// plain, and the empty last field leaves a separator right before the line end.
const QByteArray kExample =
    "b_lp;b_rok;b_aktnr;b_aktsufix;b_imie1;b_imiona;b_nazorg;b_nazwsp;b_nazvel;b_plec;"
    "b_miejsc;b_plik;b_uwagi;b_data;b_imieojca;b_imiematki;b_nazmatki;b_idautor;b_idwer\r\n"
    "1;1850;12;;Jan;\"Jan Maria\";Kowalski;Kowalski;;;Zag\xc3\xb3rze;;\"zob. \"\"akt 13\"\"\";;"
    "J\xc3\xb3zef;Anna;Nowak;57;\r\n"
    "2;1850;13;;Anna;;Nowak;Nowak;;;Zag\xc3\xb3rze;;;;Jan;Maria;Wi\xc5\x9bniewska;57;\r\n";

// A cell text of random bytes but CR and LF, leaning on the bytes the format treats apart.
QByteArray randomText(QRandomGenerator &random)
{
    // Two-byte pieces, whole UTF-8 letters and lone bytes such as \xc3 are mixed, so quotes get
    // doubled next to each other and invalid UTF-8 has to survive too.
    static const QByteArrayList pieces = {"\"",   ";",        " ",        "\t",
                                          "\"\"", "\xc3\xb3", "\xc5\x9b", "\xc5\x81",
                                          "\xff", "\xc3",     "\x01",     raw("\0")};
    QByteArray text;
    // Takes 0 to 7 steps, each adding a piece of one or two bytes or a single random byte, so a
    // text has at most 14 bytes.
    for (int i = 0, length = random.bounded(8); i < length; ++i) {
        if (random.bounded(2)) {
            text += pieces[random.bounded(pieces.size())];
        } else {
            char byte;
            // CR and LF are drawn again because the reader ends a line at them even inside quotes,
            // so a cell holding one could not come back whole.
            do
                byte = char(random.bounded(256));
            while (byte == '\r' || byte == '\n');
            text += byte;
        }
    }
    return text;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot named with _data fills the
// rows for the slot of the same name without it, which then runs once per row.
class TestIndexFormat : public QObject {
    Q_OBJECT
private slots:
    void exampleFile()
    {
        // A plain split is enough here because no title in the example is quoted or holds a
        // separator.
        const QByteArrayList titles = kExample.first(kExample.indexOf('\r')).split(';');
        const Rows rows = {{"1", "1850", "12", "", "Jan", "Jan Maria", "Kowalski", "Kowalski", "",
                            "", "Zag\xc3\xb3rze", "", "zob. \"akt 13\"", "", "J\xc3\xb3zef", "Anna",
                            "Nowak", "57", ""},
                           {"2", "1850", "13", "", "Anna", "", "Nowak", "Nowak", "", "",
                            "Zag\xc3\xb3rze", "", "", "", "Jan", "Maria", "Wi\xc5\x9bniewska", "57",
                            ""}};

        const QByteArray written = encodeIndex(titles, tableOf(rows, 19));
        QCOMPARE(written, kExample);
        // After the comparison above this checks kExample itself: an edit that changes its length
        // must change 334 too.
        QCOMPARE(written.size(), 334);

        // The two QByteArrays share one buffer until one detaches, so a decoder that wrote into
        // `written` without detaching would change `kept` as well.
        const QByteArray kept = written; // the caller's copy must survive in-place unescaping
        const Outcome<IndexTable> read = decodeIndex(written);
        QVERIFY(read);
        QCOMPARE(read->titles, titles);
        QCOMPARE(rowsOf(read->cells), rows);
        QCOMPARE(kept, kExample);
    }

    void writing_data()
    {
        QTest::addColumn<QByteArrayList>("titles");
        QTest::addColumn<Rows>("rows");
        // For each written position, the table column to take. An empty list writes the columns in
        // table order.
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<QByteArray>("bytes");

        const QByteArrayList ab = {"a", "b"};
        QTest::newRow("empty cells, empty last cell")
            << QByteArrayList{"a", "b", "c"} << Rows{{"1", "", "x"}, {"2", "y", ""}} << QList<int>{}
            << QByteArray("a;b;c\r\n1;;x\r\n2;y;\r\n");
        QTest::newRow("spaces quote")
            << ab << Rows{{"Jan Maria", "   "}, {" x", "y "}} << QList<int>{}
            << QByteArray("a;b\r\n\"Jan Maria\";\"   \"\r\n\" x\";\"y \"\r\n");
        QTest::newRow("quotes doubled") << ab << Rows{{"zob. \"akt\"", "\""}} << QList<int>{}
                                        << QByteArray("a;b\r\n\"zob. \"\"akt\"\"\";\"\"\"\"\r\n");
        QTest::newRow("separator quotes")
            << ab << Rows{{"x;y", ";"}} << QList<int>{} << QByteArray("a;b\r\n\"x;y\";\";\"\r\n");
        // Bytes below 0x20 force quotes just as a space does. raw() is needed for the NUL in both
        // the cell and the expected bytes.
        QTest::newRow("control bytes quote")
            << QByteArrayList{"a", "b", "c"} << Rows{{"a\tb", "\x01", raw("\0")}} << QList<int>{}
            << raw("a;b;c\r\n\"a\tb\";\"\x01\";\"\0\"\r\n");
        QTest::newRow("DEL and bytes from 0x80 stay plain")
            << QByteArrayList{"a", "b", "c"} << Rows{{"\x7f", "Wi\xc5\x9bniewska", "\xff\xfe"}}
            << QList<int>{} << QByteArray("a;b;c\r\n\x7f;Wi\xc5\x9bniewska;\xff\xfe\r\n");
        // Three empty cells give two separators, so the line is not blank and the reader will
        // count it as a row.
        QTest::newRow("empty row is separators only")
            << QByteArrayList{"a", "b", "c"} << Rows{{"", "", ""}, {"1", "", ""}} << QList<int>{}
            << QByteArray("a;b;c\r\n;;\r\n1;;\r\n");
        QTest::newRow("no rows: header alone")
            << ab << Rows{} << QList<int>{} << QByteArray("a;b\r\n");
        QTest::newRow("titles quoted like cells")
            << QByteArrayList{"x y", "b"} << Rows{{"1", "2"}} << QList<int>{}
            << QByteArray("\"x y\";b\r\n1;2\r\n");
        // Order 2, 0, 1 applies to titles and cells alike: the row 4, empty, 6 is written as 6, 4,
        // empty, hence the separator at the end of its line.
        QTest::newRow("written in the given column order")
            << QByteArrayList{"a", "b", "c"} << Rows{{"1", "2", "3"}, {"4", "", "6"}}
            << QList<int>{2, 0, 1} << QByteArray("c;a;b\r\n3;1;2\r\n6;4;\r\n");
    }
    void writing()
    {
        QFETCH(QByteArrayList, titles);
        QFETCH(Rows, rows);
        QFETCH(QList<int>, order);
        QFETCH(QByteArray, bytes);
        const CellTable cells = tableOf(rows, int(titles.size()));
        QCOMPARE(encodeIndex(titles, cells, std::vector<int>(order.begin(), order.end())), bytes);
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArrayList>("titles");
        QTest::addColumn<Rows>("rows");

        const QByteArrayList ab = {"a", "b"};
        const QByteArrayList abc = {"a", "b", "c"};
        const Rows oneTwo = {{"1", "2"}};
        QTest::newRow("CR LF") << QByteArray("a;b\r\n1;2\r\n") << ab << oneTwo;
        QTest::newRow("LF") << QByteArray("a;b\n1;2\n") << ab << oneTwo;
        QTest::newRow("CR") << QByteArray("a;b\r1;2\r") << ab << oneTwo;
        QTest::newRow("no line end at the end") << QByteArray("a;b\r\n1;2") << ab << oneTwo;
        // LF ends the line and the CR after it ends an empty one. Blank lines are skipped, so the
        // table is the same as with CR LF.
        QTest::newRow("LF CR ends two lines") << QByteArray("a;b\n\r1;2\n\r") << ab << oneTwo;
        // A line of only spaces and control bytes is blank, before the header as well as after it.
        // A lone separator is not: it gives a row of two empty cells.
        QTest::newRow("blank lines anywhere")
            << raw("\r\n \t\r\n\0\x01\x1f\na;b\r\n\r\n 1;2 \r\n  \r\n;\r\n\r\n") << ab
            << Rows{{" 1", "2 "}, {"", ""}};
        QTest::newRow("empty fields, trailing separator")
            << QByteArray("a;b;c\r\n;x;\r\n") << abc << Rows{{"", "x", ""}};
        QTest::newRow("quoted fields")
            << QByteArray("a;b\r\n\"Jan Maria\";\"zob. \"\"akt 13\"\"\"\r\n") << ab
            << Rows{{"Jan Maria", "zob. \"akt 13\""}};
        QTest::newRow("quoted spaces and separators")
            << QByteArray("a;b;c\r\n\"   \";\" x;y \";\"\"") << abc << Rows{{"   ", " x;y ", ""}};
        // In the third data line the two quotes after z stand for one quote in the text and do not
        // close the field, so it runs to the LF and reads z". The unclosed quote after 3 gives an
        // empty field.
        QTest::newRow("unclosed quote runs to the line end")
            << QByteArray("a;b\r\n\"x;y\r\n1;2\r\n\"z\"\"\n3;\"\r4") << ab
            << Rows{{"x;y", ""}, {"1", "2"}, {"z\"", ""}, {"3", ""}, {"4", ""}};
        // What follows the closing quote starts a new field although no separator stands between:
        // x, then "y " with its space, then z.
        QTest::newRow("text after a closing quote is a field")
            << QByteArray("a;b;c\r\n\"x\"y ;z") << abc << Rows{{"x", "y ", "z"}};
        QTest::newRow("spaces after a closing quote dropped")
            << QByteArray("a;b\r\n\"x\" \t ;y") << ab << Rows{{"x", "y"}};
        // A quote opens a quoted field only as the field's first byte. After a space, it is
        // ordinary text and stays in the cell.
        QTest::newRow("space before a quote makes it plain")
            << QByteArray("a;b\r\n \"x\";y") << ab << Rows{{" \"x\"", "y"}};
        QTest::newRow("plain fields keep spaces, tabs and NUL")
            << raw("a;b\r\n x \t;y\0z") << ab << Rows{{" x \t", raw("y\0z")}};
        // The byte 0x01 ends the field x as a separator would, and the 0x02 and the space after it
        // are skipped before y begins. Tab and NUL are exceptions, as the row above shows.
        QTest::newRow("control byte ends a plain field")
            << QByteArray("a;b;c\r\nx\x01\x02 y;z") << abc << Rows{{"x", "y", "z"}};
        // The control byte ends an empty first field and x becomes the second. The y would be a
        // third field in a table of two columns, so it is dropped.
        QTest::newRow("control byte first: empty field")
            << QByteArray("a;b\r\n\x01x;y") << ab << Rows{{"", "x"}};
        QTest::newRow("extra fields dropped") << QByteArray("a;b\r\n1;2;3;4\r\n") << ab << oneTwo;
        QTest::newRow("missing fields empty")
            << QByteArray("a;b;c\r\n1\r\n") << abc << Rows{{"1", "", ""}};
        // The mark's three bytes belong to the first title, so the quote after them is not at the
        // field's start, and both quotes are kept as text.
        QTest::newRow("byte-order mark kept") << QByteArray("\xef\xbb\xbf\"x\";b\r\n")
                                              << QByteArrayList{"\xef\xbb\xbf\"x\"", "b"} << Rows{};
        QTest::newRow("header alone") << QByteArray("a;b\r\n") << ab << Rows{};
        // Each separator in the header is followed by one more field, even an empty one, so two
        // separators make three columns.
        QTest::newRow("quoted and empty titles")
            << QByteArray("\"x y\";;\r\n") << QByteArrayList{"x y", "", ""} << Rows{};
        QTest::newRow("bytes kept as they are")
            << QByteArray("a\r\nZag\xc3\xb3rze\xff\xc3\r\n") << QByteArrayList{"a"}
            << Rows{{"Zag\xc3\xb3rze\xff\xc3"}};
    }
    void reading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArrayList, titles);
        QFETCH(Rows, rows);
        const Outcome<IndexTable> read = decodeIndex(bytes);
        QVERIFY(read);
        QCOMPARE(read->titles, titles);
        // The header alone sets the number of columns; shorter and longer lines are fitted to it.
        QCOMPARE(read->cells.columnCount(), titles.size());
        QCOMPARE(rowsOf(read->cells), rows);
    }

    void noNonBlankLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("line ends") << QByteArray("\r\n\n\r\r");
        QTest::newRow("spaces and control bytes") << raw(" \t\r\n\0\x01\x1f \n\x20");
    }
    void noNonBlankLine()
    {
        QFETCH(QByteArray, bytes);
        const Outcome<IndexTable> read = decodeIndex(bytes);
        // Without a header there are no columns to build a table from, so the result is a failure
        // with a message and not an empty table.
        QVERIFY(!read);
        QCOMPARE(read.reason(), "Plik jest pusty: nie ma w nim nawet nagłówka.");
    }

    // Any table of at least two columns (one column cannot hold an all-empty row: its line
    // would be blank) comes back from its bytes unchanged, and so do the bytes.
    // What a file may make the reader take: checked before anything large is allocated.
    void limits_data()
    {
        QTest::addColumn<qsizetype>("maxColumns");
        QTest::addColumn<bool>("acceptHeader");
        QTest::addColumn<size_t>("maxCellBytes");
        QTest::addColumn<QString>("refusal"); // empty: read
        QTest::addColumn<QByteArrayList>("titles");
        // The exact size of the cells that limits() asks for: 1000 data lines by the 3 columns of
        // the header, although each line holds only two fields. The header line is not counted.
        const size_t cellBytes = 1000 * 3 * sizeof(CellTable::Cell);
        const QByteArrayList all{"a", "b", "c"};
        QTest::newRow("within") << qsizetype(3) << true << cellBytes << QString() << all;
        // The limit is inclusive: the exact size passes in the row above, and one byte less is
        // refused. The message gives the limit in whole megabytes, here 0.
        QTest::newRow("one cell too many")
            << qsizetype(3) << true << cellBytes - 1
            << "Plik jest za duży: jego tabela zajęłaby ponad 0 MB pamięci." << all;
        // The check is handed just the first 2 titles, the most allowed, together with the true
        // field count of 3, which the refusal then names.
        QTest::newRow("header too wide")
            << qsizetype(2) << true << cellBytes << "Nagłówek ma za dużo pól: 3, a najwyżej 2."
            << QByteArrayList{"a", "b"};
        // The header is too wide and also rejected by the check. The check's reason is the one
        // reported, so the check must run before the width is refused.
        QTest::newRow("header too wide, refused by the check")
            << qsizetype(2) << false << cellBytes << "nagłówek odrzucony"
            << QByteArrayList{"a", "b"};
        QTest::newRow("header not accepted")
            << qsizetype(3) << false << cellBytes << "nagłówek odrzucony" << all;
    }
    void limits()
    {
        QFETCH(qsizetype, maxColumns);
        QFETCH(bool, acceptHeader);
        QFETCH(size_t, maxCellBytes);
        QFETCH(QString, refusal);
        QFETCH(QByteArrayList, titles);
        DecodeLimits limits;
        limits.maxColumns = maxColumns;
        QByteArrayList toldTitles;
        qsizetype toldFields = 0;
        // Records what the check was told. The variables are captured by reference and so must
        // outlive the decodeIndex call.
        limits.checkHeader = [&](const QList<QByteArray> &header,
                                 qsizetype fields) -> Outcome<std::vector<int>> {
            toldTitles = header;
            toldFields = fields;
            // An empty list accepts the header and leaves the fields in the order of the file.
            if (acceptHeader)
                return std::vector<int>();
            return Failure{QStringLiteral("nagłówek odrzucony")};
        };
        limits.maxCellBytes = maxCellBytes;
        const Outcome<IndexTable> decoded =
            decodeIndex("a;b;c\r\n" + QByteArray("1;2\r\n").repeated(1000), limits);
        // The count starts at 0, so 3 also proves that the check was called, in the refused cases
        // too.
        QCOMPARE(toldFields, 3);
        QCOMPARE(toldTitles, titles);
        // A successful result has an empty reason, so one comparison serves both outcomes.
        QCOMPARE(decoded.reason(), refusal);
        QCOMPARE(decoded.ok(), refusal.isEmpty());
        if (decoded) {
            QCOMPARE(decoded->titles, titles);
            QCOMPARE(decoded->cells.rowCount(), 1000);
        }
    }

    // The header check may place the fields: each field's cells go to the column given, a
    // short line's missing fields leave theirs empty.
    void fieldsPlacedByTheHeaderCheck()
    {
        DecodeLimits limits;
        limits.checkHeader = [](const QList<QByteArray> &, qsizetype) -> Outcome<std::vector<int>> {
            return std::vector<int>{2, 0, 1};
        };
        const Outcome<IndexTable> read = decodeIndex("c;a;b\r\n3;1;2\r\n\"x;\"\r\n", limits);
        QVERIFY(read);
        QCOMPARE(read->titles, (QList<QByteArray>{"a", "b", "c"}));
        QCOMPARE(read->cells.rowCount(), 2);
        const QByteArrayList expected[] = {{"1", "2", "3"}, {"", "", "x;"}};
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column)
                QCOMPARE(read->cells.cell(row, column).toByteArray(), expected[row][column]);
    }

    void roundTripOfRandomTables()
    {
        // The fixed seed gives the same tables in each run, so a failure can be repeated.
        QRandomGenerator random(20240611);
        for (int round = 0; round < 500; ++round) {
            // Every tenth round has 2 to 31 columns, the others 2 to 6.
            const int columns = 2 + random.bounded(round % 10 == 0 ? 30 : 5);
            QByteArrayList titles;
            for (int column = 0; column < columns; ++column)
                titles.append(randomText(random));
            // From 0 to 11 rows, so tables with a header alone are tried as well.
            Rows rows(random.bounded(12));
            // About one cell in four is made empty outright, which makes empty fields at line ends
            // and whole empty rows more likely.
            for (QByteArrayList &row : rows)
                for (int column = 0; column < columns; ++column)
                    row.append(random.bounded(4) ? randomText(random) : QByteArray());

            const QByteArray written = encodeIndex(titles, tableOf(rows, columns));
            const Outcome<IndexTable> read = decodeIndex(written);
            QVERIFY(read);
            QCOMPARE(read->titles, titles);
            QCOMPARE(rowsOf(read->cells), rows);
            // Encoding the decoded table again must give the same bytes, so opening a written file
            // and saving it unchanged does not alter it.
            QCOMPARE(encodeIndex(read->titles, read->cells), written);
        }
    }
};

QTEST_GUILESS_MAIN(TestIndexFormat)
#include "tst_indexformat.moc"

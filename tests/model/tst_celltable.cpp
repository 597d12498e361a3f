/*
 * Exercises the table that stores cell texts as pieces of byte buffers: a buffer adopted from a
 * file reader and an arena for texts set later. The tests compare contents after row, column and
 * block operations, and use memoryBytes() to check that buffers are counted while held and given
 * up once nothing needs them. Most of them build a small table and compare it through rowText();
 * the long run of edits keeps a plain model beside the table.
 */
#include "model/CellTable.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

QByteArray rowText(const CellTable &t, int row)
{
    QByteArray out;
    for (int c = 0; c < t.columnCount(); ++c)
        out += (c ? "|" : "") + t.cell(row, c).toByteArray();
    return out;
}

// Two rows, "a|b|c" and "d||f". Text i goes to row i / 3 and column i % 3, so the empty one, i =
// 4, lands in the middle of the second row.
CellTable sample()
{
    CellTable t(3);
    t.insertRows(0, 2);
    const char *texts[] = {"a", "b", "c", "d", "", "f"};
    for (int i = 0; i < 6; ++i)
        t.setCell(i / 3, i % 3, texts[i]);
    return t;
}

} // namespace

class TestCellTable : public QObject {
    Q_OBJECT
private slots:
    void keepsBytesExactly()
    {
        CellTable t(1);
        t.insertRows(0, 1);
        // The explicit length is needed because the bytes hold a NUL, where the constructor would
        // otherwise stop. 14 covers the 13 bytes written here and the literal's closing NUL.
        const QByteArray invalid("\xff\xfe Zag\xc3\xb3rze\x00x", 14);
        t.setCell(0, 0, invalid);
        QCOMPARE(t.cell(0, 0).toByteArray(), invalid);
        t.setCell(0, 0, "");
        QVERIFY(t.rowIsEmpty(0));

        // A cell's own text set again, while the arena grows under it.
        t.setCell(0, 0, "Zag\xc3\xb3rze");
        // The text is 8 bytes long, so 2000 rounds write 16,000 bytes in all, each time from the
        // cell that is being replaced.
        for (int i = 0; i < 2000; ++i)
            t.setCell(0, 0, t.cell(0, 0));
        QCOMPARE(t.cell(0, 0).toByteArray(), "Zag\xc3\xb3rze");
    }

    void rowsAndColumns_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArrayList>("rows");
        QTest::newRow("insert row between") << "insertRow" << QByteArrayList{"a|b|c", "||", "d||f"};
        QTest::newRow("remove first row") << "removeRow" << QByteArrayList{"d||f"};
        // The second argument of moveColumn() is the index the column has afterwards: moving 0 to
        // 2 turns a|b|c into b|c|a.
        QTest::newRow("move column right") << "moveRight" << QByteArrayList{"b|c|a", "|f|d"};
        QTest::newRow("move column left") << "moveLeft" << QByteArrayList{"c|a|b", "f|d|"};
        QTest::newRow("insert column") << "insertColumn" << QByteArrayList{"a||b|c", "d|||f"};
        QTest::newRow("remove column") << "removeColumn" << QByteArrayList{"a|c", "d|f"};
    }
    void rowsAndColumns()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArrayList, rows);
        // A fresh sample for each data row. An operation name that no branch knows would leave it
        // as it is, and that matches none of the expected tables.
        CellTable t = sample();
        if (operation == "insertRow")
            t.insertRows(1, 1);
        else if (operation == "removeRow")
            t.removeRows(0, 1);
        else if (operation == "moveRight")
            t.moveColumn(0, 2);
        else if (operation == "moveLeft")
            t.moveColumn(2, 0);
        else if (operation == "insertColumn")
            t.insertColumns(1, 1);
        else if (operation == "removeColumn")
            t.removeColumns(1, 1);
        QCOMPARE(t.rowCount(), rows.size());
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(rowText(t, r), rows[r]);
    }

    void adoptsReaderBuffer()
    {
        const QByteArray base("Jan;Kowalski;x");
        PageArray<CellTable::Cell> cells;
        // Offset and length into base, row by row: {4, 8} is "Kowalski", {13, 1} is "x" and {0, 0}
        // is an empty cell. Four cells over two columns make two rows.
        const CellTable::Cell index[] = {{0, 3}, {4, 8}, {13, 1}, {0, 0}};
        std::copy(std::begin(index), std::end(index), cells.appendUninitialized(4));
        CellTable t = CellTable::adopt(base, 2, std::move(cells));
        QCOMPARE(t.rowCount(), 2);
        QCOMPARE(rowText(t, 0), "Jan|Kowalski");
        QCOMPARE(rowText(t, 1), "x|");
        t.setCell(1, 1, "Nowak"); // set texts live beside the adopted buffer
        QCOMPARE(rowText(t, 1), "x|Nowak");
        QCOMPARE(rowText(t, 0), "Jan|Kowalski");
    }

    // Large tables live in mappings of their own: what they hold must still be counted,
    // and given back when rows go.
    void memoryBytesCountsWhatIsHeld()
    {
        CellTable t(19);
        t.insertRows(0, 100000);
        const size_t index = size_t(100000) * 19 * sizeof(CellTable::Cell);
        QVERIFY(t.memoryBytes() >= index);
        // The upper bound leaves room for a buffer grown to twice what is needed, plus 2 MiB.
        QVERIFY(t.memoryBytes() <= 2 * index + (size_t(2) << 20));
        t.setCell(99999, 18, "Wiśniewska");
        QCOMPARE(t.cell(99999, 18).toByteArray(), "Wiśniewska");

        // Copied before clear(), so it also shows that clearing one table leaves the other's rows
        // in place.
        CellTable copy = t;
        QCOMPARE(copy.cell(99999, 18).toByteArray(), "Wiśniewska");
        QVERIFY(copy.memoryBytes() >= index);

        t.clear(19);
        QCOMPARE(t.memoryBytes(), size_t(0));
        QCOMPARE(copy.rowCount(), 100000);
    }

    // "Nowy indeks" over a large file that was read: rows deleted but one, its cells emptied,
    // all columns removed, the new kind's appended. Nothing of the file may stay held.
    void newIndexGivesTheFileBack()
    {
        const int rows = 20000;
        const QByteArray base(4 << 20, 'x');
        PageArray<CellTable::Cell> cells;
        CellTable::Cell *cell = cells.appendUninitialized(size_t(rows) * 19);
        // Cells must stay inside the buffer: the last offset is 99,999 * 40 = 3,999,960, and with
        // 7 bytes more it is still below the 4,194,304 of base. Later cells repeat the same
        // offsets.
        for (int i = 0; i < rows * 19; ++i)
            cell[i] = {uint32_t(i % 100000) * 40, 7};
        CellTable t = CellTable::adopt(base, 19, std::move(cells));
        t.setCell(5, 3, "Nowak"); // the arena too
        QVERIFY(t.memoryBytes() > size_t(base.size()));

        t.removeRows(1, rows - 1);
        QVERIFY(t.memoryBytes() > size_t(base.size())); // row 0 still points into the file
        // Row 0 holds the last references into the file, so the buffer can be released only after
        // these are emptied.
        for (int c = 0; c < 19; ++c)
            t.setCell(0, c, "");
        t.removeColumns(0, 19);
        t.insertColumns(0, 26);
        QCOMPARE(t.rowCount(), 1);
        QVERIFY(t.rowIsEmpty(0));
        // A few kilobytes for one row of 26 empty cells; a file buffer still held would add 4 MiB.
        QVERIFY2(t.memoryBytes() <= 8192, qPrintable(QString::number(t.memoryBytes())));
        // The table must still take texts after its buffers are gone, here in the last of the new
        // columns.
        t.setCell(0, 25, "1");
        QCOMPARE(t.cell(0, 25), "1");
    }

    // A long evening of edits: the texts stay right and the arena does not grow past what
    // the cells hold by much.
    void editsKeepTheArenaBounded()
    {
        const int rows = 500, columns = 19;
        CellTable t(columns);
        t.insertRows(0, rows);
        QList<QByteArrayList> model(rows, QByteArrayList(columns));
        // A fixed seed, so a failure can be repeated.
        QRandomGenerator random(7);
        for (int i = 0; i < 300000; ++i) {
            const int row = random.bounded(rows);
            const int column = random.bounded(columns);
            QByteArray text(random.bounded(60), char('a' + i % 26));
            // toByteArray() takes a copy, so this text stays valid through the setCell() calls
            // that follow.
            if (i % 1000 == 0) {
                // A cell's own text again, and a text of another cell.
                text = t.cell(random.bounded(rows), random.bounded(columns)).toByteArray();
                t.setCell(row, column, t.cell(row, column));
            }
            t.setCell(row, column, text);
            model[row][column] = text;
            // Six times in the run the first row goes and an empty one is added at the end, in the
            // table and the model alike, so the rows keep their numbers in both.
            if (i % 50000 == 49999) {
                t.removeRows(0, 1);
                model.removeFirst();
                t.insertRows(t.rowCount(), 1);
                model.append(QByteArrayList(columns));
            }
        }
        size_t live = 0;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                QCOMPARE(t.cell(row, column), model[row][column]);
                live += size_t(model[row][column].size());
            }
        const size_t index = size_t(rows) * columns * sizeof(CellTable::Cell);
        // Texts average 29.5 bytes, so the run writes nearly 9 MB while the 9,500 cells hold about
        // 280 KB at the end. Four times that plus 256 KiB is about 1.4 MB, which an arena that
        // never reclaimed replaced texts would far exceed.
        QVERIFY2(t.memoryBytes() < index + 4 * live + (256 << 10),
                 qPrintable(QString("%1 held for %2 live").arg(t.memoryBytes()).arg(live)));
    }

    // Blocks copied out and set in one go hold what cell-by-cell copies hold, over cells read
    // from a file's buffer, cells set since, and empty cells both ways.
    void blocksAsCellByCell()
    {
        PageArray<CellTable::Cell> read;
        // Rows "Jan|Anna|" and "Kowalski||Jan". Two cells share the bytes {0, 3}, which an adopted
        // index may do.
        const CellTable::Cell index[] = {{0, 3}, {3, 4}, {0, 0}, {7, 8}, {0, 0}, {0, 3}};
        std::copy(std::begin(index), std::end(index), read.appendUninitialized(6));
        CellTable table = CellTable::adopt("JanAnnaKowalski", 3, std::move(read));
        table.setCell(1, 1, "Zofia");
        CellTable expected = table;

        // The arguments are first row, first column, rows and columns, so this takes columns 1 and
        // 2 of both rows.
        const CellTable copy = table.copyBlock(0, 1, 2, 2);
        QCOMPARE(copy.rowCount(), 2);
        QCOMPARE(rowText(copy, 0), "Anna|");
        QCOMPARE(rowText(copy, 1), "Zofia|Jan");

        CellTable block(2);
        block.insertRows(0, 2);
        block.setCell(0, 0, "Maria");
        block.setCell(1, 1, "Nowak");
        // Empty cells of the block overwrite as well: "Anna" and "Kowalski" disappear.
        table.setBlock(0, 0, block);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                expected.setCell(r, c, block.cell(r, c));
        QCOMPARE(rowText(table, 0), "Maria||");
        QCOMPARE(rowText(table, 1), "|Nowak|Jan");
        for (int row = 0; row < 2; ++row)
            QCOMPARE(rowText(table, row), rowText(expected, row));
        // Set again over itself through a copy: nothing changes.
        table.setBlock(0, 0, table.copyBlock(0, 0, 2, 3));
        QCOMPARE(rowText(table, 1), "|Nowak|Jan");
    }

    void rowsWithoutColumns()
    {
        // With no columns there are no cells to work the row count out from, so the table has to
        // keep it separately.
        CellTable t(0);
        t.insertRows(0, 2);
        QCOMPARE(t.rowCount(), 2);
        t.insertColumns(0, 2);
        QCOMPARE(t.rowCount(), 2);
        QCOMPARE(t.columnCount(), 2);
        QVERIFY(t.rowIsEmpty(1));
    }
};

QTEST_GUILESS_MAIN(TestCellTable)
#include "tst_celltable.moc"

#include "model/CellTable.h"

#include <QTest>

namespace {

QByteArray rowText(const CellTable &t, int row)
{
    QByteArray out;
    for (int c = 0; c < t.columnCount(); ++c)
        out += (c ? "|" : "") + t.cell(row, c).toByteArray();
    return out;
}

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
        const QByteArray invalid("\xff\xfe Zag\xc3\xb3rze\x00x", 14);
        t.setCell(0, 0, invalid);
        QCOMPARE(t.cell(0, 0).toByteArray(), invalid);
        t.setCell(0, 0, "");
        QVERIFY(t.rowIsEmpty(0));

        // A cell's own text set again, while the arena grows under it.
        t.setCell(0, 0, "Zag\xc3\xb3rze");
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
        QTest::newRow("move column right") << "moveRight" << QByteArrayList{"b|c|a", "|f|d"};
        QTest::newRow("move column left") << "moveLeft" << QByteArrayList{"c|a|b", "f|d|"};
        QTest::newRow("insert column") << "insertColumn" << QByteArrayList{"a||b|c", "d|||f"};
        QTest::newRow("remove column") << "removeColumn" << QByteArrayList{"a|c", "d|f"};
    }
    void rowsAndColumns()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArrayList, rows);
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
        QVERIFY(t.memoryBytes() <= 2 * index + (size_t(2) << 20));
        t.setCell(99999, 18, "Wiśniewska");
        QCOMPARE(t.cell(99999, 18).toByteArray(), "Wiśniewska");

        CellTable copy = t;
        QCOMPARE(copy.cell(99999, 18).toByteArray(), "Wiśniewska");
        QVERIFY(copy.memoryBytes() >= index);

        t.clear(19);
        QCOMPARE(t.memoryBytes(), size_t(0));
        QCOMPARE(copy.rowCount(), 100000);
    }

    void rowsWithoutColumns()
    {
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

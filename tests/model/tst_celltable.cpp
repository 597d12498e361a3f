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
        std::vector<CellTable::Cell> cells{{0, 3}, {4, 8}, {13, 1}, {0, 0}};
        CellTable t = CellTable::adopt(base, 2, cells);
        QCOMPARE(t.rowCount(), 2);
        QCOMPARE(rowText(t, 0), "Jan|Kowalski");
        QCOMPARE(rowText(t, 1), "x|");
        t.setCell(1, 1, "Nowak"); // set texts live beside the adopted buffer
        QCOMPARE(rowText(t, 1), "x|Nowak");
        QCOMPARE(rowText(t, 0), "Jan|Kowalski");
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

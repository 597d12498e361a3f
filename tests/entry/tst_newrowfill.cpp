/*
 * Checks what a new row is filled with from the row above it. One test finds the columns of five
 * roles from an index's kind and the Tags of its columns; the others hand such columns, a table
 * and the options to cellsFor and compare the writes it returns, as "column=text". The catalogue
 * is shared by the whole program and the first test moves its positions, so it is reset after each
 * run.
 */
#include "entry/NewRowFill.h"
#include "model/Catalogue.h"

#include <QTest>

#include <numeric>

using NewRowFill::RoleColumns;

// Lets a test data column carry the vector. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Year, act number, indexer's ID, running number, scan file, as "column" numbers.
QList<int> asList(const RoleColumns &roles)
{
    return {roles.year, roles.actNumber, roles.indexerId, roles.runningNumber, roles.scanFile};
}

// Tags count from 1 and columns from 0, so here column 0 carries Tag 1.
std::vector<int> catalogueOrder(int count)
{
    std::vector<int> tags(static_cast<size_t>(count));
    std::iota(tags.begin(), tags.end(), 1);
    return tags;
}

// Keeps the order of the writes, so the comparisons check that too.
QStringList described(const std::vector<NewRowFill::CellWrite> &writes)
{
    QStringList list;
    for (const NewRowFill::CellWrite &write : writes)
        list << QString::number(write.column) + '=' + QString::fromUtf8(write.text);
    return list;
}

} // namespace

class TestNewRowFill : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this after each data row, even a failed one. Without it the positions set for
    // one row would still hold in the next.
    void cleanup() { Catalogue::resetToDefaults(); }

    void roleColumns_data()
    {
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<QList<int>>("positions"); // catalogue number, new position, ...
        QTest::addColumn<std::vector<int>>("tags");
        QTest::addColumn<QList<int>>("columns");
        QTest::newRow("births in catalogue order")
            << IndexKind::Births << QList<int>{} << catalogueOrder(19)
            << QList<int>{1, 2, 17, 0, 11};
        QTest::newRow("marriages in catalogue order")
            << IndexKind::Marriages << QList<int>{} << catalogueOrder(26)
            << QList<int>{1, 2, 24, 0, 15};
        // The same two exchanges as in the positions below: 1 with 19 and 2 with 12. The year, Tag
        // 2, is thus found in column 11 and the running number, Tag 1, in column 18.
        std::vector<int> swapped = catalogueOrder(19);
        std::swap(swapped[0], swapped[18]);
        std::swap(swapped[1], swapped[11]);
        QTest::newRow("moved by the user")
            << IndexKind::Deaths << QList<int>{1, 19, 19, 1, 2, 12, 12, 2} << swapped
            << QList<int>{11, 2, 17, 18, 1};
        // A grid not arranged after its positions: each role is found by its Tag instead.
        QTest::newRow("column at the place carries another Tag")
            << IndexKind::Births << QList<int>{1, 19, 19, 1, 2, 12, 12, 2} << catalogueOrder(19)
            << QList<int>{1, 2, 17, 0, 11};
        // Tags 18 and 12 are not among the ten, so the indexer's ID and the scan file get -1.
        QTest::newRow("fewer columns than the catalogue")
            << IndexKind::Births << QList<int>{} << catalogueOrder(10)
            << QList<int>{1, 2, -1, 0, -1};
        QTest::newRow("no index") << IndexKind::None << QList<int>{} << catalogueOrder(19)
                                  << QList<int>{-1, -1, -1, -1, -1};
    }
    void roleColumns()
    {
        QFETCH(IndexKind, kind);
        QFETCH(QList<int>, positions);
        QFETCH(std::vector<int>, tags);
        QFETCH(QList<int>, columns);
        // Takes the list in pairs: 1, 19 puts catalogue number 1 at position 19.
        for (qsizetype i = 0; i < positions.size(); i += 2)
            Catalogue::definition(kind, positions[i]).position = positions[i + 1];
        QCOMPARE(asList(NewRowFill::roleColumns(kind, tags)), columns);
    }

    void cellsFor_data()
    {
        QTest::addColumn<QByteArrayList>("above"); // year, act, ID, running number, scan
        QTest::addColumn<bool>("fillYear");
        QTest::addColumn<bool>("fillAct");
        QTest::addColumn<QByteArray>("indexerId");
        QTest::addColumn<bool>("scanSelected");
        QTest::addColumn<QStringList>("writes"); // in the order they are made
        const QByteArrayList row{"1867", "45", "9", "12", "a.jpg"};
        // The ID and the scan come from the options, not from the "9" and "a.jpg" above; the year
        // is copied, and 45 and 12 are counted on by one.
        QTest::newRow("both options on")
            << row << true << true << QByteArray("77") << true
            << QStringList{"0=1867", "1=46", "2=77", "3=13", "4=s.jpg"};
        QTest::newRow("both options off") << row << false << false << QByteArray("77") << true
                                          << QStringList{"2=77", "3=13", "4=s.jpg"};
        // "45a" is not a plain number, so no act is written, while the running number still goes
        // on.
        QTest::newRow("act with a suffix")
            << QByteArrayList{"1867", "45a", "9", "12", ""} << true << true << QByteArray("77")
            << false << QStringList{"0=1867", "2=77", "3=13"};
        // An empty value gives no write at all, rather than a write of empty text.
        QTest::newRow("nothing to copy or count on")
            << QByteArrayList{"", "", "", "x", ""} << true << true << QByteArray() << false
            << QStringList{};
        // The numbers are read as decimal and written without padding: 007 gives 8 and 0099 gives
        // 100.
        QTest::newRow("leading zeros")
            << QByteArrayList{"1867", "007", "", "0099", ""} << false << true << QByteArray("5")
            << false << QStringList{"1=8", "2=5", "3=100"};
    }
    void cellsFor()
    {
        QFETCH(QByteArrayList, above);
        QFETCH(bool, fillYear);
        QFETCH(bool, fillAct);
        QFETCH(QByteArray, indexerId);
        QFETCH(bool, scanSelected);
        QFETCH(QStringList, writes);
        CellTable cells(6);
        cells.insertRows(0, 2);
        for (int c = 0; c < int(above.size()); ++c)
            cells.setCell(0, c, above[c]);
        const RoleColumns columns{0, 1, 2, 3, 4};
        NewRowFill::Options options{fillYear, fillAct, indexerId, std::nullopt};
        if (scanSelected)
            options.scanName = "s.jpg";
        QCOMPARE(described(NewRowFill::cellsFor(cells, 0, columns, options)), writes);
    }

    // Roles the index has no column for, and a row above outside the table, write nothing.
    void missingCells()
    {
        CellTable cells(2);
        cells.insertRows(0, 1);
        cells.setCell(0, 0, "12");
        // Everything is switched on, so only a missing column or row can hold a write back.
        const NewRowFill::Options options{true, true, "77", QByteArray("s.jpg")};
        QCOMPARE(described(NewRowFill::cellsFor(cells, 0, RoleColumns{-1, -1, -1, 0, -1}, options)),
                 QStringList{"0=13"});
        // The table has one row, so row 5 gives no year, act or running number. The ID and the
        // scan don't depend on the row above and are still written, both to column 1, which they
        // share here.
        QCOMPARE(described(NewRowFill::cellsFor(cells, 5, RoleColumns{0, 1, 1, 0, 1}, options)),
                 (QStringList{"1=77", "1=s.jpg"}));
    }
};

QTEST_GUILESS_MAIN(TestNewRowFill)
#include "tst_newrowfill.moc"

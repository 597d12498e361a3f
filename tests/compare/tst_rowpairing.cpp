// Pairing the rows of two indexes by year, act number and suffix, and by scan where an act
// stands in several rows.
#include "compare/RowPairing.h"
#include "model/Catalogue.h"

#include <QTest>

namespace {

// Rows as "rok akt sufix plik" (a dash for an empty cell), in a table whose columns stand in
// catalogue order.
CellTable rowsOf(const QStringList &rows)
{
    const IndexKind kind = IndexKind::Births;
    CellTable cells(Catalogue::rowCount(kind));
    cells.insertRows(0, int(rows.size()));
    // Tags count columns from 1 and the table from 0, hence the - 1 in setCell() below. The order
    // matches the words of a row: year, act, suffix, scan.
    const int tags[] = {Catalogue::kYear, Catalogue::kActNumber, 4,
                        Catalogue::scanFileColumn(kind)};
    for (int row = 0; row < rows.size(); ++row) {
        const QStringList parts = rows[row].split(u' ');
        // value() gives an empty string for a word the row lacks, so a short row does not read
        // past the end.
        for (int i = 0; i < 4; ++i)
            if (parts.value(i) != QLatin1String("-"))
                cells.setCell(row, tags[i] - 1, parts.value(i).toUtf8());
    }
    return cells;
}

// "here-there" per pair, -1 for a missing side.
QString pairsText(const std::vector<RowPair> &pairs)
{
    QStringList texts;
    for (const RowPair &pair : pairs)
        texts << QStringLiteral("%1-%2").arg(pair.here).arg(pair.there);
    return texts.join(u',');
}

} // namespace

class TestRowPairing : public QObject {
    Q_OBJECT
private slots:
    // Row numbers count from 0. The expected text fixes the order of the pairs as well: rows here
    // in their own order, with rows found only there set in between.
    void pairsRowsByWhatTheyRecord_data()
    {
        QTest::addColumn<QStringList>("here");
        QTest::addColumn<QStringList>("there");
        QTest::addColumn<QString>("pairs");

        QTest::newRow("same order") << QStringList{"1850 1 - s1", "1850 2 - s1"}
                                    << QStringList{"1850 1 - s1", "1850 2 - s1"} << "0-0,1-1";
        QTest::newRow("reordered")
            << QStringList{"1850 1 - s1", "1850 2 - s1", "1851 1 - s2"}
            << QStringList{"1851 1 - s2", "1850 2 - s1", "1850 1 - s1"} << "0-2,1-1,2-0";
        QTest::newRow("missing there")
            << QStringList{"1850 1 - s1", "1850 2 - s1", "1850 3 - s1"}
            << QStringList{"1850 1 - s1", "1850 3 - s1"} << "0-0,1--1,2-1";
        // Act 2 stands after act 1 there, so its pair comes right after 0-0 and before act 3.
        QTest::newRow("missing here, placed after its neighbour above")
            << QStringList{"1850 1 - s1", "1850 3 - s1"}
            << QStringList{"1850 1 - s1", "1850 2 - s1", "1850 3 - s1"} << "0-0,-1-1,1-2";
        // With no neighbour above it, a row found only there comes first.
        QTest::newRow("missing here at the top")
            << QStringList{"1850 2 - s1"} << QStringList{"1850 1 - s1", "1850 2 - s1"}
            << "-1-0,0-1";
        QTest::newRow("suffix tells acts apart")
            << QStringList{"1850 7 a s1", "1850 7 - s1"}
            << QStringList{"1850 7 - s1", "1850 7 a s1"} << "0-1,1-0";
        // 012 and 12 are one act, so the numbers cannot be matched as plain text.
        QTest::newRow("numbers read as numbers")
            << QStringList{"1850 012 - s1"} << QStringList{"1850 12 - s1"} << "0-0";
        // Nothing pairs, and the row from there comes first because it has no neighbour above.
        QTest::newRow("another year is another act")
            << QStringList{"1850 1 - s1"} << QStringList{"1851 1 - s1"} << "-1-0,0--1";
        QTest::newRow("repeated act paired by scan")
            << QStringList{"1850 5 - s1", "1850 5 - s2"}
            << QStringList{"1850 5 - s2", "1850 5 - s1"} << "0-1,1-0";
        // No scan matches, so the rows of the act are paired by their order instead of being left
        // alone.
        QTest::newRow("repeated act, scans differ: in order")
            << QStringList{"1850 5 - s1", "1850 5 - s2"} << QStringList{"1850 5 - x", "1850 5 - y"}
            << "0-0,1-1";
        // The scan goes before the order: s2 there pairs with row 1 here, although row 0 is the
        // first row of that act.
        QTest::newRow("repeated act, one of them missing there")
            << QStringList{"1850 5 - s1", "1850 5 - s2"} << QStringList{"1850 5 - s2"}
            << "0--1,1-0";
        // Rows without year, number, suffix and scan count as alike, so an empty row is not
        // reported as missing.
        QTest::newRow("empty rows pair with empty rows")
            << QStringList{"- - - -", "1850 1 - s1"} << QStringList{"1850 1 - s1", "- - - -"}
            << "0-1,1-0";
        QTest::newRow("nothing there") << QStringList{"1850 1 - s1"} << QStringList{} << "0--1";
    }
    void pairsRowsByWhatTheyRecord()
    {
        QFETCH(QStringList, here);
        QFETCH(QStringList, there);
        QFETCH(QString, pairs);

        const CellTable hereCells = rowsOf(here);
        const CellTable thereCells = rowsOf(there);
        // Column c gets tag c + 1, the catalogue order in which rowsOf() fills the tables. Both
        // tables have the births columns, so one list of tags serves both.
        std::vector<int> tags(size_t(hereCells.columnCount()));
        for (size_t c = 0; c < tags.size(); ++c)
            tags[c] = int(c) + 1;
        const CheckedIndex a(IndexKind::Births, hereCells, tags);
        const CheckedIndex b(IndexKind::Births, thereCells, tags);
        QCOMPARE(pairsText(pairRows(a, b)), pairs);
    }
};

QTEST_GUILESS_MAIN(TestRowPairing)
#include "tst_rowpairing.moc"

// The summary of an index and the acts that joined rows repeat, on small fixtures in the
// user's column order.
#include "checks/ActRepeats.h"
#include "model/Catalogue.h"
#include "model/IndexSummary.h"

#include <QTest>

namespace {

// Births columns in an order of the user's, not the catalogue's: verifier, year, act,
// suffix, indexer, then the rest.
std::vector<int> userOrder()
{
    // Tags 18 and 19 stand at the front already, so the loop ends at 17 and skips 2 to 4; the
    // result holds each tag from 1 to 19 once.
    std::vector<int> tags = {19, 2, 3, 4, 18};
    for (int tag = 1; tag <= 17; ++tag)
        if (tag < 2 || tag > 4)
            tags.push_back(tag);
    return tags;
}

// Rows as "verifier|year|act|suffix|indexer".
CellTable births(const QStringList &rows)
{
    CellTable cells(int(userOrder().size()));
    cells.insertRows(0, int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        // split keeps empty parts, so a leading | leaves the verifier empty and the later fields
        // stay in their columns. Five fields fill the first five of the 19 columns.
        const QStringList fields = rows[row].split(u'|');
        for (int column = 0; column < fields.size(); ++column)
            cells.setCell(row, column, fields[column].toUtf8());
    }
    return cells;
}

// Joins the pairs in the order they come, so the comparisons check the sorting as well as the
// numbers.
QString counts(const IndexSummary::Counts &counts)
{
    QStringList shown;
    for (const auto &[text, count] : counts)
        shown << text + u'=' + QString::number(count);
    return shown.join(u' ');
}

} // namespace

class TestIndexSummary : public QObject {
    Q_OBJECT
private slots:
    void countsPerYearIndexerAndVerifier();
    void textNamesTheFileAndEveryCount();
    void repeatedActs_data();
    void repeatedActs();
};

void TestIndexSummary::countsPerYearIndexerAndVerifier()
{
    const CellTable cells = births({"12|1850|1||57", "|1850|2||57", "12|1851|1||8", "||||",
                                    "3|1849|4|a|", "|1851|2||57", "|850|9||57"});
    const IndexSummary summary = IndexSummary::of(IndexKind::Births, cells, userOrder());
    QCOMPARE(summary.rows, 6); // the empty row is no entry
    QCOMPARE(summary.verified, 3);
    // The years come in numeric order; as text, 1849 would stand before 850.
    QCOMPARE(counts(summary.perYear), "850=1 1849=1 1850=2 1851=2");
    // Indexer 57 has four rows; the 1849 row has none and goes under (brak), which comes last.
    QCOMPARE(counts(summary.perIndexer), "8=1 57=4 (brak)=1");
    QCOMPARE(counts(summary.perVerifier), "3=1 12=2 (brak)=3");
}

void TestIndexSummary::textNamesTheFileAndEveryCount()
{
    const CellTable cells = births({"12|1850|1||57", "|1850|2||57", "|1851|3||57"});
    const QString text =
        IndexSummary::of(IndexKind::Births, cells, userOrder()).text("/tmp/parafia.b.csv");
    // The whole text is compared, so headings, blank lines, the decimal comma in 33,3 and the
    // final line break are all fixed here.
    QCOMPARE(text, "Indeks: /tmp/parafia.b.csv\n"
                   "Wiersze: 3\n"
                   "Zweryfikowane: 1 z 3 (33,3 %)\n"
                   "\n"
                   "Wiersze według roku:\n"
                   "  1850: 2\n"
                   "  1851: 1\n"
                   "\n"
                   "Wiersze według ID autora:\n"
                   "  57: 3\n"
                   "\n"
                   "Wiersze według ID weryfikującego:\n"
                   "  12: 1\n"
                   "  (brak): 2\n");
}

// Rows from index firstNew on count as the joined ones; they are matched against the rows before
// it.
void TestIndexSummary::repeatedActs_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("firstNew");
    QTest::addColumn<int>("repeated");

    const QStringList present = {"|1850|1||", "|1850|2|a|", "|1851|3||"};
    QTest::newRow("same year, act and suffix") << present + QStringList{"|1850|1||"} << 3 << 1;
    // 01 equals 1, so act numbers are not compared as plain text.
    QTest::newRow("act with a leading zero") << present + QStringList{"|1850|01||"} << 3 << 1;
    QTest::newRow("another suffix") << present + QStringList{"|1850|2|b|", "|1850|2||"} << 3 << 0;
    QTest::newRow("another year") << present + QStringList{"|1851|1||"} << 3 << 0;
    // Both rows agree in year, yet without an act number there is nothing to repeat.
    QTest::newRow("no act number") << QStringList{"|1850|||", "|1850|||"} << 1 << 0;
    // The two 1852 rows repeat each other but no row before index 3, so the count stays 0.
    QTest::newRow("repeats among the new rows only")
        << present + QStringList{"|1852|1||", "|1852|1||"} << 3 << 0;
    // Both new rows repeat row 1, and each adds one to the count.
    QTest::newRow("every new row counted")
        << present + QStringList{"|1850|2|a|", "|1850|2|a|"} << 3 << 2;
}

void TestIndexSummary::repeatedActs()
{
    QFETCH(QStringList, rows);
    QFETCH(int, firstNew);
    QFETCH(int, repeated);
    const CellTable cells = births(rows);
    const std::vector<int> tags = userOrder();
    QCOMPARE(countRepeatedActs(CheckedIndex(IndexKind::Births, cells, tags), firstNew), repeated);
}

QTEST_GUILESS_MAIN(TestIndexSummary)
#include "tst_indexsummary.moc"

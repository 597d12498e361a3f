/*
 * Checks the walk over table cells that looks for a pattern, and the replacing of matches in a
 * document. Tables are written as short strings: table() builds cells from them, and contents()
 * turns a document back into the same form for comparing. The find rows vary the start cell, the
 * columns and the direction, and described() reduces the result to a string. The replace tests
 * load a document first, then compare its contents and the reported result after each call.
 */
#include "find/CellPattern.h"
#include "find/CellReplace.h"
#include "find/CellSearch.h"
#include "model/Catalogue.h"
#include "model/IndexDocument.h"

#include <QSignalSpy>
#include <QTest>

#include <numeric>

using CellSearch::Direction;

// QTest::addColumn and QFETCH need a metatype for the type of a column. These declarations have to
// stay at global scope, outside the namespace below.
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(Direction)

namespace {

// Rows of cells separated by "|", cells by ",".
CellTable table(const QString &rows)
{
    const QStringList lines = rows.split(u'|');
    // The first line sets the number of columns, so no later line may have more cells than it.
    CellTable cells(int(lines.front().split(u',').size()));
    cells.insertRows(0, int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const QStringList texts = lines[row].split(u',');
        for (int column = 0; column < texts.size(); ++column)
            cells.setCell(row, column, texts[column].toUtf8());
    }
    return cells;
}

// Writes cells the way table() reads them, so a cell holding a comma or a bar would make the
// result ambiguous.
QString contents(const IndexDocument &document)
{
    QStringList rows;
    for (int row = 0; row < document.rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < document.columnCount(); ++column)
            texts << QString::fromUtf8(document.cell(row, column));
        rows << texts.join(u',');
    }
    return rows.join(u'|');
}

// "row,column" of a hit, "wrapped" added when the walk went round; "none" without one.
QString described(const std::optional<CellSearch::Hit> &hit)
{
    if (!hit)
        return QStringLiteral("none");
    return QString::number(hit->row) + u',' + QString::number(hit->column) +
           (hit->wrapped ? QStringLiteral(" wrapped") : QString());
}

// The defaults ignore case and accents: below, "A" finds "a" and "LODZ" finds "Łódź".
const CellPattern::Options kAnyCase{};

} // namespace

class TestCellSearch : public QObject {
    Q_OBJECT
private slots:
    void find_data()
    {
        QTest::addColumn<QString>("cells");
        QTest::addColumn<std::vector<int>>("columns");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<Direction>("direction");
        QTest::addColumn<QString>("expected");
        // The matches for "A" lie at 0,0, 0,2, 1,1 and 2,0; the expected hits below follow from
        // these four.
        const QString grid = QStringLiteral("a,x,a|x,a,x|a,x,x");
        const std::vector<int> all{0, 1, 2};
        const auto forward = Direction::Forward;
        const auto backward = Direction::Backward;
        // The start cell matches too but is passed over, so repeating a search moves on.
        QTest::newRow("next in the row") << grid << all << 0 << 0 << forward << "0,2";
        QTest::newRow("on into the next row") << grid << all << 0 << 2 << forward << "1,1";
        QTest::newRow("previous across rows") << grid << all << 1 << 1 << backward << "0,2";
        // The rest of row 2 holds only x, so the walk goes on from the top and the hit is marked
        // as wrapped.
        QTest::newRow("round past the end") << grid << all << 2 << 0 << forward << "0,0 wrapped";
        QTest::newRow("round past the start") << grid << all << 0 << 0 << backward << "2,0 wrapped";
        QTest::newRow("the start cell only, last")
            << "x,a|x,x" << all << 0 << 1 << forward << "0,1 wrapped";
        // Going back, the walk tries 0,0, then 1,1 and 1,0 from the end, and only then the start
        // cell itself.
        QTest::newRow("the start cell only, going back")
            << "x,a|x,x" << std::vector<int>{0, 1} << 0 << 1 << backward << "0,1 wrapped";
        QTest::newRow("nothing") << "x,x|x,x" << std::vector<int>{0, 1} << 0 << 0 << forward
                                 << "none";
        // The columns in the order the user sees them: column 2 before column 0.
        QTest::newRow("shown order")
            << grid << std::vector<int>{2, 0} << 0 << 2 << forward << "0,0";
        // In table order nothing precedes 0,0 and the walk would wrap to 2,0. In the order given,
        // column 2 comes before column 0, so 0,2 is found without wrapping.
        QTest::newRow("shown order, back")
            << grid << std::vector<int>{2, 0} << 0 << 0 << backward << "0,2";
        QTest::newRow("one column")
            << grid << std::vector<int>{1} << 1 << 1 << forward << "1,1 wrapped";
        // The match at 0,2 is in a column not searched, so the next one is 1,1.
        QTest::newRow("column left out")
            << grid << std::vector<int>{0, 1} << 0 << 0 << forward << "1,1";
        // With no current cell the walk starts at the very first cell and may hit it at once,
        // which does not count as wrapped.
        QTest::newRow("no current cell") << grid << all << -1 << -1 << forward << "0,0";
        // Going back starts at the last cell, 2,2, and passes two x cells to reach 2,0.
        QTest::newRow("no current cell, back") << grid << all << -1 << -1 << backward << "2,0";
        // Column 0 is not searched, yet row 0 still sets the starting place: 0,1 is x, then 1,1
        // matches.
        QTest::newRow("current cell outside the columns")
            << grid << std::vector<int>{1} << 0 << 0 << forward << "1,1";
        QTest::newRow("no columns") << grid << std::vector<int>{} << 0 << 0 << forward << "none";
    }
    void find()
    {
        QFETCH(QString, cells);
        QFETCH(std::vector<int>, columns);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(Direction, direction);
        QFETCH(QString, expected);
        const CellPattern pattern(u"A", kAnyCase);
        QCOMPARE(
            described(CellSearch::find(table(cells), pattern, columns, row, column, direction)),
            expected);
    }

    void findInEmptyIndex()
    {
        // Three columns but no rows, so even the start cell 0,0 does not exist.
        const CellTable empty(3);
        QCOMPARE(described(CellSearch::find(empty, CellPattern(u"a", kAnyCase), {0, 1, 2}, 0, 0,
                                            Direction::Forward)),
                 QStringLiteral("none"));
    }

    // Every change goes through the document; digits-only columns keep only the digits of
    // the replacement, as typing would.
    void replaceAll()
    {
        IndexDocument document;
        // These catalogue rows tell the document what each table column holds, in the order of the
        // columns; the first is the digits-only year.
        const int year = Catalogue::kYear;
        const int surname = Catalogue::rowWithKey(IndexKind::Births, "b_nazwsp");
        const int place = Catalogue::rowWithKey(IndexKind::Births, "b_miejsc");
        document.replaceContent(IndexKind::Births,
                                table(QStringLiteral("1818,Kowal 18,Łódź|1850,Nowak,lodz 18|"
                                                     "1918,Kowalski,Kraków")),
                                {year, surname, place});
        // Made after the content is loaded, so that only signals from the replacing are counted.
        QSignalSpy changes(&document, &IndexDocument::changed);
        const int changed =
            CellReplace::replaceAll(document, CellPattern(u"18", kAnyCase), {0, 1}, u"19x");
        // Cells are counted, not matches: 1818 holds two but counts once. It becomes 19x19x and
        // keeps the digits 1919, and 1850 becomes 1950. The 18 in column 2 is not searched.
        QCOMPARE(changed, 4);
        QCOMPARE(changes.size(), 4);
        QCOMPARE(contents(document),
                 QStringLiteral("1919,Kowal 19x,Łódź|1950,Nowak,lodz 18|1919,Kowalski,Kraków"));

        // Only the matched part goes, so "lodz 18" keeps its number.
        QCOMPARE(CellReplace::replaceAll(document, CellPattern(u"LODZ", kAnyCase), {2}, u"Łęczyca"),
                 2);
        QCOMPARE(contents(document), QStringLiteral("1919,Kowal 19x,Łęczyca|1950,Nowak,Łęczyca 18|"
                                                    "1919,Kowalski,Kraków"));
        // A replacement giving the same text changes nothing and is not counted.
        changes.clear();
        QCOMPARE(CellReplace::replaceAll(document, CellPattern(u"nowak", kAnyCase), {1}, u"Nowak"),
                 0);
        QCOMPARE(changes.size(), 0);
    }

    void replaceInCell()
    {
        IndexDocument document;
        document.replaceContent(IndexKind::Births, table(QStringLiteral("1818,Kowal")),
                                {Catalogue::kYear, 5});
        // Both eights of 1818 are replaced by one call, giving 1010.
        const CellPattern pattern(u"8", kAnyCase);
        QVERIFY(CellReplace::replaceInCell(document, pattern, 0, 0, u"0"));
        QCOMPARE(contents(document), QStringLiteral("1010,Kowal"));
        // A cell without a match and a row past the end both give false and leave the document as
        // it was.
        QVERIFY(!CellReplace::replaceInCell(document, pattern, 0, 1, u"0"));
        QVERIFY(!CellReplace::replaceInCell(document, pattern, 1, 0, u"0"));
        QCOMPARE(contents(document), QStringLiteral("1010,Kowal"));
    }
};

QTEST_GUILESS_MAIN(TestCellSearch)
#include "tst_cellsearch.moc"

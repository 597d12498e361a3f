// The sex a "płeć" cell takes from its row's given name, and the columns Tab learns to stop in.
#include "entry/FillFromRow.h"
#include "entry/LearnedTabStops.h"

#include <QTest>

namespace {

// Rows of "name;sex" into a two-column table.
CellTable namesAndSexes(const QStringList &rows)
{
    CellTable cells(2);
    cells.insertRows(0, int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        // The first field is the name, and the rest after the semicolon is the sex. "Jan;" gives
        // an empty second cell, the one to be filled.
        cells.setCell(r, 0, rows[r].section(u';', 0, 0).toUtf8());
        cells.setCell(r, 1, rows[r].section(u';', 1).toUtf8());
    }
    return cells;
}

// Each string a row, its characters the cells: '.' empty, anything else some text.
CellTable rowsOf(const QStringList &rows)
{
    // The first string sets the width, so there must be at least one row and none may be longer
    // than the first.
    CellTable cells(int(rows.front().size()));
    cells.insertRows(0, int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[r].size()); ++c)
            if (rows[r][c] != u'.')
                cells.setCell(r, c, QByteArray(1, rows[r][c].toLatin1()));
    return cells;
}

} // namespace

class TestLearnedStops : public QObject {
    Q_OBJECT
private slots:
    void sexOfTheRowsName_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("row"); // the one filled
        QTest::addColumn<QString>("sex");
        QTest::newRow("as the index records it")
            << QStringList{"Jan;S", "Anna;C", "Jan;"} << 2 << "S";
        // Row 2 is filled. Row 1 right above it says M, which wins over the K further up and the C
        // below.
        QTest::newRow("nearest above first")
            << QStringList{"Maria;K", "Maria;M", "Maria;", "Maria;C"} << 2 << "M";
        QTest::newRow("rows below too") << QStringList{"Maria;", "Maria;K"} << 0 << "K";
        // No row records Józef, and the list calls him M. The list also has Jan as M, whom this
        // index records as S, so Józef gets S.
        QTest::newRow("from the list, in the index's letters")
            << QStringList{"Anna;C", "Jan;S", "Józef;"} << 2 << "S";
        QTest::newRow("from the list, letters of its own") << QStringList{"Zofia;"} << 0 << "K";
        QTest::newRow("a name nobody knows") << QStringList{"Jan;M", "Xyz;"} << 1 << "";
        QTest::newRow("no name") << QStringList{"Jan;M", ";"} << 1 << "";
    }
    void sexOfTheRowsName()
    {
        QFETCH(QStringList, rows);
        QFETCH(int, row);
        QFETCH(QString, sex);
        GivenNames list;
        list.addList("Jan;M\nJózef;M\nAnna;K\nZofia;K\nMaria;K\n", QStringLiteral("lista"),
                     nullptr);
        const CellTable cells = namesAndSexes(rows);
        QCOMPARE(QString::fromUtf8(FillFromRow::recordedSex(cells, 0, 1, row, &list)), sex);
    }

    void columnsTypedInFourRowsOfFive_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("programFills"); // 'p' where the program fills
        QTest::addColumn<QList<int>>("columns");
        // The first column is filled in five rows and the second in four, which is enough. The
        // last has three and the third only one.
        QTest::newRow("four of five")
            << QStringList{"ab.d", "ab..", "a.cd", "ab..", "ab.d"} << "...." << QList<int>{0, 1};
        QTest::newRow("three of five is not enough")
            << QStringList{"ab", "ab", "a.", "a.", "ab"} << ".." << QList<int>{0};
        // The second row holds nothing but the program's own text, so it doesn't count as a row
        // somebody typed. Five rows remain, all with both other columns filled.
        QTest::newRow("program's columns left out, its rows not counted")
            << QStringList{"pab", "p..", "pab", "pab", "pab", "pab"} << "p.." << QList<int>{1, 2};
        // Both columns are filled throughout, but four rows are too few to learn from.
        QTest::newRow("too few rows")
            << QStringList{"ab", "ab", "ab", "ab"} << ".." << QList<int>{};
    }
    // Pairs of a row and the one above, both filled: the same text, or the next number.
    void followingTheRowAbove()
    {
        const CellTable cells = rowsOf({"15", "16", "17", "1.", "22", "23"});
        const auto counted = [](LearnedTabStops::Following found) {
            return QList<int>{found.followed, found.pairs, int(found.mostly())};
        };
        // The first column reads 1, 1, 1, 1, 2, 2: five pairs, four of them equal, which counts as
        // mostly.
        QCOMPARE(counted(LearnedTabStops::repeatsAbove(cells, 0)), (QList<int>{4, 5, 1}));
        // The second column reads 5, 6, 7, empty, 2, 3. The gap breaks two pairs and leaves three.
        // All three count on by one, yet so few pairs don't make "mostly".
        QCOMPARE(counted(LearnedTabStops::countsOnFromAbove(cells, 1)), (QList<int>{3, 3, 0}));
        QCOMPARE(counted(LearnedTabStops::repeatsAbove(cells, 1)), (QList<int>{0, 3, 0}));
    }

    void columnsTypedInFourRowsOfFive()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, programFills);
        QFETCH(QList<int>, columns);
        std::vector<bool> fills;
        for (QChar ch : programFills)
            fills.push_back(ch == u'p');
        // The flags stand in column order, one for each character of programFills, and the chosen
        // column numbers come back in ascending order.
        const std::vector<int> chosen = LearnedTabStops::typedColumns(rowsOf(rows), fills);
        QCOMPARE(QList<int>(chosen.begin(), chosen.end()), columns);
    }
};

QTEST_GUILESS_MAIN(TestLearnedStops)
#include "tst_learnedstops.moc"

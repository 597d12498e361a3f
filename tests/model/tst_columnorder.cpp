/*
 * Checks that ColumnOrder::arrange puts columns into the order of their wanted places, working
 * only through the ColumnSequence interface. ListColumns plays the columns: arrange asks it for
 * wanted places, visits and moves, and the list logs the visits. The tests then compare the final
 * order and, for the valid places of endsInPlaceOrder, the log too. Further data covers places
 * that are no permutation, and ColumnOrder::ranks, which turns places into zero-based ranks.
 */
#include "model/ColumnOrder.h"

#include <QTest>

#include <algorithm>
#include <numeric>
#include <random>

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Columns as a list of (wanted place, payload) that records the visits of the passes.
class ListColumns : public ColumnSequence {
public:
    struct Column {
        int wanted;
        // Index the column had at construction, so it tells apart columns that want the same
        // place.
        int payload;
    };
    explicit ListColumns(const std::vector<int> &wanted)
    {
        for (size_t i = 0; i < wanted.size(); ++i)
            columns.push_back({wanted[i], int(i)});
    }
    int count() const override { return int(columns.size()); }
    int wantedPlace(int index) const override { return columns[size_t(index)].wanted; }
    void visit(int index) override { visited.push_back(columns[size_t(index)].payload); }
    // Takes the column out first, so `to` is the index it has afterwards: with a b c, move(0, 2)
    // leaves b c, then gives b c a. A bad index or a move onto itself fails the test and returns
    // before the list changes.
    void move(int from, int to) override
    {
        QVERIFY(from >= 0 && from < count() && to >= 0 && to < count() && from != to);
        const Column moved = columns[size_t(from)];
        columns.erase(columns.begin() + from);
        columns.insert(columns.begin() + to, moved);
    }
    std::vector<int> payloads() const
    {
        std::vector<int> out;
        for (const Column &c : columns)
            out.push_back(c.payload);
        return out;
    }
    std::vector<int> wantedInOrder() const
    {
        std::vector<int> out;
        for (const Column &c : columns)
            out.push_back(c.wanted);
        return out;
    }

    std::vector<Column> columns;
    std::vector<int> visited;
};

QByteArray name(const std::vector<int> &v)
{
    QByteArray out;
    for (int x : v)
        out += QByteArray::number(x) + ' ';
    return out.trimmed();
}

} // namespace

class TestColumnOrder : public QObject {
    Q_OBJECT
private slots:
    void endsInPlaceOrder_data()
    {
        QTest::addColumn<std::vector<int>>("places");
        std::vector<int> p{1, 2, 3, 4};
        do
            QTest::newRow(name(p).constData()) << p;
        while (std::next_permutation(p.begin(), p.end()));
        QTest::newRow("three columns") << std::vector<int>{3, 1, 2};
        std::vector<int> reversed(26);
        // Filling through the reverse iterators puts 1 last, which gives 26, 25, ..., 1.
        std::iota(reversed.rbegin(), reversed.rend(), 1);
        QTest::newRow("26 reversed") << reversed;
        std::vector<int> shuffled(19);
        std::iota(shuffled.begin(), shuffled.end(), 1);
        // The fixed seed gives the same order on each run with one standard library.
        std::mt19937 random(7);
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        QTest::newRow("19 shuffled") << shuffled;
    }

    void endsInPlaceOrder()
    {
        QFETCH(std::vector<int>, places);
        ListColumns columns(places);
        ColumnOrder::arrange(columns);

        std::vector<int> expected(places.size());
        std::iota(expected.begin(), expected.end(), 1);
        QCOMPARE(columns.wantedInOrder(), expected);
        // Every pass visits every column, the last one moving nothing.
        QVERIFY(!columns.visited.empty());
        // Only whole passes may be logged, so with 4 columns the log holds 4, 8, 12, ... entries.
        // The data needs at least one column per row, as an empty one would divide by zero here.
        QCOMPARE(columns.visited.size() % places.size(), 0u);
        const std::vector<int> lastPass(columns.visited.end() - ptrdiff_t(places.size()),
                                        columns.visited.end());
        // Payloads logged in the last pass must match the final order from left to right.
        QCOMPARE(lastPass, columns.payloads());
    }

    // Runs all 1 + 2 + 6 + ... + 5040 = 5913 orders; an arrange that went round in circles would
    // hang here.
    void endsForEveryPermutationUpToSeven()
    {
        for (int n = 1; n <= 7; ++n) {
            std::vector<int> p(static_cast<size_t>(n));
            std::iota(p.begin(), p.end(), 1);
            do {
                ListColumns columns(p);
                ColumnOrder::arrange(columns);
                std::vector<int> sorted = p;
                std::sort(sorted.begin(), sorted.end());
                QCOMPARE(columns.wantedInOrder(), sorted);
            } while (std::next_permutation(p.begin(), p.end()));
        }
    }

    void brokenPlacesStillEnd_data()
    {
        QTest::addColumn<std::vector<int>>("places");
        // Payloads (present indexes) in the order they end in.
        QTest::addColumn<std::vector<int>>("order");
        // The two columns wanting place 1 keep their order, 1 before 2, and column 0 wanting place
        // 2 comes last.
        QTest::newRow("repeated place") << std::vector<int>{2, 1, 1} << std::vector<int>{1, 2, 0};
        QTest::newRow("all the same")
            << std::vector<int>{5, 5, 5, 5} << std::vector<int>{0, 1, 2, 3};
        QTest::newRow("beyond the last") << std::vector<int>{9, 1, 26} << std::vector<int>{1, 0, 2};
        QTest::newRow("zero and negative")
            << std::vector<int>{0, -3, 2} << std::vector<int>{1, 0, 2};
        QTest::newRow("one missing") << std::vector<int>{4, 2, 1} << std::vector<int>{2, 1, 0};
        QTest::newRow("empty") << std::vector<int>{} << std::vector<int>{};
    }

    void brokenPlacesStillEnd()
    {
        QFETCH(std::vector<int>, places);
        QFETCH(std::vector<int>, order);
        ListColumns columns(places);
        ColumnOrder::arrange(columns);
        // Payloads are compared rather than places, since equal places would hide a swap between
        // ties.
        QCOMPARE(columns.payloads(), order);
    }

    void ranks_data()
    {
        QTest::addColumn<std::vector<int>>("places");
        QTest::addColumn<std::vector<int>>("ranks");
        QTest::newRow("permutation") << std::vector<int>{3, 1, 2} << std::vector<int>{2, 0, 1};
        // The ones take ranks 0 and 1 from left to right, then the twos take 2 and 3.
        QTest::newRow("ties keep order")
            << std::vector<int>{2, 1, 2, 1} << std::vector<int>{2, 0, 3, 1};
        QTest::newRow("gaps close") << std::vector<int>{10, 30, 20} << std::vector<int>{0, 2, 1};
    }

    void ranks()
    {
        QFETCH(std::vector<int>, places);
        QFETCH(std::vector<int>, ranks);
        QCOMPARE(ColumnOrder::ranks(places), ranks);
    }
};

QTEST_GUILESS_MAIN(TestColumnOrder)
#include "tst_columnorder.moc"

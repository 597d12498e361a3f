// The line pitch learned from a scan's anchors: the ruler's height until two rows of the scan
// have anchors, then the median gap per row between them, over the nearest rows above.
#include "anchors/AnchorBook.h"
#include "anchors/LinePitch.h"
#include "model/IndexDocument.h"

#include <QTest>

class TestLinePitch : public QObject {
    Q_OBJECT
private slots:
    void pitchFromAnchors_data();
    void pitchFromAnchors();
};

void TestLinePitch::pitchFromAnchors_data()
{
    // The tops of rows 0, 1, 2, ... on a.jpg; -1: no anchor, -2: an anchor on b.jpg.
    QTest::addColumn<QList<double>>("tops");
    QTest::addColumn<double>("pitch"); // at the last row, the fallback being 10

    QTest::newRow("no anchor") << QList<double>{-1, -1} << 10.0;
    QTest::newRow("one anchor") << QList<double>{-1, 100} << 10.0;
    QTest::newRow("two rows") << QList<double>{100, 130} << 30.0;
    QTest::newRow("a row skipped shares its gap") << QList<double>{100, -1, 160} << 30.0;
    QTest::newRow("another scan between") << QList<double>{100, -2, 160} << 30.0;
    QTest::newRow("only another scan's rows") << QList<double>{-2, -2, 100} << 10.0;
    QTest::newRow("one odd gap") << QList<double>{100, 130, 160, 250, 280, 310} << 30.0;
    QTest::newRow("a new column up the page") << QList<double>{700, 730, 100} << 30.0;
    QTest::newRow("writing tightens: the last gaps count")
        << QList<double>{0, 50, 100, 150, 200, 250, 300, 350, 370, 390, 410, 430, 450, 470, 490}
        << 20.0;
}

void TestLinePitch::pitchFromAnchors()
{
    QFETCH(QList<double>, tops);
    QFETCH(double, pitch);
    IndexDocument document;
    document.insertColumns(0, 1);
    document.insertRows(0, int(tops.size()));
    AnchorBook book(document);
    for (int row = 0; row < tops.size(); ++row)
        if (tops[row] != -1)
            book.setAnchor(row,
                           {tops[row] == -2 ? "b.jpg" : "a.jpg", std::max(tops[row], 0.0), 10});
    QCOMPARE(learnedLinePitch(book, int(tops.size()) - 1, "a.jpg", 10.0), pitch);
}

QTEST_GUILESS_MAIN(TestLinePitch)
#include "tst_linepitch.moc"

// The side file of row anchors: what is written reads back the same, paths with awkward
// characters included; a file saved with another content of the index gives no anchors; a
// damaged or foreign file is refused with the line at fault.
#include "anchors/AnchorFile.h"

#include <QTest>

namespace {

// The heads written by hand below spell these two values as "1234 beef01", the second in
// hexadecimal. They must agree, or the bad rows would be met with a mismatch of the index instead
// of a refusal.
const JournalFingerprint kIndex{1234, 0xbeef01u};

std::vector<RowAnchor> sampleAnchors()
{
    // Rows 2 and 4, counted from 0, stay unset, so the round trip also covers gaps between
    // anchored rows and before the last one.
    std::vector<RowAnchor> anchors(6);
    anchors[0] = {"a.jpg", 0.0, 40.5};
    anchors[1] = {"a.jpg", 40.5, 40.5};
    anchors[3] = {"rok 1851/wtórne/c.jpg", 1200.0 / 7.0, 38.0 / 3.0}; // every digit kept
    // Tab parts the fields and a newline ends the row, so the name survives only if both, and the
    // backslash itself, are escaped.
    anchors[5] = {"dziwne\tnazwy\\z\nłamaniem\r.jpg", 7.0, 1.0};
    return anchors;
}

} // namespace

class TestAnchorFile : public QObject {
    Q_OBJECT
private slots:
    void writtenAnchorsReadBack();
    void anotherIndexGivesNoAnchors();
    // Qt Test pairs the two slots by name and runs the test once per data row, so they must be
    // renamed together.
    void badFilesAreRefused_data();
    void badFilesAreRefused();
};

void TestAnchorFile::writtenAnchorsReadBack()
{
    const QByteArray bytes = AnchorFile::write(sampleAnchors(), kIndex);
    // One line per anchored row, after the version and the index lines.
    QCOMPARE(bytes.count('\n'), 2 + 4);
    // The file numbers rows from 1: anchors[5] is written as row 6, the last that a count of 6
    // allows.
    const Outcome<AnchorFile::Contents> read = AnchorFile::read(bytes, kIndex, 6);
    QVERIFY2(read.ok(), qPrintable(read.reason()));
    QVERIFY(read->matchesIndex);
    QCOMPARE(read->anchors, sampleAnchors());
    QCOMPARE(AnchorFile::sideFileOf("/x/index.b.csv"), "/x/index.b.csv.miejsca");
}

void TestAnchorFile::anotherIndexGivesNoAnchors()
{
    const QByteArray bytes = AnchorFile::write(sampleAnchors(), kIndex);
    // Each index differs from kIndex in one value only, so comparing just one of the two would let
    // a case through.
    for (const JournalFingerprint &other :
         {JournalFingerprint{1234, 0xbeef02u}, JournalFingerprint{1235, 0xbeef01u}}) {
        // Fewer rows than the file names: the mismatch is what is told, not damage.
        const Outcome<AnchorFile::Contents> read = AnchorFile::read(bytes, other, 2);
        QVERIFY(read.ok());
        QVERIFY(!read->matchesIndex);
        QVERIFY(read->anchors.empty());
    }
}

void TestAnchorFile::badFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QByteArray head = "KRQ Wpisownik: miejsca wierszy, wersja 1\nindeks 1234 beef01\n";
    const QString foreign = "To nie jest plik miejsc";
    QTest::newRow("empty") << QByteArray() << foreign;
    QTest::newRow("an index file") << QByteArray("b_lp;b_rok\n1;1850\n") << foreign;
    QTest::newRow("a later version")
        << QByteArray("KRQ Wpisownik: miejsca wierszy, wersja 2\nindeks 1234 beef01\n") << foreign;
    QTest::newRow("no index line")
        << QByteArray("KRQ Wpisownik: miejsca wierszy, wersja 1\n") << "Wiersz 2 ";
    QTest::newRow("index line bad")
        << QByteArray("KRQ Wpisownik: miejsca wierszy, wersja 1\nindeks 12x beef01\n")
        << "Wiersz 2 ";
    QTest::newRow("row beyond the index") << head + "7\ta.jpg\t1.00\t2.00\n"
                                          << "Wiersz 3 ";
    QTest::newRow("row zero") << head + "0\ta.jpg\t1.00\t2.00\n"
                              << "Wiersz 3 ";
    QTest::newRow("rows out of order") << head + "2\ta.jpg\t1.00\t2.00\n1\ta.jpg\t1.00\t2.00\n"
                                       << "Wiersz 4 ";
    QTest::newRow("a row twice") << head + "2\ta.jpg\t1.00\t2.00\n2\ta.jpg\t3.00\t2.00\n"
                                 << "Wiersz 4 ";
    QTest::newRow("no scan") << head + "1\t\t1.00\t2.00\n"
                             << "Wiersz 3 ";
    QTest::newRow("unknown escape") << head + "1\ta\\q.jpg\t1.00\t2.00\n"
                                    << "Wiersz 3 ";
    // A height must be above zero, while a top of 0 is valid, as in the first sample anchor.
    QTest::newRow("height zero") << head + "1\ta.jpg\t1.00\t0\n"
                                 << "Wiersz 3 ";
    QTest::newRow("top below zero") << head + "1\ta.jpg\t-1.00\t2.00\n"
                                    << "Wiersz 3 ";
    // NaN compares false with everything, so a check for top < 0 alone would let it pass.
    QTest::newRow("top not a number") << head + "1\ta.jpg\tnan\t2.00\n"
                                      << "Wiersz 3 ";
    QTest::newRow("field missing") << head + "1\ta.jpg\t1.00\n"
                                   << "Wiersz 3 ";
    QTest::newRow("field too many") << head + "1\ta.jpg\t1.00\t2.00\t3\n"
                                    << "Wiersz 3 ";
    QTest::newRow("empty line inside") << head + "1\ta.jpg\t1.00\t2.00\n\n2\ta.jpg\t1\t2\n"
                                       << "Wiersz 4 ";
}

void TestAnchorFile::badFilesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const Outcome<AnchorFile::Contents> read = AnchorFile::read(bytes, kIndex, 6);
    QVERIFY(!read.ok());
    QVERIFY2(read.reason().startsWith(reason), qPrintable(read.reason()));
}

QTEST_GUILESS_MAIN(TestAnchorFile)
#include "tst_anchorfile.moc"

// Anchors follow their rows through the document's changes, whoever makes them: inserted and
// removed rows, undo and redo of a removal or an insertion, new rows like removed ones,
// another content.
#include "anchors/AnchorBook.h"
#include "model/IndexDocument.h"
#include "model/UndoHistory.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Five rows with the cells "r0" .. "r4" and the anchors on scans "A" .. "E".
struct Fixture {
    // The document is declared first because the other two are built on it; being destroyed last,
    // it also outlives them.
    IndexDocument document;
    UndoHistory history{document};
    AnchorBook book{document};

    Fixture()
    {
        document.replaceContent(IndexKind::Births, CellTable(2), {1, 2});
        document.insertRows(0, 5);
        for (int row = 0; row < 5; ++row) {
            document.setCell(row, 0, "r" + QByteArray::number(row));
            // Row 2, for example, gets scan "C" with the values 20.0 and 10.0, which a later test
            // compares.
            book.setAnchor(row, {QString(QChar(u'A' + row)), 10.0 * row, 10.0});
        }
        // The setup is taken out of the history, so a script's undo steps reach only what the
        // script did.
        history.clear();
    }

    // The scan of each row's anchor, '-' for none.
    QString scans() const
    {
        // One character per row while scan names are single letters, so the string shows the row
        // count as well as the anchors.
        QString shown;
        for (int row = 0; row < document.rowCount(); ++row)
            shown += book.anchor(row) ? book.anchor(row)->scan : QStringLiteral("-");
        return shown;
    }

    // Carries out a small script: steps parted by semicolons, each a word and its arguments parted
    // by spaces. "remove 1 2; undo" takes out two rows from row 1 on and puts them back.
    void run(const QString &script)
    {
        for (const QString &step : script.split(u';', Qt::SkipEmptyParts)) {
            const QStringList words = step.split(u' ', Qt::SkipEmptyParts);
            // A missing or non-numeric word gives 0, so both numbers can be read before the step
            // is known. In "anchor 2 Z", a is 2 and b is an unused 0.
            const int a = words.value(1).toInt();
            const int b = words.value(2).toInt();
            if (words[0] == "insert")
                document.insertRows(a, b);
            else if (words[0] == "remove")
                document.removeRows(a, b);
            else if (words[0] == "undo")
                history.undo();
            else if (words[0] == "redo")
                history.redo();
            else if (words[0] == "set") // set row text: the row's first cell
                document.setCell(a, 0, words[2].toUtf8());
            else if (words[0] == "anchor") // anchor row scan
                book.setAnchor(a, {words[2], 5.0, 10.0});
            else if (words[0] == "join") { // rows with these first cells inserted at row a
                // For "join 3 r0 r1" this leaves r0 and r1, the first cells of two rows that go in
                // at row 3.
                const QStringList texts = words.mid(2);
                CellTable block(2);
                block.insertRows(0, int(texts.size()));
                for (int r = 0; r < texts.size(); ++r)
                    block.setCell(r, 0, texts[r].toUtf8());
                // Needs a name: a temporary would be gone before the next line, while this object
                // lives through both the insertion and the filling of the rows.
                const IndexDocument::Command command(document);
                document.insertRows(a, int(texts.size()));
                document.setBlock(a, 0, block);
            } else if (words[0] == "replace")
                document.replaceContent(IndexKind::Births, CellTable(2), {1, 2});
            else
                qFatal("unknown step");
        }
    }
};

} // namespace

// Qt Test runs anchorsFollowRows once for each row of its _data function; every run builds a fresh
// fixture, so the scripts cannot affect one another.
class TestAnchorBook : public QObject {
    Q_OBJECT
private slots:
    void anchorsFollowRows_data();
    void anchorsFollowRows();
    void givenBackAnchorsAreReported();
    void replacingAllNeedsOnePerRow();
};

void TestAnchorBook::anchorsFollowRows_data()
{
    // The column names must match the variables that QFETCH declares in the test.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("scans");

    // Two bare rows go in before row 1, which moves B from row 1 to row 3.
    QTest::newRow("rows inserted") << "insert 1 2"
                                   << "A--BCDE";
    QTest::newRow("rows appended") << "insert 5 1"
                                   << "ABCDE-";
    QTest::newRow("rows removed") << "remove 1 2"
                                  << "ADE";
    QTest::newRow("removal undone") << "remove 1 2; undo"
                                    << "ABCDE";
    QTest::newRow("removal undone and redone") << "remove 1 2; undo; redo"
                                               << "ADE";
    // D goes first and then A, leaving BCE. The first undo brings A back and the second D, each to
    // its own place.
    QTest::newRow("two removals undone") << "remove 3 1; remove 0 1; undo; undo"
                                         << "ABCDE";
    QTest::newRow("insertion undone") << "insert 2 1; undo"
                                      << "ABCDE";
    // Z is set after the insertion, so redoing it has to restore the anchor the row had when the
    // undo removed it.
    QTest::newRow("anchored insertion undone and redone") << "insert 2 1; anchor 2 Z; undo; redo"
                                                          << "ABZCDE";
    QTest::newRow("removal undone, redone, undone") << "remove 1 2; undo; redo; undo"
                                                    << "ABCDE";
    // Before the undos there are eight rows, Y in front and Z on the last. Each redone insertion
    // must get back its own anchor, and row 6 stays bare.
    QTest::newRow("two insertions redone") << "insert 0 1; anchor 0 Y; insert 6 2; anchor 7 Z; "
                                              "undo; undo; redo; redo"
                                           << "YABCDE-Z";
    // Both rows empty: only which removal they come back from tells them apart.
    QTest::newRow("like rows, the right one back")
        << "insert 0 2; anchor 0 Y; remove 0 1; insert 6 1; anchor 6 Z; undo; undo"
        << "Y-ABCDE";
    // Rows joined or pasted are not the removed ones, however like them.
    QTest::newRow("like rows put in anew") << "remove 0 2; join 3 r0 r1"
                                           << "CDE--";
    QTest::newRow("other rows put in their place") << "remove 0 2; join 0 r0 x"
                                                   << "--CDE";
    // B's row is removed with a changed text, and the new row carries its old one. Neither the
    // place nor the former text gives it the anchor.
    QTest::newRow("rows changed before coming back") << "set 1 zmienione; remove 1 1; join 1 r1"
                                                     << "A-CDE";
    QTest::newRow("another content") << "replace; insert 0 2"
                                     << "--";
}

void TestAnchorBook::anchorsFollowRows()
{
    QFETCH(QString, script);
    QFETCH(QString, scans);
    Fixture fixture;
    fixture.run(script);
    QCOMPARE(fixture.scans(), scans);
}

void TestAnchorBook::givenBackAnchorsAreReported()
{
    Fixture fixture;
    fixture.run("remove 1 2");
    // Set up after the removal, so it counts the signals of the undo alone.
    QSignalSpy changed(&fixture.book, &AnchorBook::anchorsChanged);
    // Who follows the document after the book (the journal) hears of the rows put back
    // before it hears of their anchors.
    QStringList heard;
    connect(&fixture.document, &IndexDocument::changed, this, [&heard](const IndexChange &c) {
        if (c.type == IndexChange::Type::RowsInserted)
            heard << QStringLiteral("rows");
    });
    connect(&fixture.book, &AnchorBook::anchorsChanged, this,
            [&heard] { heard << QStringLiteral("anchors"); });
    fixture.run("undo");
    QCOMPARE(heard, QStringList({"rows", "anchors"}));
    // Rows 1 and 2 come back together and are reported in one signal, not one per row.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0), QVariantList({1, 2}));
    // The whole anchor returns, not just the scan's name.
    QCOMPARE(*fixture.book.anchor(2), (RowAnchor{"C", 20.0, 10.0}));
    QCOMPARE(fixture.book.rowsWithout(), QList<int>());
    // An empty value takes the anchor away: row 3 is then listed as being without one, and four of
    // the five rows still count.
    fixture.book.setAnchor(3, {});
    QCOMPARE(fixture.book.rowsWithout(), QList<int>({3}));
    QCOMPARE(fixture.book.anchoredCount(), 4);
}

void TestAnchorBook::replacingAllNeedsOnePerRow()
{
    Fixture fixture;
    // Four anchors for five rows are refused as a whole; the next check shows that none of them
    // was taken over.
    QVERIFY(!fixture.book.replaceAll(std::vector<RowAnchor>(4)));
    QCOMPARE(fixture.scans(), "ABCDE");
    // Default-made anchors count as none, so the first four rows lose theirs and show '-'.
    std::vector<RowAnchor> anchors(5);
    anchors[4] = {"Z", 1.0, 2.0};
    QVERIFY(fixture.book.replaceAll(anchors));
    QCOMPARE(fixture.scans(), "----Z");
}

QTEST_GUILESS_MAIN(TestAnchorBook)
#include "tst_anchorbook.moc"

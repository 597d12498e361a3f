// The undo history over a document: steps as the user sees them, undone and redone through
// the document, and what a step leaves as the place to go back to.
#include "model/IndexDocument.h"
#include "model/UndoHistory.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Rows separated by '/', cells by ','.
CellTable tableOf(const QString &text, int columns)
{
    CellTable table(columns);
    const QStringList rows = text.split(u'/');
    table.insertRows(0, int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(u',');
        for (int c = 0; c < columns && c < cells.size(); ++c)
            table.setCell(r, c, cells[c].toUtf8());
    }
    return table;
}

QString textOf(const IndexDocument &document)
{
    QStringList rows;
    for (int r = 0; r < document.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < document.columnCount(); ++c)
            cells << QString::fromUtf8(document.cell(r, c));
        rows << cells.join(u',');
    }
    return rows.join(u'/');
}

// One document change or step bracket per item:
//   "{" and "}" open and close a step, "set R C TEXT", "ins R N", "del R N",
//   "block R C CELLS" (CELLS as tableOf reads them, two columns wide).
void run(IndexDocument &document, UndoHistory &history, const QStringList &script)
{
    for (const QString &line : script) {
        const QStringList word = line.split(u' ');
        if (word[0] == u"{")
            history.beginStep();
        else if (word[0] == u"}")
            history.endStep();
        else if (word[0] == u"set")
            document.setCell(word[1].toInt(), word[2].toInt(), word.value(3).toUtf8());
        else if (word[0] == u"ins")
            document.insertRows(word[1].toInt(), word[2].toInt());
        else if (word[0] == u"del")
            document.removeRows(word[1].toInt(), word[2].toInt());
        else if (word[0] == u"block")
            document.setBlock(word[1].toInt(), word[2].toInt(), tableOf(word[3], 2));
        else
            QFAIL(qPrintable(QStringLiteral("unknown line: ") + line));
    }
}

constexpr int kColumns = 3;
const QString kStart = QStringLiteral("a,b,c/d,e,f/g,h,i");

} // namespace

class TestUndoHistory : public QObject {
    Q_OBJECT
private slots:
    void undoesAndRedoesWholeSteps_data();
    void undoesAndRedoesWholeSteps();
    void newChangeDropsWhatCouldBeRedone();
    void openStepRefusesUndoAndNests();
    void undoAndRedoGoThroughTheDocument();
    void rowsPutBackNameTheirRemoval();
    void otherIndexOrColumnsClearIt();
    void typedCellsAreSmall();
    void stepIsADocumentCommandAndKeepsItsName();
};

void TestUndoHistory::undoesAndRedoesWholeSteps_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("steps");
    // The first step's first changed cell (or row) after undoing everything.
    QTest::addColumn<int>("placeRow");
    QTest::addColumn<int>("placeColumn"); // -1: whole rows

    QTest::newRow("cell outside a step") << QStringList{"set 1 2 x"} << 1 << 1 << 2;
    QTest::newRow("each change outside a step is a step")
        << QStringList{"set 1 2 x", "set 1 2 y", "set 0 0 z"} << 3 << 1 << 2;
    QTest::newRow("keystrokes of one editing are one step")
        << QStringList{"{", "set 2 1 K", "set 2 1 Ko", "set 2 1 Kow", "}"} << 1 << 2 << 1;
    QTest::newRow("an editing that ends where it began leaves no step")
        << QStringList{"set 0 0 q", "{", "set 2 1 K", "set 2 1 h", "}"} << 1 << 0 << 0;
    QTest::newRow("two editings of one cell are two steps")
        << QStringList{"{", "set 0 1 x", "}", "{", "set 0 1 xy", "}"} << 2 << 0 << 1;
    QTest::newRow("appended row with its filling")
        << QStringList{"{", "ins 3 1", "set 3 0 1", "set 3 1 e", "}"} << 1 << 2 << -1;
    QTest::newRow("appended row left untouched and removed leaves nothing")
        << QStringList{"set 0 0 q", "{", "ins 3 1", "set 3 0 1", "}", "del 3 1"} << 1 << 0 << 0;
    QTest::newRow("row typed into after appending stays")
        << QStringList{"{", "ins 3 1", "}", "set 3 2 w", "del 3 1"} << 3 << 2 << -1;
    QTest::newRow("rows removed come back with their cells")
        << QStringList{"del 0 2"} << 1 << 0 << -1;
    QTest::newRow("rows inserted in the middle") << QStringList{"ins 1 2"} << 1 << 1 << -1;
    QTest::newRow("paste past the end: rows and a block")
        << QStringList{"{", "ins 3 2", "block 2 1 p,q/r,s/t,u", "}"} << 1 << 2 << -1;
    QTest::newRow("block over the middle") << QStringList{"block 0 1 1,/,3"} << 1 << 0 << 1;
    QTest::newRow("replace of cells here and there as one step")
        << QStringList{"{", "set 0 0 A", "set 2 2 I", "set 1 1 E", "}"} << 1 << 0 << 0;
    QTest::newRow("mixed steps") << QStringList{"set 0 0 1",    "del 1 1",   "{",
                                                "ins 0 1",      "set 0 2 z", "}",
                                                "block 1 0 x,y"}
                                 << 4 << 0 << 0;
}

void TestUndoHistory::undoesAndRedoesWholeSteps()
{
    QFETCH(QStringList, script);
    QFETCH(int, steps);
    QFETCH(int, placeRow);
    QFETCH(int, placeColumn);

    IndexDocument document;
    document.replaceContent(IndexKind::Births, tableOf(kStart, kColumns), {});
    UndoHistory history(document);
    run(document, history, script);
    const QString end = textOf(document);

    QCOMPARE(history.undoCount(), steps);
    int undone = 0;
    while (history.undo())
        ++undone;
    QCOMPARE(undone, steps);
    QCOMPARE(textOf(document), kStart);
    QCOMPARE(history.lastPlace().row, placeRow);
    QCOMPARE(history.lastPlace().column, placeColumn);
    QVERIFY(!history.canUndo());

    int redone = 0;
    while (history.redo())
        ++redone;
    QCOMPARE(redone, steps);
    QCOMPARE(textOf(document), end);

    // One step back and forth lands on the same index again.
    QVERIFY(history.undo());
    QVERIFY(history.redo());
    QCOMPARE(textOf(document), end);
}

void TestUndoHistory::newChangeDropsWhatCouldBeRedone()
{
    IndexDocument document;
    document.replaceContent(IndexKind::Births, tableOf(kStart, kColumns), {});
    UndoHistory history(document);
    run(document, history, {"set 0 0 1", "set 0 0 2", "set 0 0 3"});
    QVERIFY(history.undo());
    QVERIFY(history.undo());
    QCOMPARE(history.redoCount(), 2);
    run(document, history, {"set 1 1 x"});
    QVERIFY(!history.canRedo());
    QCOMPARE(history.undoCount(), 2);
    QVERIFY(history.undo());
    QVERIFY(history.undo());
    QCOMPARE(textOf(document), kStart);
}

void TestUndoHistory::openStepRefusesUndoAndNests()
{
    IndexDocument document;
    document.replaceContent(IndexKind::Births, tableOf(kStart, kColumns), {});
    UndoHistory history(document);
    QSignalSpy state(&history, &UndoHistory::stateChanged);
    {
        const UndoHistory::Step outer(history);
        document.setCell(0, 0, "x");
        {
            const UndoHistory::Step inner(history);
            document.setCell(1, 1, "y");
        }
        QVERIFY(history.isStepOpen());
        QVERIFY(!history.canUndo());
        QVERIFY(!history.undo());
        QCOMPARE(state.count(), 0);
    }
    QCOMPARE(state.count(), 1);
    QCOMPARE(history.undoCount(), 1);
    QVERIFY(history.undo());
    QCOMPARE(textOf(document), kStart);
    // An unmatched close is harmless.
    history.endStep();
    QVERIFY(history.redo());
    QCOMPARE(textOf(document), "x,b,c/d,y,f/g,h,i");
}

void TestUndoHistory::undoAndRedoGoThroughTheDocument()
{
    IndexDocument document;
    document.replaceContent(IndexKind::Births, tableOf(kStart, kColumns), {});
    UndoHistory history(document);
    run(document, history, {"{", "ins 3 1", "set 3 0 n", "}", "del 0 1"});
    QSignalSpy reports(&document, &IndexDocument::changed);
    QVERIFY(history.undo());
    // The removed row comes back as an inserted row and a block holding its cells.
    QCOMPARE(reports.count(), 2);
    QCOMPARE(reports[0][0].value<IndexChange>().type, IndexChange::Type::RowsInserted);
    QCOMPARE(reports[1][0].value<IndexChange>().type, IndexChange::Type::Block);
    // Undoing and redoing record nothing of their own.
    QCOMPARE(history.undoCount(), 1);
    QCOMPARE(history.redoCount(), 1);

    // Cells of rows the step appended go with the rows, unwritten.
    QVERIFY(history.redo());
    run(document, history,
        {"{", "set 0 1 y", "ins 3 2", "block 2 0 p,q/r,s", "block 3 1 t,u/v,w", "}"});
    reports.clear();
    QVERIFY(history.undo());
    QStringList undone;
    for (const QList<QVariant> &report : reports)
        undone << QString::number(int(report[0].value<IndexChange>().type));
    QCOMPARE(undone.join(u' '), "7 2 0"); // block in row 2, the two rows removed, the cell
    QCOMPARE(textOf(document), "d,e,f/g,h,i/n,,");
}

// Rows taken away by a step, or by undoing it, come back as the same rows: the insertion that
// puts them back names the removal that took them, whichever way round.
void TestUndoHistory::rowsPutBackNameTheirRemoval()
{
    IndexDocument document;
    document.replaceContent(IndexKind::Births, tableOf(kStart, kColumns), {});
    UndoHistory history(document);
    QSignalSpy reports(&document, &IndexDocument::changed);
    const auto report = [&reports](qsizetype i) { return reports[i][0].value<IndexChange>(); };
    run(document, history, {"del 1 1", "ins 0 2"});
    const uint64_t removed = report(0).removal;
    QVERIFY(removed != 0);
    QCOMPARE(report(1).removal, uint64_t(0)); // new rows

    QVERIFY(history.undo()); // the two rows taken away
    QVERIFY(history.undo()); // the removed row put back
    const uint64_t undone = report(2).removal;
    QCOMPARE(report(2).type, IndexChange::Type::RowsRemoved);
    QVERIFY(undone != 0 && undone != removed);
    QCOMPARE(report(3).type, IndexChange::Type::RowsInserted);
    QCOMPARE(report(3).removal, removed);

    QVERIFY(history.redo()); // removed again, by a removal of its own
    QVERIFY(history.redo()); // the two rows put back
    const qsizetype redone = reports.count() - 2;
    const uint64_t again = report(redone).removal;
    QVERIFY(again != 0 && again != removed && again != undone);
    QCOMPARE(report(redone + 1).type, IndexChange::Type::RowsInserted);
    QCOMPARE(report(redone + 1).removal, undone);

    QVERIFY(history.undo());
    QVERIFY(history.undo());
    QCOMPARE(report(reports.count() - 2).type, IndexChange::Type::RowsInserted);
    QCOMPARE(report(reports.count() - 2).removal, again);
    QCOMPARE(textOf(document), kStart);
}

void TestUndoHistory::otherIndexOrColumnsClearIt()
{
    IndexDocument document;
    document.replaceContent(IndexKind::Births, tableOf(kStart, kColumns), {});
    UndoHistory history(document);
    run(document, history, {"set 0 0 1", "set 0 0 2"});
    QVERIFY(history.undo());
    document.replaceContent(IndexKind::Births, tableOf(kStart, kColumns), {});
    QVERIFY(!history.canUndo());
    QVERIFY(!history.canRedo());

    run(document, history, {"set 0 0 1"});
    document.moveColumn(0, 2);
    QVERIFY(!history.canUndo());
}

void TestUndoHistory::typedCellsAreSmall()
{
    IndexDocument document;
    document.replaceContent(IndexKind::Births, tableOf(kStart, kColumns), {});
    document.insertRows(3, 10000);
    UndoHistory history(document);
    for (int r = 0; r < 10000; ++r) {
        const UndoHistory::Step typing(history);
        const QByteArray name = "Wiśniewska" + QByteArray::number(r);
        for (int length = 1; length <= name.size(); ++length)
            document.setCell(r, 1, name.left(length));
    }
    QCOMPARE(history.undoCount(), 10000);
    QVERIFY2(history.memoryBytes() <= 2 * 1024 * 1024,
             qPrintable(QString::number(history.memoryBytes())));
}

void TestUndoHistory::stepIsADocumentCommandAndKeepsItsName()
{
    IndexDocument document;
    document.replaceContent(IndexKind::Births, tableOf(kStart, kColumns), {});
    UndoHistory history(document);
    QSignalSpy begun(&document, &IndexDocument::commandBegun);
    QSignalSpy ended(&document, &IndexDocument::commandEnded);
    {
        // A command named by whoever makes it is one step under that name; the steps nested
        // in it are its own.
        const IndexDocument::Command recovery(document, QStringLiteral("odzyskanie"));
        run(document, history, {"set 0 0 x", "{", "ins 3 1", "set 3 0 y", "}", "set 1 1 z"});
        QVERIFY(history.isStepOpen());
    }
    QCOMPARE(begun.count(), 1);
    QCOMPARE(begun[0][0].toString(), "odzyskanie");
    QCOMPARE(ended.count(), 1);
    QCOMPARE(history.undoCount(), 1);
    QCOMPARE(history.undoName(), "odzyskanie");
    run(document, history, {"set 0 2 w"});
    QCOMPARE(history.undoName(), QString());

    // Undo and redo are commands of the document too, but make no step.
    begun.clear();
    QVERIFY(history.undo());
    QVERIFY(history.undo());
    QCOMPARE(begun.count(), 2);
    QCOMPARE(textOf(document), kStart);
    QCOMPARE(history.redoName(), "odzyskanie");
    QVERIFY(history.redo());
    QCOMPARE(history.undoName(), "odzyskanie");
    QCOMPARE(textOf(document), "x,b,c/d,z,f/g,h,i/y,,");
    // A new change drops the named step that could be redone, with its name.
    run(document, history, {"set 0 0 q"});
    QVERIFY(history.undo());
    QCOMPARE(history.undoName(), "odzyskanie");
    QVERIFY(history.undo());
    run(document, history, {"set 2 2 r"});
    QCOMPARE(history.redoName(), QString());
    QCOMPARE(history.undoName(), QString());
}

QTEST_GUILESS_MAIN(TestUndoHistory)
#include "tst_undohistory.moc"

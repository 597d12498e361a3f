// The recovery journal: every kind of change written and replayed, torn and damaged
// records, the sync beside the writer, and a journal that cannot be written.
#include "FileSizeLimit.h"
#include "JournalFixture.h"

#include "files/IndexFile.h"
#include "files/IndexFileStamp.h"
#include "files/JournalChecksum.h"
#include "files/JournalFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <functional>
#include <mutex>

using Edit = std::function<void(IndexDocument &)>;
// Lets QTest::addColumn and QFETCH carry a std::function. It has to stand at global scope, before
// the first test that uses the type.
Q_DECLARE_METATYPE(Edit)

namespace {

// No test creates this file, which is why the journals started for it are given an absent
// fingerprint.
const QString kIndexPath = QStringLiteral("/parafia/urodzenia.b.csv");

// A file that can't be opened gives the same empty result as an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A journaled births index with `changes` typed cells; what a save would write after each
// change, and the journal's size after each (the base alone first).
struct TypedJournal {
    // Both lists have changes + 1 entries: entry i is the state after i changes. Change i
    // therefore takes up the bytes from sizes[i - 1] up to sizes[i], which the tests use to cut or
    // damage a chosen record.
    std::vector<QByteArray> saved;
    std::vector<qint64> sizes;
    QByteArray bytes;
};

TypedJournal typeCells(const QString &folder, int changes)
{
    TypedJournal typed;
    JournaledDocument journaled(folder);
    IndexDocument &document = journaled.document;
    // Filled before the journal starts, so the three rows belong to the base and are not counted
    // as changes.
    fillBirths(document, 3);
    journaled.journal.start(kIndexPath, document, JournalFingerprint::absent());
    const QString path = journaled.journal.filePath();
    typed.saved.push_back(savedBytes(document));
    typed.sizes.push_back(QFileInfo(path).size());
    for (int i = 0; i < changes; ++i) {
        // The rows are taken in turn, 0, 1, 2, 0, 1 for five changes, so some cells are typed over
        // again.
        document.setCell(i % 3, 5, "Imię " + QByteArray::number(i));
        typed.saved.push_back(savedBytes(document));
        // The change is in the file at once, not only once synced.
        typed.sizes.push_back(QFileInfo(path).size());
    }
    // A copy taken while the journal is still open; tests can cut or alter it without touching the
    // file.
    typed.bytes = fileBytes(path);
    return typed;
}

QByteArray randomText(QRandomGenerator &random)
{
    // The texts cover what a record or a saved file could get wrong: empty, only spaces, quotes,
    // the separator, letters of several bytes, and a length above 255.
    static const QByteArray texts[] = {
        "",     "Jan", "Jan Maria", "zob. \"akt 13\"", "a;b",
        "Łódź", "  ",  "1850",      "Wiśniewska",      QByteArray(300, 'x')};
    return texts[random.bounded(int(std::size(texts)))];
}

CellTable randomCells(QRandomGenerator &random, int columns)
{
    CellTable cells(columns);
    // From 0 to 3 rows, so an empty table is among the results.
    const int rows = random.bounded(4);
    cells.insertRows(0, rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            cells.setCell(row, column, randomText(random));
    return cells;
}

// One change of any kind the document has, picked at random; a tag set without a report
// included.
void randomEdit(IndexDocument &document, QRandomGenerator &random)
{
    // The sizes are read before the edit, and each branch keeps its positions within them.
    const int rows = document.rowCount();
    const int columns = document.columnCount();
    // A number from 0 to 99 against rising limits: 55 in 100 type a cell, 13 insert rows, and so
    // on. A branch whose condition on the size fails passes the number on to the next: 30 with no
    // rows left inserts rows, so an emptied index fills up again.
    const int pick = random.bounded(100);
    if (pick < 55 && rows > 0 && columns > 0) {
        document.setCell(random.bounded(rows), random.bounded(columns), randomText(random));
    } else if (pick < 68) {
        // rows + 1 makes the place after the last row possible too.
        document.insertRows(random.bounded(rows + 1), 1 + random.bounded(3));
    } else if (pick < 76 && rows > 0) {
        const int at = random.bounded(rows);
        // At least one row goes and never past the end: with 5 rows and at = 4, bounded(1) is 0
        // and one row is removed.
        document.removeRows(at, 1 + random.bounded(rows - at));
    } else if (pick < 84 && columns > 1) {
        document.moveColumn(random.bounded(columns), random.bounded(columns));
    } else if (pick < 88) {
        // One or two columns come in at any place, the end included, but only the first is tagged
        // here. The tag, 1 to 26, may be one that another column already has.
        const int at = random.bounded(columns + 1);
        document.insertColumns(at, 1 + random.bounded(2));
        document.setColumnTag(at, 1 + random.bounded(26));
    } else if (pick < 92 && columns > 2) {
        // With more than two columns before, at least two remain. The last column is never the one
        // picked.
        document.removeColumns(random.bounded(columns - 1), 1);
    } else if (pick < 96 && columns > 0) {
        document.setColumnTag(random.bounded(columns), 1 + random.bounded(26));
    } else if (pick < 98) {
        const IndexKind kind = allKinds[random.bounded(3)];
        // A tag for each catalogue number of the kind, shuffled with the test's own generator so
        // that the order follows from the seed.
        std::vector<int> tags(size_t(Catalogue::rowCount(kind)));
        std::iota(tags.begin(), tags.end(), 1);
        std::shuffle(tags.begin(), tags.end(), random);
        document.replaceContent(kind, randomCells(random, int(tags.size())), tags);
    } else if (rows > 0 && columns > 0) {
        const int row = random.bounded(rows);
        const int column = random.bounded(columns);
        // The width is kept within the columns to the right of the starting one; the height is
        // random and is checked next. With 5 rows and row = 3, a block of 3 rows is dropped and
        // one of 2 is set.
        CellTable block = randomCells(random, 1 + random.bounded(columns - column));
        if (block.rowCount() > 0 && row + block.rowCount() <= rows)
            document.setBlock(row, column, block);
    }
}

} // namespace

// Qt Test runs the slots in the order declared, each _data slot before the test it feeds. Tests
// that keep a journal on disk make their own temporary folder, so none depends on what another
// left.
class TstJournal : public QObject {
    Q_OBJECT
private slots:
    void checksumIsCrc32c();
    void checksumPathsAgree_data();
    void checksumPathsAgree();
    void replaysEveryKindOfChange_data();
    void replaysEveryKindOfChange();
    void replaysRandomChanges_data();
    void replaysRandomChanges();
    void tornTailIsLeftOut();
    void zeroFilledTailIsTorn();
    void flippedByteEndsReplay_data();
    void flippedByteEndsReplay();
    void restartBeginsFromSavedContent();
    void largeBaseIsTheContentAtStart_data();
    void largeBaseIsTheContentAtStart();
    void changesWaitForTheBaseWrittenOffThread();
    void failedBaseKeepsTheChangesBack();
    void syncFollowsWrites();
    void closeRemovesDiscardKeeps();
    void discardTellsTheFileByItsStamp_data();
    void discardTellsTheFileByItsStamp();
    void fullDiskIsToldOnceAndRetriedAtSave();
    void unwritableFolderIsTold();
    void summaryCountsInPolish_data();
    void summaryCountsInPolish();
};

void TstJournal::checksumIsCrc32c()
{
    // The check value of CRC-32C, and one that takes the eight-byte steps past a boundary.
    QCOMPARE(journalChecksum("123456789"), 0xe3069283u);
    QCOMPARE(journalChecksum(QByteArray(32, 0)), 0x8a9136aau);
    // The checksum of the first part is passed as the start for the second, and the result must
    // equal that of the whole text at once.
    QCOMPARE(journalChecksum("6789", journalChecksum("12345")), 0xe3069283u);
    // The table version is called directly, so it is checked even where journalChecksum would use
    // the processor's instruction.
    QCOMPARE(JournalChecksum::byTables("123456789"), 0xe3069283u);
}

void TstJournal::checksumPathsAgree_data()
{
    QTest::addColumn<int>("length");
    // How many bytes are skipped at the front of the buffer, so that the data starts off an
    // eight-byte boundary.
    QTest::addColumn<int>("misalignment");
    // Around the steps of the instruction's path: its eight bytes, the three short stretches
    // of 256 and the three long ones of 8192, each joined to the CRC before them.
    for (const int length :
         {0, 1, 7, 9, 255, 767, 769, 3 * 256 + 13, 24575, 24577, 3 * 24576 + 4099, 1000003})
        for (const int misalignment : {0, 3})
            QTest::addRow("%d bytes from +%d", length, misalignment) << length << misalignment;
}

void TstJournal::checksumPathsAgree()
{
    QFETCH(int, length);
    QFETCH(int, misalignment);
    // Checked before byInstruction is called, since a processor without the instruction couldn't
    // run it.
    if (!JournalChecksum::hasInstruction())
        QSKIP("This processor has no CRC32 instruction.");
    // Seeded from the row, so a failing row fails with the same bytes when run again.
    QRandomGenerator random(uint32_t(length) * 31 + uint32_t(misalignment));
    // Left unset because the loop below writes every byte.
    QByteArray bytes(length + misalignment, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    // The bytes added for the misalignment are cut off the front again, so the view is exactly
    // length bytes long.
    const QByteArrayView view = QByteArrayView(bytes).sliced(misalignment);
    // A random start checks that both ways carry on from an earlier checksum alike; the last
    // comparison uses the default start.
    const uint32_t start = random.generate();
    QCOMPARE(JournalChecksum::byInstruction(view, start), JournalChecksum::byTables(view, start));
    QCOMPARE(journalChecksum(view), JournalChecksum::byTables(view));
}

void TstJournal::replaysEveryKindOfChange_data()
{
    // Each row holds a function that is run on a births index of three rows after its journal has
    // started.
    QTest::addColumn<Edit>("edit");
    QTest::newRow("typed cell") << Edit([](IndexDocument &d) { d.setCell(1, 4, "Kowalski"); });
    // Emptying a cell must be recorded as a change like any other text.
    QTest::newRow("cell emptied") << Edit([](IndexDocument &d) { d.setCell(0, 5, ""); });
    QTest::newRow("quotes, separator, Polish letters")
        << Edit([](IndexDocument &d) { d.setCell(2, 12, "zob. \"akt 13\"; Zagórze"); });
    // rowCount is read again after the insertion, so the typed cells go to the new row, index 3.
    QTest::newRow("row appended and filled") << Edit([](IndexDocument &d) {
        d.insertRows(d.rowCount(), 1);
        d.setCell(d.rowCount() - 1, 0, "4");
        d.setCell(d.rowCount() - 1, 17, "57");
    });
    // The new rows are 1 and 2, and the old row 1 becomes 3; the typed cell lies in the second new
    // row.
    QTest::newRow("rows inserted between") << Edit([](IndexDocument &d) {
        d.insertRows(1, 2);
        d.setCell(2, 3, "a");
    });
    QTest::newRow("rows removed") << Edit([](IndexDocument &d) { d.removeRows(0, 2); });
    // Nothing is left but the columns, so the replay must be able to end with no rows.
    QTest::newRow("every row removed") << Edit([](IndexDocument &d) { d.removeRows(0, 3); });
    // The replacement changes the kind, the width and the tags at once. Filling from the back
    // gives column 0 the tag 26 and column 25 the tag 1. The cell typed afterwards must be
    // replayed against the new shape, not the births one.
    QTest::newRow("content of another kind") << Edit([](IndexDocument &d) {
        CellTable cells(26);
        cells.insertRows(0, 2);
        cells.setCell(1, 25, "57");
        std::vector<int> tags(26);
        std::iota(tags.rbegin(), tags.rend(), 1);
        d.replaceContent(IndexKind::Marriages, std::move(cells), tags);
        d.setCell(0, 0, "Maria");
    });
    // Typing at both ends of the move shows whether the replay shifted the columns between them as
    // the document did.
    QTest::newRow("column moved right, then typed in") << Edit([](IndexDocument &d) {
        d.moveColumn(2, 10);
        d.setCell(0, 10, "12");
        d.setCell(0, 2, "x");
    });
    QTest::newRow("column moved left") << Edit([](IndexDocument &d) {
        d.moveColumn(15, 0);
        d.setCell(1, 0, "Józef");
    });
    // The width comes out as before, but the new columns have tags set after they were inserted.
    // The typed cell is the reported change that follows them.
    QTest::newRow("columns inserted and tagged, then typed in") << Edit([](IndexDocument &d) {
        d.removeColumns(3, 2);
        d.insertColumns(3, 2);
        d.setColumnTag(3, 4);
        d.setColumnTag(4, 5);
        d.setCell(0, 3, "a");
    });
    QTest::newRow("columns removed") << Edit([](IndexDocument &d) { d.removeColumns(5, 3); });
    // Setting a tag reports nothing, so the journal can learn of it only at the next reported
    // change. The typed cell is that change, and the replay must end with both new tags.
    QTest::newRow("tags swapped without a report, then a cell typed") << Edit([](IndexDocument &d) {
        d.setColumnTag(0, 2);
        d.setColumnTag(1, 1);
        d.setCell(0, 0, "1851");
    });
    // Two rows are added to make five, and the 3 by 3 block covers rows 2 to 4 and columns 4 to 6.
    // Only the first old row is among them. Three of its cells have text; the other six are empty
    // and must replace what was there.
    QTest::newRow("block pasted over rows appended for it") << Edit([](IndexDocument &d) {
        d.insertRows(3, 2);
        CellTable block(3);
        block.insertRows(0, 3);
        block.setCell(0, 0, "Łódź");
        block.setCell(2, 2, "zob. \"akt 13\"; x");
        block.setCell(1, 1, QByteArray(300, 'x'));
        d.setBlock(2, 4, block);
    });
    // The block has two columns and three rows without text, so it clears columns 4 and 5 through
    // the whole index.
    QTest::newRow("block emptied, after tags swapped without a report")
        << Edit([](IndexDocument &d) {
               d.setColumnTag(4, 6);
               d.setColumnTag(5, 5);
               CellTable empty(2);
               empty.insertRows(0, 3);
               d.setBlock(0, 4, empty);
           });
    QTest::newRow("tag set without a report, then a row appended") << Edit([](IndexDocument &d) {
        d.setColumnTag(5, 19);
        d.insertRows(3, 1);
    });
}

void TstJournal::replaysEveryKindOfChange()
{
    QFETCH(Edit, edit);
    QTemporaryDir folder;
    JournaledDocument journaled(folder.path());
    fillBirths(journaled.document, 3);
    // Started after the filling and before the edit, so the base has the three rows and only the
    // edit is counted.
    journaled.journal.start(kIndexPath, journaled.document, JournalFingerprint::absent());
    edit(journaled.document);

    // The file is read while the journal is still recording, as it would be found after a crash.
    const JournalReplay replay = replayJournalFile(journaled.journal.filePath());
    QVERIFY(replay.readable);
    QCOMPARE(replay.indexPath, kIndexPath);
    QCOMPARE(replay.end, JournalEnd::Complete);
    QCOMPARE(replay.changes, journaled.journal.changeCount());
    // Without this, an edit that was never recorded would pass the comparison above with 0 on both
    // sides.
    QVERIFY(replay.changes > 0);
    // Kind and tags are compared on their own, so a wrong column order shows here whatever the
    // saved bytes look like.
    QCOMPARE(replay.content.kind, journaled.document.kind());
    QCOMPARE(replay.content.tags, journaled.document.columnTags());
    QCOMPARE(savedBytes(replay.content), savedBytes(journaled.document));
}

void TstJournal::replaysRandomChanges_data()
{
    QTest::addColumn<unsigned>("seed");
    // Fixed seeds, so that a failure can be repeated; more seeds give more sequences.
    for (const unsigned seed : {1u, 2u, 3u, 4u})
        QTest::addRow("seed %u", seed) << seed;
}

void TstJournal::replaysRandomChanges()
{
    QFETCH(unsigned, seed);
    QRandomGenerator random(seed);
    QTemporaryDir folder;
    JournaledDocument journaled(folder.path());
    IndexDocument &document = journaled.document;
    fillBirths(document, 5);
    journaled.journal.start(kIndexPath, document, JournalFingerprint::absent());
    // The journal is never restarted, so it grows over all 3000 steps and each of the ten replays
    // runs from the first base again.
    for (int step = 1; step <= 3000; ++step) {
        randomEdit(document, random);
        if (step % 300 != 0)
            continue;
        // A reported change last, so that any tag set without a report has been seen.
        document.insertRows(document.rowCount(), 1);
        const JournalReplay replay = replayJournalFile(journaled.journal.filePath());
        QCOMPARE(replay.end, JournalEnd::Complete);
        // Compared with the journal's own count and not with step, since some random picks change
        // nothing and tags report nothing.
        QCOMPARE(replay.changes, journaled.journal.changeCount());
        QCOMPARE(replay.content.kind, document.kind());
        QCOMPARE(replay.content.tags, document.columnTags());
        QCOMPARE(savedBytes(replay.content), savedBytes(document));
    }
}

void TstJournal::tornTailIsLeftOut()
{
    QTemporaryDir folder;
    // The fourth change ends at sizes[4] and the fifth at sizes[5]. The cuts run strictly between
    // them, since a cut at either end would leave a complete journal.
    const TypedJournal typed = typeCells(folder.path(), 5);
    // Every way the last record can be cut short.
    for (qint64 size = typed.sizes[4] + 1; size < typed.sizes[5]; ++size) {
        const JournalReplay replay = replayJournal(QByteArrayView(typed.bytes).first(size));
        QCOMPARE(replay.end, JournalEnd::TornTail);
        QCOMPARE(replay.changes, 4);
        // The cut change is left out whole, so the content is that after four changes.
        QCOMPARE(savedBytes(replay.content), typed.saved[4]);
    }
    // A base cut short leaves nothing to rebuild from.
    const JournalReplay noBase =
        replayJournal(QByteArrayView(typed.bytes).first(typed.sizes[0] - 1));
    // One byte short is enough: without a whole base there is nothing for changes to apply to.
    QVERIFY(!noBase.readable);
}

void TstJournal::zeroFilledTailIsTorn()
{
    // Room a file system gave the file before a crash, never filled.
    QTemporaryDir folder;
    const TypedJournal typed = typeCells(folder.path(), 3);
    // Zeros must be taken neither for a record nor for damage in the middle, and the three changes
    // before them stay.
    const JournalReplay replay = replayJournal(typed.bytes + QByteArray(4096, '\0'));
    QCOMPARE(replay.end, JournalEnd::TornTail);
    QCOMPARE(replay.changes, 3);
    QCOMPARE(savedBytes(replay.content), typed.saved[3]);
}

void TstJournal::flippedByteEndsReplay_data()
{
    QTest::addColumn<int>("record"); // 0: the base, then the changes from 1
    QTest::addColumn<int>("offset"); // into the record, -1: its middle
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("restored");
    QTest::addColumn<JournalEnd>("end");
    // With the base damaged nothing can be read, so the test stops there and the last two values
    // of this row are not looked at.
    QTest::newRow("in the base") << 0 << -1 << false << 0 << JournalEnd::Damaged;
    // Replay stops at the damaged record even though good ones follow: change 3 is hit, so 2 are
    // restored.
    QTest::newRow("in a middle change") << 3 << -1 << true << 2 << JournalEnd::Damaged;
    // Offset 0 is the record's first byte. A wrong size also hides where the next record begins.
    QTest::newRow("in a middle change's size") << 3 << 0 << true << 2 << JournalEnd::Damaged;
    QTest::newRow("in a middle change's checksum") << 2 << 5 << true << 1 << JournalEnd::Damaged;
    QTest::newRow("in the first change") << 1 << -1 << true << 0 << JournalEnd::Damaged;
    // With nothing after it, a damaged last record is taken for one cut short while being written,
    // so the end is a torn tail.
    QTest::newRow("in the last change") << 5 << -1 << true << 4 << JournalEnd::TornTail;
}

void TstJournal::flippedByteEndsReplay()
{
    QFETCH(int, record);
    QFETCH(int, offset);
    QFETCH(bool, readable);
    QFETCH(int, restored);
    QFETCH(JournalEnd, end);
    QTemporaryDir folder;
    TypedJournal typed = typeCells(folder.path(), 5);
    // The base begins after the magic bytes, and any other record where the one before it ends:
    // record 3 at sizes[2].
    const qint64 begin = record == 0 ? JournalFormat::kMagicSize : typed.sizes[size_t(record - 1)];
    // An offset of -1 takes the point halfway between the record's beginning and its end.
    const qint64 at = offset < 0 ? (begin + typed.sizes[size_t(record)]) / 2 : begin + offset;
    // Flipping one bit always changes the byte, whatever its value.
    typed.bytes[at] = char(typed.bytes[at] ^ 0x01);

    const JournalReplay replay = replayJournal(typed.bytes);
    QCOMPARE(replay.readable, readable);
    if (!readable)
        return;
    QCOMPARE(replay.end, end);
    QCOMPARE(replay.changes, restored);
    // restored counts changes, so it is also the index of the content expected.
    QCOMPARE(savedBytes(replay.content), typed.saved[size_t(restored)]);
}

void TstJournal::restartBeginsFromSavedContent()
{
    QTemporaryDir folder;
    JournaledDocument journaled(folder.path());
    IndexDocument &document = journaled.document;
    fillBirths(document, 3);
    journaled.journal.start(kIndexPath, document, JournalFingerprint::absent());
    document.setCell(0, 4, "Kowalski");
    document.moveColumn(4, 0);
    // Taken after both changes, so these bytes and the fingerprint made from them describe what
    // the new base holds.
    const QByteArray saved = savedBytes(document);
    journaled.journal.restart(document, JournalFingerprint::ofBytes(saved));
    QCOMPARE(journaled.journal.changeCount(), 0);
    // Column 0 is the one just moved there, so this change is only right if the new base has the
    // moved order.
    document.setCell(1, 0, "Nowak");
    document.removeRows(2, 1);

    const JournalReplay replay = replayJournalFile(journaled.journal.filePath());
    // Only the two changes after the restart; the two before it are part of the base now.
    QCOMPARE(replay.changes, 2);
    QCOMPARE(replay.baseFile, JournalFingerprint::ofBytes(saved));
    QCOMPARE(replay.content.tags, document.columnTags());
    QCOMPARE(savedBytes(replay.content), savedBytes(document));
}

void TstJournal::largeBaseIsTheContentAtStart_data()
{
    QTest::addColumn<bool>("restarted");
    QTest::newRow("opened") << false;
    QTest::newRow("saved") << true;
}

// The base of a large index is written on another thread from a copy made at the start: the
// changes made at once after it, the texts of its cells included, are not in the base but
// follow it.
void TstJournal::largeBaseIsTheContentAtStart()
{
    QFETCH(bool, restarted);
    QTemporaryDir folder;
    JournaledDocument journaled(folder.path());
    IndexDocument &document = journaled.document;
    // The division rounds down, but 500 extra rows are far more than it can lose, so the number of
    // cells is surely above the limit for writing at once.
    const int rows =
        int(JournalBaseWriter::kCellsWrittenAtOnce / Catalogue::rowCount(IndexKind::Births)) + 500;
    fillBirths(document, rows);
    journaled.journal.start(kIndexPath, document, JournalFingerprint::absent());
    // This change is made before the restart and so goes into the new base. Nothing waits for the
    // first base here, so the restart may find it still being written.
    if (restarted) {
        document.setCell(0, 4, "Kowalski");
        journaled.journal.restart(document, JournalFingerprint::ofBytes(savedBytes(document)));
    }
    // All three shift or alter rows that the base holds. If the copy shared them with the
    // document, they would show up in the base and then be applied a second time.
    document.insertRows(0, 2);
    document.setCell(3, 5, "Zmieniony");
    document.removeRows(rows - 5, 3);
    // Until this returns, the file may lack the base or the changes held back behind it.
    journaled.journal.finishBase();

    const JournalReplay replay = replayJournalFile(journaled.journal.filePath());
    QCOMPARE(replay.end, JournalEnd::Complete);
    QCOMPARE(replay.changes, 3);
    QCOMPARE(savedBytes(replay.content), savedBytes(document));
}

namespace {

// A journal's bytes as a base writer hands them over; the first write waits for the gate.
struct GatedWrites {
    // Starts with no permits, so the first write stops until a test calls release.
    QSemaphore gate;
    // Guards written and first, which the writing thread and the test both reach.
    std::mutex mutex;
    QByteArray written;
    bool first = true;
    int error = 0; // told for the first write
    // Atomic because the writer may call back from its own thread.
    std::atomic<int> writtenCalls{0};
    std::atomic<int> failedWith{0};
    // Declared last: the writer's functions use the members above, so they must be made before it
    // and destroyed after it.
    JournalBaseWriter writer{[this](QByteArrayView bytes) {
                                 std::unique_lock lock(mutex);
                                 // True for the first write only. The lock is let go while waiting
                                 // at the gate, since a test calls bytes() before it opens the
                                 // gate and would otherwise block for good. An error returned here
                                 // leaves the bytes out of written.
                                 if (std::exchange(first, false)) {
                                     lock.unlock();
                                     gate.acquire();
                                     lock.lock();
                                     if (error)
                                         return error;
                                 }
                                 written.append(bytes);
                                 return 0;
                             },
                             [this] { ++writtenCalls; }, [this](int e) { failedWith = e; }};
    QByteArray bytes()
    {
        std::lock_guard lock(mutex);
        return written;
    }
};

IndexContent largeContent()
{
    IndexDocument document;
    // As the division rounds down, the 100 extra rows put the content above the limit for writing
    // at once, so the base goes to the other thread.
    fillBirths(
        document,
        int(JournalBaseWriter::kCellsWrittenAtOnce / Catalogue::rowCount(IndexKind::Births)) + 100);
    return {document.kind(), document.columnTags(), document.cells(), {}};
}

// A finished record that sets row 0, column 5 to name. The bytes are copied out before the record
// writer goes away.
QByteArray nameRecord(const QByteArray &name)
{
    JournalRecordWriter record;
    record.begin(JournalFormat::RecordType::Cell);
    record.putU32(0);
    record.putU32(5);
    record.putI32(5); // the given name's tag
    record.putText(name);
    return record.finish().toByteArray();
}

} // namespace

void TstJournal::changesWaitForTheBaseWrittenOffThread()
{
    GatedWrites writes;
    const IndexContent content = largeContent();
    // The records built by nameRecord give tag 5 for column 5, which must agree with the content
    // they follow.
    QCOMPARE(content.tags[5], 5);
    // 0 only means that the writing has begun; the base is still waiting at the gate.
    QCOMPARE(writes.writer.start(kIndexPath.toUtf8(), JournalFingerprint::absent(), content), 0);
    QVERIFY(writes.writer.isWriting());
    QCOMPARE(writes.writer.append(nameRecord("Jan")), 0);
    QCOMPARE(writes.writer.append(nameRecord("Józef")), 0);
    // Both changes were accepted, yet nothing is written ahead of the base.
    QVERIFY(writes.bytes().isEmpty());

    writes.gate.release();
    // Waits for the base and the changes held behind it, so what follows doesn't depend on timing.
    writes.writer.finish();
    QVERIFY(!writes.writer.isWriting());
    QCOMPARE(writes.writtenCalls.load(), 1);
    // Once the base is written, a change goes at once.
    QCOMPARE(writes.writer.append(nameRecord("Piotr")), 0);
    const JournalReplay replay = replayJournal(writes.bytes());
    QCOMPARE(replay.end, JournalEnd::Complete);
    QCOMPARE(replay.changes, 3);
    QCOMPARE(replay.content.cells.rowCount(), content.cells.rowCount());
    // All three changes set the same cell, so finding the last one shows that they were written in
    // the order given.
    QCOMPARE(replay.content.cells.cell(0, 5), "Piotr");
    QCOMPARE(replay.content.cells.cell(1, 5), content.cells.cell(1, 5));
}

void TstJournal::failedBaseKeepsTheChangesBack()
{
    GatedWrites writes;
    // Set before the start, since the writing thread reads it.
    writes.error = ENOSPC;
    QCOMPARE(writes.writer.start(kIndexPath.toUtf8(), JournalFingerprint::absent(), largeContent()),
             0);
    // Accepted as usual, because the failure isn't known until the gate opens.
    QCOMPARE(writes.writer.append(nameRecord("Jan")), 0);
    writes.gate.release();
    writes.writer.finish();
    QCOMPARE(writes.failedWith.load(), ENOSPC);
    QCOMPARE(writes.writtenCalls.load(), 0);
    // Nothing may follow a base not written.
    QCOMPARE(writes.writer.append(nameRecord("Józef")), 0);
    QVERIFY(writes.bytes().isEmpty());
}

void TstJournal::syncFollowsWrites()
{
    QTemporaryDir folder;
    JournaledDocument journaled(folder.path());
    fillBirths(journaled.document, 3);
    journaled.journal.start(kIndexPath, journaled.document, JournalFingerprint::absent());
    // The sync comes in its own time, so the count is waited for. Waiting here also keeps the
    // base's sync from being shared with the changes that follow.
    QTRY_COMPARE(journaled.journal.syncCount(), 1u); // the base
    // Changes made together share a sync, which comes without being asked for.
    for (int i = 0; i < 20; ++i)
        journaled.document.setCell(0, 5, QByteArray::number(i));
    QTRY_COMPARE(journaled.journal.syncCount(), 2u);
    // Made only after the second sync has been seen, so it needs one of its own.
    journaled.document.setCell(0, 5, "Jan");
    QTRY_COMPARE(journaled.journal.syncCount(), 3u);
}

void TstJournal::closeRemovesDiscardKeeps()
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    {
        JournaledDocument journaled(folder.path());
        fillBirths(journaled.document, 3);
        journaled.journal.start(kIndexPath, journaled.document, JournalFingerprint::absent());
        journaled.document.setCell(0, 4, "Kowalski");
        QCOMPARE(dir.entryList(QDir::Files).size(), 2); // the journal and its lock
        // Closing removes the journal although it has a change in it.
        journaled.journal.close();
        QVERIFY(dir.isEmpty());
        QVERIFY(!journaled.journal.isRecording());

        // A journal with nothing beyond its start goes when discarded.
        journaled.journal.start(kIndexPath, journaled.document, JournalFingerprint::absent());
        journaled.journal.discard();
        QVERIFY(dir.isEmpty());

        // The base now has "Kowalski" in it, so "Nowak" is the one change this journal holds.
        journaled.journal.start(kIndexPath, journaled.document, JournalFingerprint::absent());
        journaled.document.setCell(0, 4, "Nowak");
        journaled.journal.discard();
    }
    // Listed after journaled is destroyed, when the lock must be gone as well.
    const QStringList left = dir.entryList(QDir::Files);
    QCOMPARE(left.size(), 1);
    QVERIFY(left[0].endsWith(".discarded"));
    QCOMPARE(replayJournalFile(dir.filePath(left[0])).changes, 1);
}

void TstJournal::discardTellsTheFileByItsStamp_data()
{
    // The file's bytes when the journal is discarded.
    QTest::addColumn<QByteArray>("now"); // "-": no file
    QTest::addColumn<bool>("kept");
    const QByteArray opened = "b_lp;b_rok\r\n1;1850\r\n";
    // The test looks for this row by its name and leaves the file alone, so the name can't be
    // changed here only.
    QTest::newRow("as opened") << opened << false;
    // The same bytes are written with another time, so the stamp differs and only the contents can
    // show that nothing changed.
    QTest::newRow("touched, the same bytes") << opened << false;
    // One digit differs and the length is the same, so the size alone wouldn't tell.
    QTest::newRow("same size, other bytes") << QByteArray("b_lp;b_rok\r\n2;1850\r\n") << true;
    QTest::newRow("grown") << opened + "2;1851\r\n" << true;
    QTest::newRow("removed") << QByteArray("-") << true;
}

// The stamp of the file as opened stands in for reading it again, but never hides a change.
void TstJournal::discardTellsTheFileByItsStamp()
{
    QFETCH(QByteArray, now);
    QFETCH(bool, kept);
    QTemporaryDir folder;
    const QString index = folder.filePath("parafia.b.csv");
    const QByteArray opened = "b_lp;b_rok\r\n1;1850\r\n";
    QVERIFY(writeWholeFile(index, opened));
    // A folder of its own keeps the index file out of the journals' listing.
    const QString journals = folder.filePath("dzienniki");
    JournaledDocument journaled(journals);
    fillBirths(journaled.document, 2);
    // No change is recorded after this, so whether the journal is kept depends on the index file
    // alone.
    journaled.journal.start(index, journaled.document, JournalFingerprint::ofBytes(opened),
                            IndexFileStamp::ofFile(index));

    if (now == "-") {
        QVERIFY(QFile::remove(index));
    } else if (QTest::currentDataTag() != QByteArray("as opened")) {
        QVERIFY(writeWholeFile(index, now));
        QFile file(index);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The time is moved ahead by 5 seconds, because a file rewritten at once could otherwise
        // get the same time as when it was opened.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                 QFileDevice::FileModificationTime));
    }
    // discard answers true when nothing was kept.
    QCOMPARE(journaled.journal.discard(), !kept);
    QCOMPARE(QDir(journals).entryList({"*.discarded"}).size(), kept ? 1 : 0);
}

void TstJournal::fullDiskIsToldOnceAndRetriedAtSave()
{
    QTemporaryDir folder;
    JournaledDocument journaled(folder.path());
    IndexDocument &document = journaled.document;
    Journal &journal = journaled.journal;
    QSignalSpy told(&journal, &Journal::failed);
    fillBirths(document, 3);
    journal.start(kIndexPath, document, JournalFingerprint::absent());
    const QString path = journal.filePath();
    {
        // A limit on file size plays the full disk: there is room for 100 bytes more, until the
        // scope ends. The fifty texts alone need over 600 bytes, so the journal must run out on
        // the way.
        FileSizeLimit full(rlim_t(QFileInfo(path).size() + 100));
        for (int i = 0; i < 50; ++i)
            document.setCell(i % 3, 5, "Imię numer " + QByteArray::number(i));
        // The index goes on changing; the journal stops and says so once, in Polish.
        QCOMPARE(document.cell(49 % 3, 5), "Imię numer 49");
        QVERIFY(!journal.isRecording());
        // The signal may come through the event loop, so it is waited for.
        QTRY_COMPARE(told.count(), 1);
        const QString reason = told[0][0].toString();
        QVERIFY2(reason.contains("zabrakło miejsca"), qPrintable(reason));
        QVERIFY2(reason.contains(QDir::toNativeSeparators(kIndexPath)), qPrintable(reason));
        // What was written before the disk filled up is still there to recover.
        const JournalReplay before = replayJournalFile(path);
        QVERIFY(before.changes > 0);
        QVERIFY(before.changes < 50);

        // A save while the disk is still full: tried again, nothing said again.
        FileSizeLimit stillFull(100);
        journal.restart(document, JournalFingerprint::ofBytes(savedBytes(document)));
        document.setCell(0, 5, "Jan");
        // Lets waiting events run, so that a second signal would be counted by now.
        QTest::qWait(0);
        QCOMPARE(told.count(), 1);
        QVERIFY(!journal.isRecording());
    }
    // The next save with room on the disk begins the journal again.
    journal.restart(document, JournalFingerprint::ofBytes(savedBytes(document)));
    QVERIFY(journal.isRecording());
    document.setCell(1, 5, "Anna");
    const JournalReplay replay = replayJournalFile(path);
    // The changes made while nothing was recorded are in the new base, and only "Anna" follows it.
    QCOMPARE(replay.changes, 1);
    QCOMPARE(savedBytes(replay.content), savedBytes(document));

    // A new failure after that is told again.
    FileSizeLimit full(rlim_t(QFileInfo(path).size() + 10));
    document.setCell(2, 5, "Zofia Maria");
    QTRY_COMPARE(told.count(), 2);
}

void TstJournal::unwritableFolderIsTold()
{
    QTemporaryDir folder;
    const QString file = folder.filePath("plik");
    QFile(file).open(QIODevice::WriteOnly);
    const QString journals = file + "/dzienniki"; // under a file: no folder can be made
    JournaledDocument journaled(journals);
    QSignalSpy told(&journaled.journal, &Journal::failed);
    fillBirths(journaled.document, 3);
    journaled.journal.start(kIndexPath, journaled.document, JournalFingerprint::absent());
    journaled.document.setCell(0, 4, "Kowalski");
    // A second failed attempt, after which there must still be only one signal.
    journaled.journal.restart(journaled.document, JournalFingerprint::absent());
    QVERIFY(!journaled.journal.isRecording());
    QTRY_COMPARE(told.count(), 1);
    QVERIFY2(told[0][0].toString().contains(QDir::toNativeSeparators(journals)),
             qPrintable(told[0][0].toString()));
}

void TstJournal::summaryCountsInPolish_data()
{
    // Polish has three forms: one for 1, one for numbers ending in 2 to 4, and one for the rest.
    // Those ending in 12 to 14 belong to the rest, so 22 and 1024 take "zmiany" but 13 and 112
    // take "zmian".
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "0 zmian";
    QTest::newRow("1") << qint64(1) << "1 zmianę";
    QTest::newRow("3") << qint64(3) << "3 zmiany";
    QTest::newRow("5") << qint64(5) << "5 zmian";
    QTest::newRow("13") << qint64(13) << "13 zmian";
    QTest::newRow("22") << qint64(22) << "22 zmiany";
    QTest::newRow("112") << qint64(112) << "112 zmian";
    QTest::newRow("1024") << qint64(1024) << "1024 zmiany";
}

void TstJournal::summaryCountsInPolish()
{
    QFETCH(qint64, count);
    QFETCH(QString, text);
    QCOMPARE(changesText(count), text);
}

QTEST_GUILESS_MAIN(TstJournal)
#include "tst_journal.moc"

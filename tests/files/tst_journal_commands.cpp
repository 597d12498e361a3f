// Commands in the journal: the changes of one command (a replace of many cells, a paste, an
// undo) come back all or none, a cell being typed is kept at every turn of the event loop,
// marks out of place are damage, and journals of the first version still replay.
#include "JournalFixture.h"

#include "model/UndoHistory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using Command = std::function<void(IndexDocument &, UndoHistory &)>;
Q_DECLARE_METATYPE(Command)

using JournalFormat::RecordType;

namespace {

const QString kIndexPath = QStringLiteral("/parafia/urodzenia.b.csv");

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "Zamień wszystkie": the given name of every row, one cell at a time.
void replaceEveryName(IndexDocument &document, UndoHistory &history)
{
    const UndoHistory::Step step(history);
    for (int row = 0; row < document.rowCount(); ++row)
        document.setCell(row, 5, "Józef " + QByteArray::number(row));
}

// A paste past the end: rows appended, then filled as a block, then a cell typed.
void pasteBelow(IndexDocument &document, UndoHistory &history)
{
    const UndoHistory::Step step(history);
    const int at = document.rowCount();
    document.insertRows(at, 2);
    CellTable block(2);
    block.insertRows(0, 2);
    block.setCell(0, 0, "Nowak");
    block.setCell(1, 1, "Anna");
    document.setBlock(at, 4, block);
    document.setCell(at, 0, QByteArray::number(at + 1));
}

QByteArray record(RecordType type, const std::function<void(JournalRecordWriter &)> &payload = {})
{
    JournalRecordWriter writer;
    writer.begin(type);
    if (payload)
        payload(writer);
    return writer.finish().toByteArray();
}

// The given name of the first row set to `text`, in a record of the births index's columns.
QByteArray nameRecord(const QByteArray &text, uint32_t row = 0)
{
    return record(RecordType::Cell, [&](JournalRecordWriter &w) {
        w.putU32(row);
        w.putU32(5);
        w.putI32(5); // the given name's tag
        w.putText(text);
    });
}

// A journal of a births index of three rows, nothing changed yet.
QByteArray baseJournal(const QString &folder)
{
    JournaledDocument journaled(folder);
    fillBirths(journaled.document, 3);
    journaled.journal.start(kIndexPath, journaled.document, JournalFingerprint::absent());
    return fileBytes(journaled.journal.filePath());
}

// The journal `bytes` ended by a command that began at `sizeBefore`. A kill at any byte of the
// command (every `step`th one) gives the index before it, never a part of it; the whole
// journal gives the index after it.
void verifyWholeOrLeftOut(const QByteArray &bytes, qsizetype sizeBefore,
                          const QByteArray &savedBefore, const QByteArray &savedAfter,
                          qsizetype step = 1)
{
    for (qsizetype size = sizeBefore; size < bytes.size(); size += step) {
        const JournalReplay replay = replayJournal(QByteArrayView(bytes).first(size));
        QVERIFY2(savedBytes(replay.content) == savedBefore, qPrintable(QString::number(size)));
    }
    const JournalReplay replay = replayJournal(bytes);
    QCOMPARE(replay.end, JournalEnd::Complete);
    QCOMPARE(savedBytes(replay.content), savedAfter);
}

} // namespace

class TstJournalCommands : public QObject {
    Q_OBJECT
private slots:
    void commandIsWholeOrLeftOut_data();
    void commandIsWholeOrLeftOut();
    void largeCommandIsWholeOrLeftOut();
    void cellBeingTypedIsKeptAtEveryTurnOfTheEventLoop();
    void marksOutOfPlace_data();
    void marksOutOfPlace();
    void firstVersionJournalsReplay();
    void storedOldJournalsReplay_data();
    void storedOldJournalsReplay();
    void unknownRecords_data();
    void unknownRecords();
    void seedJournalsAreCurrent();
};

void TstJournalCommands::commandIsWholeOrLeftOut_data()
{
    QTest::addColumn<Command>("before"); // made whole before the command
    QTest::addColumn<Command>("command");
    const Command nothing = [](IndexDocument &, UndoHistory &) {};
    QTest::newRow("replace all") << nothing << Command(replaceEveryName);
    QTest::newRow("paste with rows appended") << nothing << Command(pasteBelow);
    QTest::newRow("undo of a replace all")
        << Command(replaceEveryName)
        << Command([](IndexDocument &, UndoHistory &history) { QVERIFY(history.undo()); });
    QTest::newRow("redo of a paste") << Command([](IndexDocument &d, UndoHistory &history) {
        pasteBelow(d, history);
        QVERIFY(history.undo());
    }) << Command([](IndexDocument &, UndoHistory &history) { QVERIFY(history.redo()); });
}

void TstJournalCommands::commandIsWholeOrLeftOut()
{
    QFETCH(Command, before);
    QFETCH(Command, command);
    QTemporaryDir folder;
    JournaledDocument journaled(folder.path());
    IndexDocument &document = journaled.document;
    UndoHistory history(document);
    fillBirths(document, 6);
    journaled.journal.start(kIndexPath, document, JournalFingerprint::absent());
    before(document, history);
    const QByteArray savedBefore = savedBytes(document);
    const qsizetype sizeBefore = fileBytes(journaled.journal.filePath()).size();
    command(document, history);
    const QByteArray bytes = fileBytes(journaled.journal.filePath());
    QVERIFY(savedBytes(document) != savedBefore);

    verifyWholeOrLeftOut(bytes, sizeBefore, savedBefore, savedBytes(document));
}

// A command's records wait for its end and go with it, unless there are too many to hold:
// those are written as they come, and the command is still whole or left out.
void TstJournalCommands::largeCommandIsWholeOrLeftOut()
{
    QTemporaryDir folder;
    JournaledDocument journaled(folder.path());
    IndexDocument &document = journaled.document;
    UndoHistory history(document);
    fillBirths(document, 3000);
    journaled.journal.start(kIndexPath, document, JournalFingerprint::absent());
    journaled.journal.finishBase();
    const QByteArray savedBefore = savedBytes(document);
    const qsizetype sizeBefore = fileBytes(journaled.journal.filePath()).size();
    replaceEveryName(document, history);
    const QByteArray bytes = fileBytes(journaled.journal.filePath());
    QVERIFY(bytes.size() - sizeBefore > 100 * 1024);
    verifyWholeOrLeftOut(bytes, sizeBefore, savedBefore, savedBytes(document), 997);
}

void TstJournalCommands::cellBeingTypedIsKeptAtEveryTurnOfTheEventLoop()
{
    QTemporaryDir folder;
    JournaledDocument journaled(folder.path());
    IndexDocument &document = journaled.document;
    fillBirths(document, 3);
    journaled.journal.start(kIndexPath, document, JournalFingerprint::absent());
    const auto replayedName = [&] {
        return replayJournalFile(journaled.journal.filePath())
            .content.cells.cell(0, 5)
            .toByteArray();
    };
    // The cell editor keeps one command open from the first key to the last.
    IndexDocument::Command editing(document);
    for (const QByteArray typed : {"K", "Ko", "Kow"}) {
        document.setCell(0, 5, typed);
        QCoreApplication::sendPostedEvents(); // what the user sees once the key is handled
        QCOMPARE(replayedName(), typed);
    }
}

void TstJournalCommands::marksOutOfPlace_data()
{
    const QByteArray begun = record(RecordType::CommandBegun);
    const QByteArray ended = record(RecordType::CommandEnded);
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<JournalEnd>("end");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QByteArray>("name"); // of the first row, as replayed
    QTest::newRow("a whole command") << begun + nameRecord("Jan") + nameRecord("Janina") + ended
                                     << JournalEnd::Complete << 2 << QByteArray("Janina");
    QTest::newRow("a command without its end") << nameRecord("Jan") + begun + nameRecord("Janina")
                                               << JournalEnd::TornTail << 1 << QByteArray("Jan");
    QTest::newRow("an end outside a command") << nameRecord("Jan") + ended + nameRecord("Janina")
                                              << JournalEnd::Damaged << 1 << QByteArray("Jan");
    QTest::newRow("a begin inside a command")
        << begun + nameRecord("Jan") + begun + nameRecord("Janina") + ended + ended
        << JournalEnd::Damaged << 0 << QByteArray("Jan Maria");
    QTest::newRow("a change that does not fit, after one that does")
        << begun + nameRecord("Jan") + nameRecord("Janina", 7) + ended << JournalEnd::Damaged << 0
        << QByteArray("Jan Maria");
}

void TstJournalCommands::marksOutOfPlace()
{
    QFETCH(QByteArray, records);
    QFETCH(JournalEnd, end);
    QFETCH(int, changes);
    QFETCH(QByteArray, name);
    QTemporaryDir folder;
    const JournalReplay replay = replayJournal(baseJournal(folder.path()) + records);
    QVERIFY(replay.readable);
    QCOMPARE(replay.end, end);
    QCOMPARE(replay.changes, changes);
    QCOMPARE(replay.content.cells.cell(0, 5), name);
}

void TstJournalCommands::firstVersionJournalsReplay()
{
    // The first version had no commands and another mark; its records are the same.
    QTemporaryDir folder;
    QByteArray bytes = baseJournal(folder.path()) + nameRecord("Jan") + nameRecord("Józef", 2);
    QVERIFY(bytes.startsWith(JournalFormat::kMagic));
    bytes.replace(0, JournalFormat::kMagicSize, JournalFormat::kFirstMagic);
    const JournalReplay replay = replayJournal(bytes);
    QCOMPARE(replay.end, JournalEnd::Complete);
    QCOMPARE(replay.changes, 2);
    QCOMPARE(replay.content.cells.cell(0, 5), "Jan");
    QCOMPARE(replay.content.cells.cell(2, 5), "Józef");
}

void TstJournalCommands::storedOldJournalsReplay_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("first version") << "first-version.wpj";
    QTest::newRow("second version") << "second-version.wpj";
}

// Journals of earlier versions as they lie on disk: a surname typed, then its column moved
// to the front.
void TstJournalCommands::storedOldJournalsReplay()
{
    QFETCH(QString, file);
    QFile stored(QStringLiteral(WPISOWNIK_SOURCE_DIR "/fuzz/corpus-journal/") + file);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    const QByteArray bytes = stored.readAll();
    QVERIFY(!bytes.startsWith(JournalFormat::kMagic));
    const JournalReplay replay = replayJournal(bytes);
    QVERIFY(replay.readable);
    QCOMPARE(replay.end, JournalEnd::Complete);
    QCOMPARE(replay.changes, 2);
    QCOMPARE(replay.indexPath, kIndexPath);
    QCOMPARE(replay.content.cells.rowCount(), 3);
    QCOMPARE(replay.content.cells.cell(1, 0), "Kowalski");
    QCOMPARE(replay.content.tags[0], 8);
}

void TstJournalCommands::unknownRecords_data()
{
    QTest::addColumn<QByteArray>("magic");
    QTest::addColumn<int>("type");
    QTest::addColumn<JournalEnd>("end");
    QTest::addColumn<int>("changes");
    QTest::newRow("passed over") << QByteArray(JournalFormat::kMagic) << 0x90
                                 << JournalEnd::Complete << 2;
    QTest::newRow("not to be passed over")
        << QByteArray(JournalFormat::kMagic) << 0x10 << JournalEnd::Damaged << 1;
    QTest::newRow("before the third version")
        << QByteArray(JournalFormat::kSecondMagic) << 0x90 << JournalEnd::Damaged << 1;
}

// A record of a type this reader does not know, between two changes.
void TstJournalCommands::unknownRecords()
{
    QFETCH(QByteArray, magic);
    QFETCH(int, type);
    QFETCH(JournalEnd, end);
    QFETCH(int, changes);
    QTemporaryDir folder;
    QByteArray bytes = baseJournal(folder.path()) + nameRecord("Jan") +
                       record(RecordType(type), [](JournalRecordWriter &w) { w.putU32(7); }) +
                       nameRecord("Józef", 2);
    bytes.replace(0, JournalFormat::kMagicSize, magic);
    const JournalReplay replay = replayJournal(bytes);
    QVERIFY(replay.readable);
    QCOMPARE(replay.end, end);
    QCOMPARE(replay.changes, changes);
    QCOMPARE(replay.content.cells.cell(0, 5), "Jan");
    QCOMPARE(replay.content.cells.cell(2, 5), changes == 2 ? "Józef" : "Jan Maria");
}

// The fuzz target's seeds are journals this code writes: made again here, and written anew
// when WPISOWNIK_WRITE_SEEDS is set.
void TstJournalCommands::seedJournalsAreCurrent()
{
    QTemporaryDir folder;
    std::map<QString, QByteArray> seeds;
    {
        JournaledDocument journaled(folder.path());
        IndexDocument &document = journaled.document;
        UndoHistory history(document);
        fillBirths(document, 3);
        journaled.journal.start(kIndexPath, document, JournalFingerprint::absent());
        document.setCell(1, 4, "Kowalski");
        document.moveColumn(4, 0);
        seeds["typed.wpj"] = fileBytes(journaled.journal.filePath());
        // What a later version may add: a record this one passes over.
        seeds["passed-over.wpj"] =
            seeds["typed.wpj"] +
            record(RecordType(0x90), [](JournalRecordWriter &w) { w.putU32(7); }) +
            nameRecord("Jan");
        replaceEveryName(document, history);
        pasteBelow(document, history);
        history.undo();
        seeds["commands.wpj"] = fileBytes(journaled.journal.filePath());
        QByteArray torn = seeds["commands.wpj"];
        torn.chop(JournalFormat::kMarkSize + 5);
        seeds["torn-command.wpj"] = torn;
        for (const auto &[name, magic] :
             {std::pair("first-version.wpj", JournalFormat::kFirstMagic),
              std::pair("second-version.wpj", JournalFormat::kSecondMagic)}) {
            QByteArray old = seeds["typed.wpj"];
            old.replace(0, JournalFormat::kMagicSize, magic);
            seeds[name] = old;
        }
    }
    const QDir corpus(QStringLiteral(WPISOWNIK_SOURCE_DIR "/fuzz/corpus-journal"));
    const bool write = qEnvironmentVariableIsSet("WPISOWNIK_WRITE_SEEDS");
    for (const auto &[name, bytes] : seeds) {
        QFile file(corpus.filePath(name));
        if (write) {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            continue;
        }
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QVERIFY2(file.readAll() == bytes, qPrintable(name));
    }
}

QTEST_GUILESS_MAIN(TstJournalCommands)
#include "tst_journal_commands.moc"

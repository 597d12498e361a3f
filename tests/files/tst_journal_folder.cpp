// The journal folder: which journals are offered for recovery (a running copy's never), the
// index file changed on disk since, discarded journals kept 30 days, and the names.
#include "JournalFixture.h"

#include "files/FolderSync.h"
#include "files/JournalFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>

namespace {

// The tests start this same binary again with this flag, a journal folder and an index path, and
// main then runs writeJournalAndWait. A second process is needed because a journal's lock has to
// be held by a copy that can really be killed.
constexpr char kWriteAndWait[] = "--write-journal-and-wait";

// The folder must exist already, since QFile makes none, and older content is cut off on opening.
// QVERIFY returns only from this helper: a failed open is recorded, yet the calling test runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A journal left behind by a copy that ended without closing it: `changes` typed cells
// after the index file as it was on disk (`onDisk`, null for a new index not yet saved).
void leaveJournal(const QString &folder, const QString &indexPath, const QByteArray *onDisk,
                  int changes)
{
    JournaledDocument journaled(folder);
    // The rows are filled in before the start, so they belong to the journal's base and are not
    // counted as changes.
    fillBirths(journaled.document, 2);
    journaled.journal.start(indexPath, journaled.document,
                            onDisk ? JournalFingerprint::ofBytes(*onDisk)
                                   : JournalFingerprint::absent());
    // Each cell set outside a command counts as one change, even though they all write the same
    // cell: with `changes` 2 the replay reports 2 and ends at "Nazwisko 1". With 0 the journal
    // holds its base alone. It is then left on disk because nothing calls discard().
    for (int i = 0; i < changes; ++i)
        journaled.document.setCell(0, 4, "Nazwisko " + QByteArray::number(i));
}

// The child copy: writes a journal of three changes, says so, and runs until killed.
int writeJournalAndWait(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // main has checked that there are four arguments: argv[2] is the journal folder and argv[3]
    // the index path.
    JournaledDocument journaled(QString::fromLocal8Bit(argv[2]));
    fillBirths(journaled.document, 2);
    journaled.journal.start(QString::fromLocal8Bit(argv[3]), journaled.document,
                            JournalFingerprint::absent());
    // The three changes the parent counts. Row 2 exists only once insertRows has added it below
    // rows 0 and 1, so the order matters.
    journaled.document.setCell(0, 4, "Kowalski");
    journaled.document.insertRows(2, 1);
    journaled.document.setCell(2, 0, "3");
    // Printed after the last change, so a parent that reads the line knows the journal is written.
    // The flush is needed because stdout into a pipe is buffered, and the parent would otherwise
    // wait in vain.
    std::printf("ready\n");
    std::fflush(stdout);
    // Nothing quits this loop. The process ends only by being killed, so no destructor gets to
    // close the journal or release its lock.
    return app.exec();
}

} // namespace

// The slots share no state: those that touch the disk each make a temporary folder of their own,
// so they can run alone or in any order.
class TstJournalFolder : public QObject {
    Q_OBJECT
private slots:
    void runningCopyKeepsItsJournal();
    void indexFileChangedSinceTheStart_data();
    void indexFileChangedSinceTheStart();
    void nothingToRecoverIsLeftOutAndRemoved();
    void discardedJournalsLast30Days();
    void unclosedJournalsOfOneIndex();
    void namesCarryThePath();
    void lockWithoutItsJournalIsRemoved();
    void journalEndingAsTheFileOnDiskIsRetired();
    void laterSaveRetiresOlderJournalsOfTheIndex();
    void journalThatCannotBeLockedIsUnusable();
    void folderOfAPathIsSynced();
};

void TstJournalFolder::runningCopyKeepsItsJournal()
{
    QTemporaryDir folder;
    const QString index = folder.filePath("parafia.b.csv");
    QProcess copy;
    copy.start(QCoreApplication::applicationFilePath(),
               {kWriteAndWait, folder.filePath("dzienniki"), index});
    QVERIFY(copy.waitForStarted());
    // Reading the child's output needs a running event loop, which QTRY_VERIFY turns while it
    // waits. The journal must not be looked for before this line has come.
    QTRY_VERIFY(copy.canReadLine());
    QCOMPARE(copy.readLine(), "ready\n");

    const QStringList journals = QDir(folder.filePath("dzienniki")).entryList({"*.journal"});
    QCOMPARE(journals.size(), 1);
    const QString journal = folder.filePath("dzienniki/" + journals[0]);
    // While the copy lives, its journal is neither offered, removed, discarded nor expired. The
    // check that the file exists comes last so that it covers all of these calls.
    QVERIFY(isJournalInUse(journal));
    QVERIFY(recoverableJournals(folder.filePath("dzienniki")).empty());
    QVERIFY(!removeJournal(journal));
    QVERIFY(!discardJournal(journal));
    removeExpiredJournals(folder.filePath("dzienniki"));
    QVERIFY(QFile::exists(journal));

    // The copy dies: what it had handed to the system is all there, and now offered.
    copy.kill();
    // kill() does not wait for the process to end, and the lock counts as held until it has.
    QVERIFY(copy.waitForFinished());
    QVERIFY(!isJournalInUse(journal));
    const std::vector<RecoverableJournal> found = recoverableJournals(folder.filePath("dzienniki"));
    QCOMPARE(found.size(), size_t(1));
    QCOMPARE(found[0].journalPath, journal);
    QCOMPARE(found[0].indexPath, index);
    QCOMPARE(found[0].changes, 3);
    QVERIFY(!found[0].discarded);
    QVERIFY(!found[0].indexFileChanged);
    const JournalReplay replay = replayJournalFile(journal);
    QCOMPARE(replay.changes, 3);
    QCOMPARE(replay.content.cells.cell(0, 4), "Kowalski");
    QCOMPARE(replay.content.cells.cell(2, 0), "3");

    QVERIFY(removeJournal(journal));
    // An empty folder shows that removing the journal left no lock file beside it either.
    QVERIFY(QDir(folder.filePath("dzienniki")).isEmpty());
}

// `existed` tells whether the file was there when the journal started, `now` what is there at
// recovery. The second row keeps the size at 20 bytes and changes one digit, so comparing sizes
// would not be enough.
void TstJournalFolder::indexFileChangedSinceTheStart_data()
{
    QTest::addColumn<bool>("existed");
    QTest::addColumn<QByteArray>("now"); // "-": no file
    QTest::addColumn<bool>("changed");
    const QByteArray opened = "b_lp;b_rok\r\n1;1850\r\n";
    QTest::newRow("as opened") << true << opened << false;
    QTest::newRow("same size, other bytes")
        << true << QByteArray("b_lp;b_rok\r\n2;1850\r\n") << true;
    QTest::newRow("grown") << true << opened + "2;1851\r\n" << true;
    QTest::newRow("removed") << true << QByteArray("-") << true;
    QTest::newRow("new index, still unsaved") << false << QByteArray("-") << false;
    QTest::newRow("new index, a file made since") << false << opened << true;
}

void TstJournalFolder::indexFileChangedSinceTheStart()
{
    QFETCH(bool, existed);
    QFETCH(QByteArray, now);
    QFETCH(bool, changed);
    QTemporaryDir folder;
    const QString index = folder.filePath("parafia.b.csv");
    const QByteArray opened = "b_lp;b_rok\r\n1;1850\r\n";
    if (existed)
        writeFile(index, opened);
    // Two changes keep the journal on offer in every row. Without any, the row "as opened" would
    // have nothing to recover and the list would be empty.
    leaveJournal(folder.filePath("dzienniki"), index, existed ? &opened : nullptr, 2);
    // The file is made anew even where its bytes stay the same, so "as opened" also shows that a
    // rewritten file with equal content does not count as changed.
    QFile::remove(index);
    if (now != "-")
        writeFile(index, now);

    const std::vector<RecoverableJournal> found = recoverableJournals(folder.filePath("dzienniki"));
    QCOMPARE(found.size(), size_t(1));
    QCOMPARE(found[0].changes, 2);
    QCOMPARE(found[0].indexFileChanged, changed);
}

void TstJournalFolder::nothingToRecoverIsLeftOutAndRemoved()
{
    QTemporaryDir folder;
    const QString journals = folder.filePath("dzienniki");
    const QString index = folder.filePath("parafia.b.csv");
    const QByteArray opened = "b_lp;b_rok\r\n1;1850\r\n";
    writeFile(index, opened);
    // No change, and the file still matches the fingerprint: such a journal could give back
    // nothing that is not on disk.
    leaveJournal(journals, index, &opened, 0);
    writeFile(journals + "/uszkodzony~1.journal", "WPJRNL01\x05\x00\x00\x00");
    QCOMPARE(QDir(journals).entryList(QDir::Files).size(), 2);
    // Listing only passes over the two files; it is removeExpiredJournals that deletes them.
    QVERIFY(recoverableJournals(journals).empty());
    removeExpiredJournals(journals);
    QVERIFY(QDir(journals).isEmpty());

    // No change, but the file is not what the journal started from: its start is kept.
    leaveJournal(journals, index, &opened, 0);
    writeFile(index, "b_lp;b_rok\r\n");
    // The removal runs before the listing, so the journal has to survive it. The file now lacks
    // its one row, which the journal's base may be the last to hold.
    removeExpiredJournals(journals);
    const std::vector<RecoverableJournal> found = recoverableJournals(journals);
    QCOMPARE(found.size(), size_t(1));
    QCOMPARE(found[0].changes, 0);
    QVERIFY(found[0].indexFileChanged);
}

void TstJournalFolder::discardedJournalsLast30Days()
{
    QTemporaryDir folder;
    const QString journals = folder.filePath("dzienniki");
    const QString index = folder.filePath("parafia.b.csv");
    {
        JournaledDocument journaled(journals);
        fillBirths(journaled.document, 2);
        journaled.journal.start(index, journaled.document, JournalFingerprint::absent());
        journaled.document.setCell(1, 4, "Nowak");
        journaled.journal.discard();
    }
    // One left by a copy that ended, discarded by the user later.
    leaveJournal(journals, index, nullptr, 2);
    // Discarding takes a journal out of the "*.journal" pattern, so the one discarded above is not
    // matched and the first name is the unclosed one.
    const QString unclosed = QDir(journals).entryList({"*.journal"}).value(0);
    // The time of discarding is passed in, so two ages can be tested without waiting: this journal
    // is discarded ten days after the other.
    const QDateTime laterOn = QDateTime::currentDateTime().addDays(10);
    QVERIFY(discardJournal(journals + "/" + unclosed, laterOn));

    std::vector<RecoverableJournal> found = recoverableJournals(journals);
    QCOMPARE(found.size(), size_t(2));
    for (const RecoverableJournal &journal : found) {
        QVERIFY(journal.discarded);
        QCOMPARE(journal.indexPath, index);
    }
    const QDateTime now = QDateTime::currentDateTime();
    // At day 29 the journals are 29 and 19 days old and both stay. At day 31 they are 31 and 21,
    // so only the first goes; at day 41 the second is 31 days old and goes too.
    removeExpiredJournals(journals, now.addDays(29));
    QCOMPARE(recoverableJournals(journals).size(), size_t(2));
    removeExpiredJournals(journals, now.addDays(31));
    found = recoverableJournals(journals);
    QCOMPARE(found.size(), size_t(1));
    QCOMPARE(found[0].changes, 2);
    // secsTo gives whole seconds, so a stored time that lost a fraction of a second still passes.
    QVERIFY(found[0].discardedAt.secsTo(laterOn) < 1);
    removeExpiredJournals(journals, now.addDays(41));
    QVERIFY(QDir(journals).isEmpty());
}

void TstJournalFolder::unclosedJournalsOfOneIndex()
{
    QTemporaryDir folder;
    const QString journals = folder.filePath("dzienniki");
    const QString index = folder.filePath("parafia.b.csv");
    leaveJournal(journals, index, nullptr, 3);
    // Taken while the folder holds a single journal, as value(0) would not say which one it is
    // later.
    const QString discarded = QDir(journals).entryList({"*.journal"}).value(0);
    QVERIFY(discardJournal(journals + "/" + discarded));
    leaveJournal(journals, folder.filePath("inna.b.csv"), nullptr, 2);
    leaveJournal(journals, index, nullptr, 1);
    writeFile(journals + "/uszkodzony~1.journal", "WPJRNL03\x05");
    // A head whose path length runs past the file.
    writeFile(journals + "/uszkodzony~2.journal",
              QByteArray("WPJRNL03") + QByteArray(8, '\0') + "\x01\xf0\xff\xff\xffx");
    // The discarded journal, the other index's and the newest one. The two broken files are passed
    // over without spoiling the list.
    QCOMPARE(recoverableJournals(journals).size(), size_t(3));

    // The same file named another way.
    const std::vector<RecoverableJournal> found =
        recoverableJournals(journals, folder.path() + "/./parafia.b.csv");
    // Asking for one index leaves out its discarded journal as well as the other index's. The
    // change counts 3, 2 and 1 tell the journals apart, so the 1 below proves which was found. The
    // index file itself is never written here, so the match cannot depend on its existing.
    QCOMPARE(found.size(), size_t(1));
    QCOMPARE(found[0].indexPath, index);
    QCOMPARE(found[0].changes, 1);
    QVERIFY(!found[0].discarded);
    QVERIFY(recoverableJournals(journals, folder.filePath("brak.b.csv")).empty());
}

void TstJournalFolder::namesCarryThePath()
{
    const QString path = QStringLiteral("/home/jan/Księgi: 1850/parafia*.b.csv");
    const QString name = newJournalFileName(path);
    QVERIFY2(!name.contains('/') && !name.contains(':') && !name.contains('*'), qPrintable(name));
    // The part before the first '~' is the percent-encoded path, so the index can be told from the
    // name alone.
    QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(name.section('~', 0, 0).toUtf8())),
             path);
    // The same path gives a new name each time, so a second journal of an index does not overwrite
    // the first.
    QVERIFY(newJournalFileName(path) != name);

    // The path is 347 characters long before any encoding, more than the 255 bytes a file name may
    // commonly have, so it has to be shortened.
    const QString deep =
        "/home/jan/" + QString("bardzo długa nazwa folderu/").repeated(12) + "parafia.b.csv";
    const QString shortened = newJournalFileName(deep);
    // The limit counts bytes, not characters, hence the UTF-8 size: at most 214 bytes pass.
    QVERIFY2(shortened.toUtf8().size() + 40 < 255, qPrintable(shortened)); // room to discard
    QVERIFY(shortened.contains("parafia.b.csv"));
}

void TstJournalFolder::lockWithoutItsJournalIsRemoved()
{
    QTemporaryDir folder;
    const QString journals = folder.filePath("dzienniki");
    QProcess copy;
    copy.start(QCoreApplication::applicationFilePath(),
               {kWriteAndWait, journals, folder.filePath("parafia.b.csv")});
    QVERIFY(copy.waitForStarted());
    QTRY_VERIFY(copy.canReadLine());
    const QStringList names = QDir(journals).entryList({"*.journal"});
    QCOMPARE(names.size(), 1);
    const QString lock = journals + "/" + names[0] + ".lock";
    QVERIFY(QFile::exists(lock));
    // Only the journal goes, so what follows depends on the lock file and on whether its owner is
    // alive.
    QVERIFY(QFile::remove(journals + "/" + names[0]));

    // A running copy's lock stays, even without its journal; once the copy is gone, it goes.
    removeExpiredJournals(journals);
    QVERIFY(QFile::exists(lock));
    copy.kill();
    QVERIFY(copy.waitForFinished());
    removeExpiredJournals(journals);
    QVERIFY2(QDir(journals).isEmpty(), qPrintable(QDir(journals).entryList().join(' ')));
}

void TstJournalFolder::journalEndingAsTheFileOnDiskIsRetired()
{
    QTemporaryDir folder;
    const QString journals = folder.filePath("dzienniki");
    const QString saved = folder.filePath("zapisany.b.csv");
    const QString unsaved = folder.filePath("niezapisany.b.csv");
    for (const QString &index : {saved, unsaved}) {
        // The program stops after a save replaced the file, before the journal began again;
        // or before the last change was saved.
        JournaledDocument journaled(journals);
        fillBirths(journaled.document, 2);
        // The file and the journal's fingerprint start from the same bytes, as after opening a
        // saved index.
        writeFile(index, savedBytes(journaled.document));
        journaled.journal.start(index, journaled.document,
                                JournalFingerprint::ofBytes(savedBytes(journaled.document)));
        journaled.document.setCell(0, 4, "Kowalski");
        journaled.document.insertRows(2, 1);
        journaled.document.setCell(2, 0, "3");
        // The file is saved behind the journal's back, so it no longer matches the fingerprint the
        // journal started from. Only replaying the journal to its end shows that nothing would be
        // lost.
        writeFile(index, savedBytes(journaled.document));
        // One change more than the file holds, so this journal has to be kept.
        if (index == unsaved)
            journaled.document.setCell(1, 4, "Zieliński");
    }
    removeExpiredJournals(journals);
    const std::vector<RecoverableJournal> found = recoverableJournals(journals);
    QCOMPARE(found.size(), size_t(1));
    QCOMPARE(found[0].indexPath, unsaved);
    QCOMPARE(QDir(journals).entryList(QDir::Files).size(), 1);
}

void TstJournalFolder::laterSaveRetiresOlderJournalsOfTheIndex()
{
    QTemporaryDir folder;
    const QString journals = folder.filePath("dzienniki");
    const QString index = folder.filePath("parafia.b.csv");
    const QString other = folder.filePath("inna.b.csv");
    leaveJournal(journals, index, nullptr, 2);
    leaveJournal(journals, other, nullptr, 2);
    {
        JournaledDocument discarded(journals);
        fillBirths(discarded.document, 2);
        discarded.journal.start(index, discarded.document, JournalFingerprint::absent());
        discarded.document.setCell(0, 4, "Nowak");
        discarded.journal.discard();
    }
    // Without the pauses, the older journals and the open one could carry the same time, and which
    // came first could not be told.
    QTest::qWait(20); // file times a step apart
    JournaledDocument open(journals);
    fillBirths(open.document, 2);
    open.journal.start(index, open.document, JournalFingerprint::absent());
    QTest::qWait(20);
    leaveJournal(journals, index, nullptr, 1); // left after the open one began

    // The start of the open journal is the dividing line: unclosed journals of this index from
    // before it are superseded by the save, later ones are not.
    retireSupersededJournals(journals, index, open.journal.startedAt());
    // The older unclosed one of this index goes; the open one, the newer one, the one of
    // another index and the one closed unsaved stay.
    QCOMPARE(QDir(journals).entryList({"*.journal"}).size(), 3);
    QVERIFY(QFile::exists(open.journal.filePath()));
    // Discarded journals are entered as negative counts, so one list shows both kinds: -1 for the
    // discarded one, 1 for the newer. The retired one would show as 2, and the open one is in use
    // and not offered.
    std::vector<qint64> changes;
    for (const RecoverableJournal &found : recoverableJournals(journals))
        if (found.indexPath == index)
            changes.push_back(found.discarded ? -found.changes : found.changes);
    // Sorted so that the test does not depend on the order of the list.
    std::sort(changes.begin(), changes.end());
    // The extra parentheses keep the macro from taking the comma inside the braces as one between
    // its arguments.
    QCOMPARE(changes, (std::vector<qint64>{-1, 1}));
}

void TstJournalFolder::journalThatCannotBeLockedIsUnusable()
{
    // No lock can be made beside a journal whose name leaves no room for the lock's suffix,
    // as none can in a folder that cannot be written.
    QTemporaryDir folder;
    const QString journals = folder.filePath("dzienniki");
    leaveJournal(journals, folder.filePath("parafia.b.csv"), nullptr, 2);
    const QString left = QDir(journals).entryList({"*.journal"}).value(0);
    // 247 letters and the 8 characters of ".journal" make 255, the longest name common file
    // systems take. With ".lock" added it would be 260, so the lock cannot be made.
    const QString longName = QString(255 - 8, u'a') + ".journal";
    QVERIFY(QFile::rename(journals + "/" + left, journals + "/" + longName));
    QVERIFY(recoverableJournals(journals).empty());
    const QStringList reasons = unusableJournals(journals);
    QCOMPARE(reasons.size(), 1);
    QVERIFY2(reasons[0].contains(QDir::toNativeSeparators(journals)), qPrintable(reasons[0]));
    // A journal that cannot be locked cannot be shown to be out of use, so it must stay.
    removeExpiredJournals(journals);
    QVERIFY(QFile::exists(journals + "/" + longName));

    // Under its old name the same file is usable again: nothing but the name stood in the way.
    QVERIFY(QFile::rename(journals + "/" + longName, journals + "/" + left));
    QVERIFY(unusableJournals(journals).isEmpty());
}

void TstJournalFolder::folderOfAPathIsSynced()
{
    QTemporaryDir folder;
    QVERIFY(syncFolderOf(folder.filePath("dziennik.journal"))); // the name need not exist yet
    // The folder "brak" does not exist, so there is nothing to sync and the failure has to be
    // reported.
    QVERIFY(!syncFolderOf(folder.filePath("brak/dziennik.journal")));
}

int main(int argc, char **argv)
{
    // Checked before anything else, because the child makes its own QCoreApplication and a process
    // may have only one. This choice is why the test has a main of its own instead of Qt's macro.
    if (argc == 4 && std::strcmp(argv[1], kWriteAndWait) == 0)
        return writeJournalAndWait(argc, argv);
    // The tests need it for applicationFilePath() and for the event loop that serves the child
    // process.
    QCoreApplication app(argc, argv);
    TstJournalFolder test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journal_folder.moc"

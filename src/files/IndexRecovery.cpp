/*
 * Keeps the open index's recovery journal in step with its life and rebuilds an index from a
 * journal left behind. The lifecycle's events start, restart or close m_journal, and document
 * changes are passed on to it as they come. Recovery replays a journal's bytes, opens a starting
 * index through the lifecycle, which begins a new journal, then edits the document into the
 * replayed content, so that the new journal records the recovery too. The old journal is removed
 * last, once the new one is recording. m_startsFrom carries a fingerprint from openStartOf to
 * indexStarted while an index is being opened.
 */
#include "files/IndexRecovery.h"

#include "dialogs/Prompter.h"
#include "files/FileForm.h"
#include "files/IndexLifecycle.h"
#include "files/IndexLoad.h"
#include "files/JournalFolder.h"
#include "files/JournalReplay.h"
#include "model/IndexDocument.h"
#include "model/UserMessages.h"

#include <QDir>

#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("Odzyskiwanie");
const QString kChoiceCaption = QStringLiteral("Odzyskaj zmiany");

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString shownTime(const QDateTime &when)
{
    return when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString question(const RecoverableJournal &found)
{
    QString text = QStringLiteral("Program zakończył się, nie zamykając indeksu „%1”.\r"
                                  "Ostatnia zmiana: %2\rLiczba zmian: %3\r")
                       .arg(shownPath(found.indexPath), shownTime(found.lastChange))
                       .arg(found.changes);
    // The order of the tests matters: a missing file also counts as changed, so it is told by its
    // invalid time before the last branch, which would otherwise say that the file is still there
    // but older.
    if (found.indexFileIsNewer())
        text += QStringLiteral("Plik na dysku jest nowszy niż dziennik: zapisano go %1, po "
                               "ostatniej zmianie z dziennika.\r")
                    .arg(shownTime(found.indexFileTime));
    else if (found.indexFileChanged && !found.indexFileTime.isValid())
        text += QStringLiteral("Pliku nie ma już na dysku.\r");
    else if (found.indexFileChanged)
        text += QStringLiteral("Plik na dysku zmienił się od otwarcia indeksu, ale dziennik "
                               "jest nowszy.\r");
    return text + messageText(MessageId::RecoverAfterCrash);
}

// The column of `table` that carries each of the document's tags, or -1.
std::vector<int> columnsByTag(const IndexDocument &document, const std::vector<int> &tags)
{
    std::vector<int> columns;
    // The result is indexed by document column and holds positions in `tags`: document tags 3, 1,
    // 7 against `tags` 1, 3 give 1, 0, -1.
    for (const int tag : document.columnTags()) {
        const auto found = std::find(tags.begin(), tags.end(), tag);
        columns.push_back(found == tags.end() ? -1 : int(found - tags.begin()));
    }
    return columns;
}

// Turns the document into `target` with the fewest changes it can tell cheaply: the rows
// alike at both ends are kept, the cells that differ between them are set, rows added at the
// end of the changed part come as one block.
void changeInto(IndexDocument &document, const IndexContent &target)
{
    const std::vector<int> from = columnsByTag(document, target.tags);
    const CellTable &cells = target.cells;
    // Rows and columns are the document's order on one side and the target's on the other, so each
    // target cell is reached through `from`. A document column whose tag the target lacks reads as
    // empty, and its cells are therefore emptied.
    const auto targetCell = [&](int row, int column) {
        return from[size_t(column)] < 0 ? QByteArrayView() : cells.cell(row, from[size_t(column)]);
    };
    const auto sameRow = [&](int row, int targetRow) {
        for (int column = 0; column < document.columnCount(); ++column)
            if (document.cell(row, column) != targetCell(targetRow, column))
                return false;
        return true;
    };
    const int rows = document.rowCount();
    const int targetRows = cells.rowCount();
    int top = 0;
    while (top < std::min(rows, targetRows) && sameRow(top, top))
        ++top;
    // The bound leaves out the rows already counted in `top`, so that no row is matched twice.
    // With document rows A, A and target A, top is 1 and bottom must stay 0; counting the last A
    // again would make targetChanged -1.
    int bottom = 0;
    while (bottom < std::min(rows, targetRows) - top &&
           sameRow(rows - 1 - bottom, targetRows - 1 - bottom))
        ++bottom;
    const int changed = rows - top - bottom;
    const int targetChanged = targetRows - top - bottom;
    // With 10 rows, 12 in the target, top 4 and bottom 5, changed is 1 and targetChanged is 3: row
    // 4 is overwritten cell by cell and 2 rows are inserted at row 5. The alike rows at the end
    // just shift down.
    const int common = std::min(changed, targetChanged);
    for (int row = top; row < top + common; ++row)
        for (int column = 0; column < document.columnCount(); ++column)
            if (document.cell(row, column) != targetCell(row, column))
                document.setCell(row, column, targetCell(row, column));
    if (changed > targetChanged) {
        // The surplus goes from the end of the changed part: 5 changed rows against 2 overwrite
        // the first two and remove the next three.
        document.removeRows(top + common, changed - targetChanged);
    } else if (targetChanged > changed) {
        const int at = top + common;
        const int added = targetChanged - changed;
        // The new cells are gathered outside the document, so that filling them is one change to
        // it and not one for each cell. The rows must be inserted before setBlock, which writes
        // into them.
        CellTable block(document.columnCount());
        block.insertRows(0, added);
        for (int row = 0; row < added; ++row)
            for (int column = 0; column < document.columnCount(); ++column)
                block.setCell(row, column, targetCell(at + row, column));
        document.insertRows(at, added);
        document.setBlock(at, 0, block);
    }
}

QString listItem(const RecoverableJournal &found)
{
    QString text = QStringLiteral("%1 — ostatnia zmiana %2, zmian: %3")
                       .arg(shownPath(found.indexPath), shownTime(found.lastChange))
                       .arg(found.changes);
    text += found.discarded ? QStringLiteral(", zamknięty bez zapisu")
                            : QStringLiteral(", niezamknięty");
    // A file that is gone and one that merely differs get the same words here; question() tells
    // them apart.
    if (found.indexFileChanged)
        text += QStringLiteral(", plik zmienił się od tego czasu");
    return text;
}

} // namespace

IndexRecovery::IndexRecovery(IndexDocument &document, IndexLifecycle &lifecycle, Prompter &prompter,
                             const QString &folder, QObject *parent)
    : QObject(parent), m_document(document), m_lifecycle(lifecycle), m_prompter(prompter),
      m_folder(folder), m_journal(folder)
{
    // Journal emits this from the event loop, not from inside the change it was recording, so a
    // dialog may be opened here.
    connect(&m_journal, &Journal::failed, this, [this](const QString &reason) {
        tell(QStringLiteral("Dziennik odzyskiwania"), reason);
    });
    // The journal groups a command's records between these two signals and writes an end record
    // after them; without that end a command does not count.
    connect(&document, &IndexDocument::commandBegun, &m_journal, &Journal::beginCommand);
    connect(&document, &IndexDocument::commandEnded, &m_journal, &Journal::endCommand);
}

void IndexRecovery::indexStarted(const JournalFingerprint &file)
{
    // m_startsFrom is set only while openStartOf opens an index rebuilt from a journal; otherwise
    // the journal begins from the fingerprint given. A journal still held for an earlier index is
    // discarded by start() itself.
    m_journal.start(m_lifecycle.fileName(), m_document, m_startsFrom.value_or(file),
                    m_lifecycle.fileStamp());
    emit journalBegun();
}

// The same journal file is emptied and given the saved content as its new base. If journalling had
// failed, this is also where it is tried again. restart() leaves startedAt as it was, so the time
// passed on is when the journal began, not when the index was saved.
void IndexRecovery::indexSaved(const JournalFingerprint &file)
{
    m_journal.restart(m_document, file, m_lifecycle.fileStamp());
    emit journalBegun();
    retireSupersededJournals(m_folder, m_journal.indexPath(), m_journal.startedAt());
}

// close() deletes the journal outright. Left to start(), the old one would go through discard(),
// which keeps a journal with changes as a discarded one and would offer work that is already
// saved.
void IndexRecovery::indexSavedAs(const JournalFingerprint &file)
{
    // Everything is in the new file now: the old name's journal has nothing left to recover.
    m_journal.close();
    m_journal.start(m_lifecycle.fileName(), m_document, file, m_lifecycle.fileStamp());
    emit journalBegun();
}

void IndexRecovery::indexClosing()
{
    // A journal with nothing the file lacks is removed; one with unsaved changes is kept.
    const QString indexPath = m_journal.indexPath();
    // Both values are read before discard(), which forgets the index path. It returns true only
    // when the journal was removed because the file lacks nothing; a journal that is kept leaves
    // the others alone.
    const QDateTime startedAt = m_journal.startedAt();
    if (m_journal.discard())
        retireSupersededJournals(m_folder, indexPath, startedAt);
}

void IndexRecovery::record(const IndexChange &change)
{
    m_journal.record(change, m_document);
}

void IndexRecovery::recordRowAnchors(bool whole,
                                     const std::vector<std::pair<int, QByteArray>> &anchors)
{
    m_journal.recordRowAnchors(whole, anchors);
}

void IndexRecovery::offerAtStart()
{
    removeExpiredJournals(m_folder);
    // Newest first: the others are offered at the next start.
    for (const RecoverableJournal &found : recoverableJournals(m_folder)) {
        // Journals of indexes closed without saving are passed over here, but recoverChosen()
        // still lists them.
        if (!found.discarded) {
            askToRecover(found);
            return;
        }
    }
}

void IndexRecovery::recoverChosen()
{
    const std::vector<RecoverableJournal> found = recoverableJournals(m_folder);
    // Unusable journals are looked for only when there is no usable one, to explain why the list
    // would be empty.
    const QStringList unusable = found.empty() ? unusableJournals(m_folder) : QStringList();
    if (!unusable.isEmpty()) {
        tell(kChoiceCaption, QStringLiteral("Dziennik jest, ale nie można go użyć: %1.")
                                 .arg(unusable.join(QStringLiteral("; "))));
        return;
    }
    if (found.empty()) {
        tell(kChoiceCaption, messageText(MessageId::NothingToRecover).arg(shownPath(m_folder)));
        return;
    }
    if (!m_lifecycle.offerToSaveBeforeOpening())
        return;
    QStringList items;
    for (const RecoverableJournal &journal : found)
        items << listItem(journal);
    const std::optional<int> chosen = m_prompter.chooseItem(
        kChoiceCaption, QStringLiteral("Wybierz indeks, którego zmiany odzyskać:"), items);
    // No choice leaves the open index and the journals as they are.
    if (chosen && *chosen >= 0 && size_t(*chosen) < found.size())
        recover(found[size_t(*chosen)]);
}

bool IndexRecovery::offerBeforeOpening(const QString &fileName)
{
    const std::vector<RecoverableJournal> found = recoverableJournals(m_folder, fileName);
    return !found.empty() && askToRecover(found.front());
}

bool IndexRecovery::askToRecover(const RecoverableJournal &found)
{
    // Work saved after the journal's last change is not thrown away by a hasty Enter.
    const Prompter::Button proposed =
        found.indexFileIsNewer() ? Prompter::Button::No : Prompter::Button::Yes;
    if (m_prompter.ask(kCaption, question(found), Prompter::Buttons::YesNo, proposed) ==
        Prompter::Button::Yes)
        return recover(found);
    // Reached only on No. A recovery that was accepted but failed returns above, so its journal is
    // not marked as discarded.
    discardJournal(found.journalPath);
    return false;
}

bool IndexRecovery::recover(const RecoverableJournal &found)
{
    const std::optional<QByteArray> journalBytes = readFileBytes(found.journalPath);
    JournalReplay replay = journalBytes ? replayJournal(*journalBytes) : JournalReplay();
    // Past this test journalBytes is used unchecked: a journal file that could not be read has to
    // end here, through the default replay not being readable.
    if (!replay.readable) {
        tell(kCaption, withAdvice(MessageId::RecoveryRefused,
                                  messageText(MessageId::RecoveryRefused)
                                      .arg(shownPath(found.indexPath), replay.summary())));
        return false;
    }
    // The start is opened before any change is made, so that the new journal has its base and the
    // edits below are recorded on top of it.
    if (!openStartOf(replay, *journalBytes))
        return false;
    {
        // One step to undo: Ctrl+Z gives back the index the recovered changes were made over.
        const IndexDocument::Command command(m_document, QStringLiteral("odzyskanie"));
        changeInto(m_document, replay.content);
    }
    emit rowAnchorsRecovered(replay.content.rowAnchors);
    emit indexRecovered(m_document.kind());
    QString told = replay.summary();
    // The old journal goes only once the new one holds what it held.
    if (m_journal.isRecording()) {
        // Dating comes after the changes and the anchors, since a later write would give the file
        // the present time. It first completes the base and any open command, so the new journal
        // is whole before the old one is removed.
        m_journal.dateLastChange(found.lastChange);
        removeJournal(found.journalPath);
    } else {
        told += QStringLiteral(" Dziennik, z którego odzyskano zmiany, zostaje na dysku, bo "
                               "nowego dziennika nie udało się zacząć.");
    }
    tell(kCaption, told);
    return true;
}

// The index the recovered changes are made over: the file on disk when it holds an index of
// the journal's kind, so that undoing the recovery gives it back; else the content the
// journal began from, as a journal of the file it began from.
bool IndexRecovery::openStartOf(const JournalReplay &replay, QByteArrayView journal)
{
    if (std::optional<QByteArray> onDisk = readFileBytes(replay.indexPath)) {
        // This load only tests the bytes, on a copy; the originals are then handed to the
        // lifecycle. A file that is refused or holds another kind falls through to the journal's
        // own base.
        const Outcome<LoadedIndex> loaded = loadIndexFromBytes(replay.indexPath, *onDisk);
        if (loaded && loaded->kind == replay.content.kind)
            return m_lifecycle.openBytes(replay.indexPath, std::move(*onDisk));
    }
    // Sound: the replay read it.
    JournalScanner scanner(journal);
    const std::optional<JournalBase> base = readJournalBase(scanner);
    QByteArray bytes = savedIndexBytes(base->content.kind, base->content.tags, base->content.cells);
    // The rebuilt bytes need not match the file the journal began from, so the new journal is
    // given that file's fingerprint instead of theirs.
    m_startsFrom = replay.baseFile;
    const bool opened = m_lifecycle.openBytes(replay.indexPath, std::move(bytes));
    // Cleared whether or not the opening succeeded, or the next index opened would have its
    // journal begin from this file's fingerprint.
    m_startsFrom.reset();
    return opened;
}

void IndexRecovery::tell(const QString &caption, const QString &text)
{
    m_prompter.ask(caption, text, Prompter::Buttons::Ok, Prompter::Button::Ok);
}

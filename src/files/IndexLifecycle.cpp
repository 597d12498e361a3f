/*
 * Takes one index at a time through being made, opened, saved and closed, and keeps the name and
 * stamp of the file it belongs to. The commands that replace or end an index put the save question
 * first, and those that go on to a file check or load it before they announce indexClosing, so a
 * refusal leaves the open index in place. Opening from a path and from bytes meet in showLoaded,
 * and both kinds of save meet in writeIndex. The name is set before the signals go out, so a
 * listener that calls fileName() sees the new one.
 */
#include "files/IndexLifecycle.h"

#include "dialogs/Prompter.h"
#include "files/FileForm.h"
#include "files/IndexBackup.h"
#include "files/IndexFile.h"
#include "files/IndexHeldElsewhere.h"
#include "files/IndexLoad.h"
#include "grid/IndexColumns.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/Configuration.h"
#include "model/IndexDocument.h"
#include "model/UserMessages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kReadError = QStringLiteral("Błąd odczytu");
const QString kWriteError = QStringLiteral("Błąd zapisu");
// %1 takes the file's path and %2 the reason, the same places mayTake fills in any refusal text it
// is given.
const QString kWriteRefusal = QStringLiteral("Nie można zapisać indeksu w pliku „%1”.\r%2");

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// The wait cursor for as long as it lives, or until released for a message box.
class BusyCursor {
public:
    // Qt keeps override cursors on a stack, so each one set here has to be taken off exactly once.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { release(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
    void release()
    {
        // A release before a message box is followed by the destructor's own; the flag keeps the
        // second from popping a cursor that somebody else set.
        if (m_shown)
            QApplication::restoreOverrideCursor();
        m_shown = false;
    }

private:
    bool m_shown = true;
};

// The grid, the configuration and the prompter are held by reference, so they must outlive this
// object.
IndexLifecycle::IndexLifecycle(IndexGrid &grid, const Configuration &configuration,
                               Prompter &prompter, QObject *parent)
    : QObject(parent), m_grid(grid), m_configuration(configuration), m_prompter(prompter)
{
}

void IndexLifecycle::tell(const QString &caption, const QString &text)
{
    m_prompter.ask(caption, text, Prompter::Buttons::Ok, Prompter::Button::Ok);
}

bool IndexLifecycle::offerToSave(const QString &caption, const QString &text,
                                 Prompter::Buttons buttons)
{
    // With no index open there is nothing to lose, so the command goes on without a question.
    if (m_grid.document().kind() == IndexKind::None)
        return true;
    const Prompter::Button answer = m_prompter.ask(caption, text, buttons, Prompter::Button::Yes);
    if (answer == Prompter::Button::Cancel)
        return false;
    // Any answer but Yes and Cancel means going on without saving.
    if (answer != Prompter::Button::Yes)
        return true;
    // Going on after a save the user gave up would throw the typed rows away.
    return saveIndex();
}

bool IndexLifecycle::mayTake(const QString &fileName, const QString &caption,
                             const QString &refusal)
{
    // Told from the type alone: opening a FIFO or a device could wait for ever.
    if (const QString notAFile = notAFileReason(fileName); !notAFile.isEmpty()) {
        // Both places are filled by one arg call, so a file whose name contains "%2" is shown as
        // it is and does not swallow the reason.
        tell(caption, refusal.arg(shownPath(fileName), notAFile));
        return false;
    }
    // An empty journal folder skips this check. The text shown is then a fixed message; `refusal`
    // serves only the check above.
    if (!m_journalFolder.isEmpty() && isIndexHeldElsewhere(fileName, m_journalFolder)) {
        tell(QStringLiteral("Indeks jest otwarty"),
             withAdvice(MessageId::HeldElsewhere, messageText(MessageId::HeldElsewhere)));
        return false;
    }
    return true;
}

QString IndexLifecycle::chooseFileName(IndexKind kind, const QString &title)
{
    Prompter::FileRequest request;
    request.title = title;
    request.filter = kindInfo(kind).saveFilter;
    // mid(1) drops the extension's first character, so ".abc" would give "abc".
    request.defaultSuffix = QString::fromLatin1(kindInfo(kind).extension).mid(1);
    request.confirmOverwrite = true;
    request.hideReadOnly = true;
    request.noReadOnlyReturn = true;
    const std::optional<QString> chosen = m_prompter.saveFileName(request);
    // An empty name is how giving up is reported; both callers stop on it.
    if (!chosen || chosen->isEmpty())
        return {};
    const QString named = withKindExtension(*chosen, kind);
    // The dialog asked about the name typed, not about this one.
    if (named != *chosen && QFileInfo::exists(named) &&
        m_prompter.ask(
            title,
            QStringLiteral("Plik „%1” już istnieje.\rCzy go zastąpić?").arg(shownPath(named)),
            Prompter::Buttons::YesNo, Prompter::Button::No) != Prompter::Button::Yes)
        return {};
    return named;
}

void IndexLifecycle::newIndex(IndexKind kind)
{
    // Taken while the grid still shows the columns of the index about to go; BuildColumns below
    // sets up those of the new kind.
    StoreColumnWidths(m_grid);
    if (!offerToSave(QStringLiteral("UWAGA!"),
                     QStringLiteral("UWAGA! Otworzono już jeden plik z indeksem. \r"
                                    "Czy zapisać go przed utworzeniem nowego?")))
        return;

    const QString chosen = chooseFileName(kind, QStringLiteral("Wybierz nazwę pliku"));
    if (chosen.isEmpty() || !mayTake(chosen, kWriteError, kWriteRefusal))
        return;

    // Past this point nothing can refuse: the save question, the file name and the file check have
    // all been passed, so listeners may let go of the old index.
    emit indexClosing();
    BuildColumns(m_grid, kind);
    m_fileName = chosen;
    // A file already under the name is what the first save replaces.
    m_fileStamp = IndexFileStamp::ofFile(m_fileName);
    m_grid.show();
    // Row 0 gets its indexer and running number before indexStarted is emitted, so listeners begin
    // with both cells filled. Nothing is written to disk here; the name is only remembered until
    // the first save.
    IndexDocument &document = m_grid.document();
    document.setCell(0, document.columnWithTag(Catalogue::indexerIdColumn(kind)),
                     m_configuration.indexerId().toUtf8());
    document.setCell(0, document.columnWithTag(Catalogue::kRunningNumber), "1");
    emit fileNameChanged(m_fileName);
    emit indexStarted(JournalFingerprint::ofFile(m_fileName));
    emit newIndexStarted(kind);
}

bool IndexLifecycle::offerToSaveBeforeOpening()
{
    StoreColumnWidths(m_grid);
    return offerToSave(QStringLiteral("UWAGA!"),
                       QStringLiteral("UWAGA! Otworzono już jeden plik z indeksem. \r"
                                      "Czy zapisać go przed otworzeniem kolejnego?"));
}

void IndexLifecycle::openIndex()
{
    if (!offerToSaveBeforeOpening())
        return;

    Prompter::FileRequest request;
    request.filter = openDialogFilter();
    const std::optional<QString> chosen = m_prompter.openFileName(request);
    // A cancelled dialog ends the command here, with the old index still shown even if it has just
    // been saved.
    if (chosen && mayTake(*chosen, kReadError, messageText(MessageId::OpenRefused)))
        readChosen(*chosen);
}

void IndexLifecycle::openIndexFile(const QString &fileName)
{
    // Refused before the save question: nothing in this window changes.
    if (mayTake(fileName, kReadError, messageText(MessageId::OpenRefused)) &&
        offerToSaveBeforeOpening())
        readChosen(fileName);
}

void IndexLifecycle::readChosen(const QString &fileName)
{
    // The guard runs after the save question and before any reading. When it returns true, this
    // window keeps the index it has.
    if (m_openGuard && m_openGuard(fileName))
        return;
    BusyCursor busy;
    Outcome<LoadedIndex> loaded = loadIndex(fileName);
    showLoaded(fileName, loaded, busy);
}

bool IndexLifecycle::openBytes(const QString &fileName, QByteArray bytes)
{
    // Neither the save question nor the open guard is run on this path, so a caller that wants the
    // open index saved has to call offerToSaveBeforeOpening first.
    if (!mayTake(fileName, kReadError, messageText(MessageId::OpenRefused)))
        return false;
    BusyCursor busy;
    Outcome<LoadedIndex> loaded = loadIndexFromBytes(fileName, std::move(bytes));
    // The bytes are not the file's: a save replaces the file as it stands now.
    if (loaded)
        loaded->stamp = IndexFileStamp::ofFile(fileName);
    return showLoaded(fileName, loaded, busy);
}

bool IndexLifecycle::showLoaded(const QString &fileName, Outcome<LoadedIndex> &loaded,
                                BusyCursor &busy)
{
    // A failed load is reported before anything is touched: the document, the name and the stamp
    // remain those of the index already open. The cursor is released first so that the message box
    // does not show a wait cursor.
    if (!loaded) {
        busy.release();
        tell(kReadError, withAdvice(MessageId::OpenRefused, loaded.reason()));
        return false;
    }

    emit indexClosing();
    const IndexKind kind = loaded->kind;
    // Only the cells are moved out of `loaded`; its stamp, fingerprint and reordered flag are
    // still read below.
    m_grid.document().replaceContent(kind, std::move(loaded->table.cells), {});
    m_fileName = fileName;
    m_fileStamp = loaded->stamp;
    ShowFileColumns(m_grid, kind);
    m_grid.show();
    emit fileNameChanged(m_fileName);
    emit indexStarted(loaded->file);
    emit indexOpened(kind);
    busy.release();
    // Told last, when the index is already on screen and the wait cursor is gone.
    if (loaded->columnsReordered)
        tell(QStringLiteral("Otwórz indeks"),
             QStringLiteral("Kolumny w pliku „%1” stały w innej kolejności niż zwykle. Każdą "
                            "wczytano według jej klucza w nagłówku i ustawiono w zwykłej "
                            "kolejności; w tej kolejności indeks zostanie zapisany.")
                 .arg(shownPath(fileName)));
    return true;
}

bool IndexLifecycle::mayReplace(const QString &fileName)
{
    // A missing file has nothing to overwrite, and a matching stamp means the disk still holds
    // what this window last read or wrote. Only a file that exists and differs leads to the
    // question.
    if (!QFileInfo::exists(fileName) || m_fileStamp.matches(fileName))
        return true;
    return m_prompter.ask(QStringLiteral("Zapisz indeks"),
                          QStringLiteral("Plik „%1” zmienił się na dysku od otwarcia lub "
                                         "ostatniego zapisu (zapisał go inny program lub inne "
                                         "okno). Zastąpić go tym indeksem?")
                              .arg(shownPath(fileName)),
                          Prompter::Buttons::ReplaceCancel,
                          Prompter::Button::Cancel) == Prompter::Button::Replace;
}

bool IndexLifecycle::writeIndex(const QString &fileName, const QByteArray &bytes,
                                const JournalFingerprint &written)
{
    // Done once, ahead of the loop, so that Retry repeats the write alone and not the backup step.
    if (m_grid.document().kind() == IndexKind::Births)
        moveToBackup(fileName);
    for (;;) {
        const Outcome<void> outcome = writeWholeFile(fileName, bytes);
        if (outcome) {
            // Size and checksum come from the bytes just written, but the time has to be read from
            // the file after the write. With the stamp renewed, the next save does not take this
            // window's own write for a foreign change.
            m_fileStamp = {written.size, QFileInfo(fileName).lastModified(), written.checksum};
            return true;
        }
        if (m_prompter.ask(kWriteError, messageText(MessageId::SaveFailed),
                           Prompter::Buttons::RetryCancel, Prompter::Button::Retry,
                           outcome.reason()) != Prompter::Button::Retry)
            return false;
    }
}

bool IndexLifecycle::saveIndex()
{
    StoreColumnWidths(m_grid);
    const IndexDocument &document = m_grid.document();
    // Having nothing to save counts as success here, whereas saveIndexAs returns false because it
    // reports whether something was written.
    if (document.kind() == IndexKind::None)
        return true;
    // Asked before the births backup step, so that Anuluj leaves the disk as it was.
    if (!mayReplace(m_fileName))
        return false;

    // Written from a view in file form, so the grid itself keeps the user's form throughout.
    const QByteArray bytes =
        savedIndexBytes(document.kind(), document.columnTags(), document.cells());
    // Computed from the bytes in memory, so the file is not read back; the same value feeds the
    // stamp and the indexSaved signal.
    const JournalFingerprint written = JournalFingerprint::ofBytes(bytes);
    if (!writeIndex(m_fileName, bytes, written))
        return false;
    emit indexSaved(written);
    return true;
}

bool IndexLifecycle::saveIndexAs()
{
    StoreColumnWidths(m_grid);
    const IndexDocument &document = m_grid.document();
    if (document.kind() == IndexKind::None)
        return false;
    const QString chosen = chooseFileName(document.kind(), QStringLiteral("Zapisz indeks jako"));
    if (chosen.isEmpty())
        return false;
    // Choosing the index's own file is an ordinary save: it asks mayReplace and emits indexSaved,
    // not indexSavedAs. For another file, chooseFileName has already dealt with overwriting, so
    // mayReplace is not asked.
    if (QFileInfo(chosen).absoluteFilePath() == QFileInfo(m_fileName).absoluteFilePath())
        return saveIndex();
    if (!mayTake(chosen, kWriteError, kWriteRefusal))
        return false;

    const QByteArray bytes =
        savedIndexBytes(document.kind(), document.columnTags(), document.cells());
    const JournalFingerprint written = JournalFingerprint::ofBytes(bytes);
    // When the user gives up, the index still belongs to its old file, since the name changes only
    // after a successful write and writeIndex renews the stamp only then.
    if (!writeIndex(chosen, bytes, written))
        return false;
    // The journal, the title, the session and the recent list follow the new name.
    m_fileName = chosen;
    emit fileNameChanged(m_fileName);
    emit indexSavedAs(written);
    return true;
}

bool IndexLifecycle::mayEndIndex(const QString &caption, const QString &text,
                                 Prompter::Buttons buttons)
{
    // With no index open this passes silently, so on program exit the widths are still stored and
    // indexClosing is still emitted.
    if (!offerToSave(caption, text, buttons))
        return false;
    StoreColumnWidths(m_grid);
    emit indexClosing();
    return true;
}

bool IndexLifecycle::mayClose()
{
    // No Cancel is offered here; answering Yes and then giving up the save is what keeps the
    // program running.
    return mayEndIndex(QStringLiteral("Pytanie"),
                       QStringLiteral("Czy zapisać indeks przed wyjściem?"),
                       Prompter::Buttons::YesNo);
}

bool IndexLifecycle::closeIndex()
{
    // Returning early also means that no signal is emitted when nothing was open.
    if (m_grid.document().kind() == IndexKind::None)
        return true;
    if (!mayEndIndex(QStringLiteral("Zamknij indeks"),
                     QStringLiteral("Czy zapisać indeks przed zamknięciem?"),
                     Prompter::Buttons::YesNoCancel))
        return false;
    // The grid is hidden before the document is emptied, and the name and stamp are cleared before
    // the signals, so listeners to fileNameChanged and indexClosed find no index left.
    m_grid.hide();
    m_grid.document().replaceContent(IndexKind::None, CellTable(), {});
    m_fileName.clear();
    m_fileStamp = {};
    emit fileNameChanged(m_fileName);
    emit indexClosed();
    return true;
}

#pragma once

#include "dialogs/Prompter.h"
#include "files/IndexFileStamp.h"
#include "files/JournalFingerprint.h"
#include "model/IndexKind.h"

#include <QObject>
#include <QString>

#include <functional>

class BusyCursor;
class Configuration;
class IndexGrid;
struct LoadedIndex;
template <typename T> class Outcome;

// The open index's lifecycle: new, open, save and close, the questions before an open index
// is replaced or closed or the program ends, and the file the index belongs to.
class IndexLifecycle : public QObject {
    Q_OBJECT
public:
    IndexLifecycle(IndexGrid &grid, const Configuration &configuration, Prompter &prompter,
                   QObject *parent = nullptr);

    // The open index's file; empty while no index is open.
    const QString &fileName() const { return m_fileName; }
    // That file as this window last read or wrote it.
    const IndexFileStamp &fileStamp() const { return m_fileStamp; }

    // "Nowy indeks ...": the save question, the file name, then an empty index of the kind.
    void newIndex(IndexKind kind);
    // "Otwórz indeks": the save question, the file, then the index read from it.
    void openIndex();
    // The file given without the dialog (on the command line, dropped, chosen from the
    // recent ones): the same save question and recovery offer, then the index read from it.
    void openIndexFile(const QString &fileName);
    // Ctrl+S. False when the user gave up: a write failed, or the file changed on disk since
    // it was opened or last saved and the user would not replace it.
    bool saveIndex();
    // "Zapisz indeks jako...": the index written to a file the user names, which it belongs
    // to from then on; the old file stays as it was. False when nothing was written.
    bool saveIndexAs();
    // Whether the program may end: offers to save the open index, stores the column widths.
    bool mayClose();
    // "Zamknij indeks": the save question (Anuluj keeps the index open), then no index is
    // open: the document is emptied and the grid hidden. False when the index stays open: the
    // user cancelled, or a save failed and the user gave up. With no index open it does
    // nothing.
    bool closeIndex();

    // The save question asked before another index replaces the open one; false: stop.
    bool offerToSaveBeforeOpening();
    // Shows the index that `bytes` hold under `fileName`, as "Otwórz indeks" shows a file
    // but without its question and dialog; the file itself is neither read nor written.
    // False when the bytes hold no index (the user is told why).
    bool openBytes(const QString &fileName, QByteArray bytes);
    // Called with the file chosen in "Otwórz indeks" before it is read; true when it took
    // care of that file itself, and the open stops.
    void setOpenGuard(std::function<bool(const QString &fileName)> guard)
    {
        m_openGuard = std::move(guard);
    }
    // Where the journals of running copies of the program are: an index one of them holds
    // is not opened, made or saved under here a second time. Unset: no index is held.
    void setJournalFolder(const QString &folder) { m_journalFolder = folder; }

signals:
    void newIndexStarted(IndexKind kind);
    void indexOpened(IndexKind kind);
    // The open index belongs to another file: made, opened or saved under a new name; empty
    // once the index is closed.
    void fileNameChanged(const QString &fileName);
    // The open index is about to be replaced or closed or the program to end, its save
    // question answered.
    void indexClosing();
    // "Zamknij indeks" closed the open index: none is open now.
    void indexClosed();
    // A new or opened index begins from what `file` describes: the bytes it was read from,
    // or the file under its name as it stood when a new index was made.
    void indexStarted(const JournalFingerprint &file);
    // The open index was written: `file` describes the bytes saved.
    void indexSaved(const JournalFingerprint &file);
    // "Zapisz indeks jako...": the open index was written under a new name, fileName() (told
    // by fileNameChanged just before), and belongs to it from now on; `file` describes the
    // bytes saved there. Nothing is left unsaved under the old name.
    void indexSavedAs(const JournalFingerprint &file);

private:
    // False: stop the command (Anuluj where offered, or a save the user gave up).
    bool offerToSave(const QString &caption, const QString &text,
                     Prompter::Buttons buttons = Prompter::Buttons::YesNo);
    // The save question before the open index goes, then its column widths stored and
    // indexClosing told; false: the index stays.
    bool mayEndIndex(const QString &caption, const QString &text, Prompter::Buttons buttons);
    // The recovery offer, then the file read and shown.
    void readChosen(const QString &fileName);
    bool showLoaded(const QString &fileName, Outcome<LoadedIndex> &loaded, BusyCursor &busy);
    // A name for the open index's file from the save dialog, with the kind's extension; empty
    // when the user gave none.
    QString chooseFileName(IndexKind kind, const QString &title);
    // False, the user told why, when the file is not a regular one or another running copy of
    // the program has it open.
    // `refusal` says what cannot be done, %1 standing for the file and %2 for why.
    bool mayTake(const QString &fileName, const QString &caption, const QString &refusal);
    // False when the file on disk is not what this window last read or wrote and the user
    // would not replace it.
    bool mayReplace(const QString &fileName);
    // Writes the index to the file, with the births backup and the retries; false when the
    // user gave up.
    bool writeIndex(const QString &fileName, const QByteArray &bytes,
                    const JournalFingerprint &written);
    void tell(const QString &caption, const QString &text);

    IndexGrid &m_grid;
    const Configuration &m_configuration;
    Prompter &m_prompter;
    QString m_fileName;
    // What the file held when this window last read or wrote it.
    IndexFileStamp m_fileStamp;
    QString m_journalFolder;
    std::function<bool(const QString &)> m_openGuard;
};

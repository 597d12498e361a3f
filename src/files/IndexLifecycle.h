#pragma once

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
class Prompter;

// The open index's lifecycle: new, open and save, the questions before an open index is
// replaced or the program ends, and the file the index belongs to.
class IndexLifecycle : public QObject {
    Q_OBJECT
public:
    IndexLifecycle(IndexGrid &grid, const Configuration &configuration, Prompter &prompter,
                   QObject *parent = nullptr);

    // The open index's file; empty while no index is open.
    const QString &fileName() const { return m_fileName; }

    // "Nowy indeks ...": the save question, the file name, then an empty index of the kind.
    void newIndex(IndexKind kind);
    // "Otwórz indeks": the save question, the file, then the index read from it.
    void openIndex();
    // The file given without the dialog (on the command line, dropped, chosen from the
    // recent ones): the same save question and recovery offer, then the index read from it.
    void openIndexFile(const QString &fileName);
    // Ctrl+S. False only when a write failed and the user gave up.
    bool saveIndex();
    // Whether the program may end: offers to save the open index, stores the column widths.
    bool mayClose();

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

signals:
    void newIndexStarted(IndexKind kind);
    void indexOpened(IndexKind kind);
    void fileNameChanged(const QString &fileName);
    // The open index is about to be replaced or the program to end, its save question
    // answered.
    void indexClosing();
    // A new or opened index begins from what `file` describes: the bytes it was read from,
    // or the file under its name as it stood when a new index was made.
    void indexStarted(const JournalFingerprint &file);
    // The open index was written: `file` describes the bytes saved.
    void indexSaved(const JournalFingerprint &file);

private:
    bool offerToSave(const QString &caption, const QString &text); // false: stop the command
    // The recovery offer, then the file read and shown.
    void readChosen(const QString &fileName);
    bool showLoaded(const QString &fileName, Outcome<LoadedIndex> &loaded, BusyCursor &busy);

    IndexGrid &m_grid;
    const Configuration &m_configuration;
    Prompter &m_prompter;
    QString m_fileName;
    std::function<bool(const QString &)> m_openGuard;
};

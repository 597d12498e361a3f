#pragma once

#include "files/Journal.h"
#include "model/IndexKind.h"

#include <QObject>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class IndexDocument;
class IndexLifecycle;
class Prompter;
struct IndexChange;
struct JournalReplay;
struct RecoverableJournal;

// Never losing typed work: keeps the recovery journal of the open index, from its start to
// its close, and brings back what a journal holds, at start, on demand, and when a file whose
// journal was left unclosed is opened. A recovered index is shown as if opened, under its own
// file name, and nothing is written to that file until the user saves.
class IndexRecovery : public QObject {
    Q_OBJECT
public:
    // Journals are kept in `folder`.
    IndexRecovery(IndexDocument &document, IndexLifecycle &lifecycle, Prompter &prompter,
                  const QString &folder, QObject *parent = nullptr);

    const Journal &journal() const { return m_journal; }

    // --- The open index's journal; connected to the lifecycle and the document ---
    void indexStarted(const JournalFingerprint &file);
    void indexSaved(const JournalFingerprint &file);
    // Saved under another name: the journal follows the new name, the old one's goes.
    void indexSavedAs(const JournalFingerprint &file);
    // Closed saved, the journal goes; closed unsaved, it is kept as a discarded one.
    void indexClosing();
    void record(const IndexChange &change);
    // The rows' anchors on their scans, for the journal (see Journal::recordRowAnchors).
    void recordRowAnchors(bool whole, const std::vector<std::pair<int, QByteArray>> &anchors);

    // At start, once the settings are loaded: removes the journals no longer needed and
    // offers the newest one whose program ended without closing its index.
    void offerAtStart();
    // "Odzyskaj zmiany...": the journals that can be recovered, to choose one.
    void recoverChosen();
    // Before "Otwórz indeks" reads `fileName`: offers its unclosed journal first. True when
    // the journal was recovered in place of the file.
    bool offerBeforeOpening(const QString &fileName);

signals:
    // A recovered index is shown: its rows are to be learned as an opened index's are.
    void indexRecovered(IndexKind kind);
    // The journal began afresh from the index as it is, with no row anchors: those the index
    // has are to be recorded now.
    void journalBegun();
    // A recovered index's row anchors as the journal kept them, one per row, each as its
    // text; given before indexRecovered.
    void rowAnchorsRecovered(const std::vector<QByteArray> &anchors);

private:
    // The Yes/No question about one journal; No keeps it as a discarded one.
    bool askToRecover(const RecoverableJournal &found);
    // The journal's index shown as its last change left it, the changes as one step to
    // undo; false when it cannot be read.
    bool recover(const RecoverableJournal &found);
    bool openStartOf(const JournalReplay &replay, QByteArrayView journal);
    void tell(const QString &caption, const QString &text);

    IndexDocument &m_document;
    IndexLifecycle &m_lifecycle;
    Prompter &m_prompter;
    QString m_folder;
    Journal m_journal;
    // What the journal of an index being opened begins from, when not the bytes it is read
    // from.
    std::optional<JournalFingerprint> m_startsFrom;
};

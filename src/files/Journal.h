#pragma once

#include "files/IndexFileStamp.h"
#include "files/JournalBaseWriter.h"
#include "files/JournalFingerprint.h"
#include "files/JournalFormat.h"
#include "files/JournalSync.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class IndexDocument;
class QLockFile;
struct IndexChange;

// The recovery journal of the open index: the content it started from, then every change
// of the index, each handed to the system as it is made and made durable within a second on
// a thread of its own. The content it starts from is copied as it stands and written on
// another thread (JournalBaseWriter); the changes made meanwhile follow it. A failed write
// never stops the program: the journal says so once (failed) and stops writing until
// restart().
class Journal : public QObject {
    Q_OBJECT
public:
    // Journals are written to `folder` (made when missing).
    explicit Journal(const QString &folder, QObject *parent = nullptr);
    // Leaves the journal on disk, unclosed: the next start offers it for recovery.
    ~Journal() override;

    // Begins the journal of the index at `indexPath` from the document's content, which is
    // what `indexFile` describes on disk (the bytes as opened or saved, or absent for a new
    // index). A journal still open is discarded first. `fileOnDisk`, the file as the window
    // last read or wrote it, spares reading it whole again when the journal is discarded.
    void start(const QString &indexPath, const IndexDocument &document,
               const JournalFingerprint &indexFile,
               const std::optional<IndexFileStamp> &fileOnDisk = std::nullopt);
    // After a successful save: begins afresh from the saved content; after a failure, tries
    // writing again.
    void restart(const IndexDocument &document, const JournalFingerprint &indexFile,
                 const std::optional<IndexFileStamp> &fileOnDisk = std::nullopt);
    // Connect to IndexDocument::changed.
    void record(const IndexChange &change, const IndexDocument &document);
    // The anchors of rows on their scans, each as its text (empty: none); `whole`: every row
    // not named has none. A whole set is the index's state, not a change of it.
    void recordRowAnchors(bool whole, const std::vector<std::pair<int, QByteArray>> &anchors);
    // Connect to IndexDocument::commandBegun and commandEnded: the changes of a command are
    // kept whole. A command still open when the event loop next runs (a cell being typed) is
    // ended in the journal then, and goes on as another one: what the user saw is kept.
    void beginCommand();
    void endCommand();
    // The index is closed with everything saved: the journal is removed.
    void close();
    // The index is closed unsaved: the journal is kept as a discarded one for 30 days, or
    // removed when nothing was changed since the file on disk. True when removed so.
    bool discard();
    // Dates the journal's last change at `when`: the changes just recorded were made by the
    // user then (a recovery records them anew).
    void dateLastChange(const QDateTime &when);

    bool isRecording() const { return m_fd >= 0 && !m_failing; }
    QString filePath() const { return m_path; }
    QString indexPath() const { return m_indexPath; }
    // When the journal of this index began.
    QDateTime startedAt() const { return m_startedAt; }
    // Changes recorded since the journal began or last restarted.
    qint64 changeCount() const { return m_changes; }
    // Syncs to disk done so far.
    uint64_t syncCount() const { return m_sync.syncCount(); }
    // Returns once the content the journal started from is written, with the changes that
    // waited for it.
    void finishBase() { m_base.finish(); }

signals:
    // In Polish, naming the index file: why recovery is off. Delivered from the event loop,
    // once until a restart succeeds.
    void failed(const QString &reason);

private:
    bool openFile();
    bool writeBase(const IndexDocument &document, const JournalFingerprint &indexFile);
    bool fileHoldsBase() const;
    bool append(QByteArrayView bytes);
    bool writeHeldCommand();
    void appendRecord();
    void endCommandInFile();
    void recordTagsIfChanged(const IndexDocument &document);
    void fail(int error);
    // The same, told from another thread.
    void failLater(int error);
    void endFile();
    void forget();

    QString m_folder;
    QString m_indexPath;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    int m_fd = -1;
    bool m_failing = false;
    bool m_reported = false; // the failure was told and no restart succeeded since
    JournalFingerprint m_baseFile;
    std::optional<IndexFileStamp> m_fileOnDisk;
    QDateTime m_startedAt;
    qint64 m_changes = 0;
    bool m_changedSinceBase = false; // counted even while the journal cannot write
    bool m_inCommand = false;
    bool m_commandOpenInFile = false; // its begin is recorded, its end is not
    // The records of the open command not written yet; a large one is written as it comes.
    static constexpr qsizetype kHeldCommandBytes = 64 * 1024;
    QByteArray m_commandRecords;
    bool m_endPosted = false; // the end of a command is due when the event loop runs
    // The tags as the journal has them: a tag change that the document did not report
    // shows as a difference here.
    std::vector<int> m_tags;
    JournalRecordWriter m_writer;
    JournalSync m_sync;
    JournalBaseWriter m_base; // after m_sync: it may tell m_sync while it ends
};

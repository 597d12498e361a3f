#pragma once

#include "viewer/ScanImage.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

// The decoded scans the viewer holds: the one shown and its neighbours in the tree, which a
// worker thread decodes in the background so that stepping to them draws at once. At most
// `capacity` decoded scans exist at any time, those being decoded included, with all they
// carry. A scan whose file changed since it was decoded is decoded anew.
// The GUI thread never waits for the worker, except when it takes the very scan the
// worker is decoding: then it takes that result instead of decoding the file twice. A scan
// wanted for showing that is not held is requested instead: the worker decodes it ahead of
// the rest and tells when it is held.
class ScanCache {
public:
    // Decodes one file; a scan that could not be decoded comes back null. Runs on the worker
    // and on the caller of take(), possibly at the same time.
    using Decoder = std::function<ScanImage(const QString &path)>;
    static ScanImage decodeFile(const QString &path);
    // Told on the worker thread each time it has dealt with a file: its scan (or its damage)
    // is held now, unless it was no longer wanted.
    using Decoded = std::function<void(const QString &path)>;

    explicit ScanCache(Decoder decoder = decodeFile, int capacity = 3, Decoded decoded = {});
    ~ScanCache();
    ScanCache(const ScanCache &) = delete;
    ScanCache &operator=(const ScanCache &) = delete;

    // The scan of the file, for showing: held, or the worker's when it is decoding this very
    // file, or else decoded here. Null when the file cannot be decoded. The worker's
    // requests before it are dropped.
    ScanImage take(const QString &path);
    // For showing, as take(), but by the worker, ahead of everything else; the neighbours'
    // requests before it are dropped. The worker tells when it is held.
    void request(const QString &path);
    // Has the worker decode these files, in this order, while the last one taken is shown.
    // Held scans not among them nor the one shown are let go, as room is needed.
    void prefetch(const QStringList &paths);

    // A decoded scan, or a damaged one found out, held for the file as it is now.
    bool holds(const QString &path) const;
    // The worker has a request or is decoding.
    bool isBusy() const;

private:
    // What tells that a file was replaced or written to since it was decoded.
    struct FileStamp {
        qint64 device = -1, inode = -1, size = -1, modified = -1, changed = -1;
        bool operator==(const FileStamp &) const = default;
    };
    struct Entry {
        QString path;
        FileStamp stamp;
        ScanImage scan; // null: the file could not be decoded
    };
    static FileStamp stampOf(const QString &path);

    void work();
    std::optional<QString> nextRequest();
    void decodeInBackground(const QString &path);
    std::list<Entry>::iterator find(const QString &path);
    bool isWanted(const QString &path) const;
    void insert(Entry entry, std::list<Entry> &released);
    // Lets held scans go, the least recently shown first, until one more decode fits; the
    // worker never lets a wanted one go for another. What is let go is moved into
    // `released`, to be freed outside the lock. False when no room can be made.
    bool makeRoom(bool keepWanted, std::list<Entry> &released);

    const Decoder m_decoder;
    const int m_capacity;
    const Decoded m_decoded;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::list<Entry> m_entries; // the most recently shown first
    QString m_shown;
    QStringList m_wanted;     // the neighbours of the one shown
    QStringList m_requests;   // those of them the worker has still to look at
    QString m_workerDecoding; // empty when the worker is not decoding
    int m_decodesRunning = 0; // by the worker and by take()
    bool m_stopping = false;
    std::thread m_worker;
};

#pragma once

#include "files/JournalFingerprint.h"
#include "files/JournalFormat.h"

#include <QByteArray>
#include <QByteArrayView>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// Writes the beginning of a journal, its magic and its base (the whole content it starts
// from), on a thread of its own, so that opening or saving a large index does not wait for
// the encoding and writing of every cell. The records made meanwhile wait in memory and follow
// the base, in order, as soon as it is written. A small base is written at once instead.
class JournalBaseWriter {
public:
    // Writes bytes to the journal: 0, or the system's error code. Called on one thread at a
    // time: the writer's while a base is under way, the caller's otherwise.
    using Write = std::function<int(QByteArrayView bytes)>;
    // Bases of more cells than this are written on the thread.
    static constexpr qint64 kCellsWrittenAtOnce = 50000;

    // `written` and `failed` (given the error code) are told on the writer's thread after it
    // wrote a base and the records that waited for it.
    JournalBaseWriter(Write write, std::function<void()> written,
                      std::function<void(int error)> failed);
    // Waits for a base under way.
    ~JournalBaseWriter();
    JournalBaseWriter(const JournalBaseWriter &) = delete;
    JournalBaseWriter &operator=(const JournalBaseWriter &) = delete;

    // Begins a journal from `content` (the caller's own copy) of the index at `indexPath`,
    // whose file on disk `file` describes. 0, or the error of a base written at once.
    int start(const QByteArray &indexPath, const JournalFingerprint &file, IndexContent content);
    // A record after the base: written now when the base is, else once it is. 0, or the
    // error of a record written now.
    int append(QByteArrayView bytes);
    // Returns once the base and the records that waited for it are written.
    void finish();
    // The base is not wanted any more: what is not written yet never will be. Returns once
    // nothing more is being written.
    void cancel();
    // A base is being written on the thread.
    bool isWriting() const;

private:
    // The base record, encoded into `base`; empty once `stop` is set.
    static QByteArrayView encoded(JournalRecordWriter &base, const QByteArray &indexPath,
                                  const JournalFingerprint &file, const IndexContent &content,
                                  const std::atomic<bool> *stop = nullptr);
    void run(QByteArray indexPath, JournalFingerprint file, IndexContent content);
    // Writes the magic, then the base record a part at a time while not cancelled: 0, or the
    // error.
    int writeBase(QByteArrayView record);
    // Writes `bytes` a part at a time while not cancelled: 0, or the error.
    int writeInParts(QByteArrayView bytes);

    Write m_write;
    std::function<void()> m_written;
    std::function<void(int)> m_failed;
    std::thread m_thread;
    std::atomic<bool> m_cancelled{false};
    mutable std::mutex m_mutex; // guards the two below
    bool m_baseWaits = false;
    QByteArray m_waiting; // records made while the base is written
};

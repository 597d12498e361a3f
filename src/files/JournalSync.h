#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// Makes the bytes written to a journal durable (fdatasync) on a thread of its own, so that
// the writer never waits for the disk. Writes that come close together share one sync; every
// write is on disk within kDelay plus the time of one sync.
class JournalSync {
public:
    static constexpr std::chrono::milliseconds kDelay{250};

    // Told, on the sync thread, the system's error code when a sync fails.
    explicit JournalSync(std::function<void(int error)> onError);
    // What was written is made durable before the thread ends.
    ~JournalSync();
    JournalSync(const JournalSync &) = delete;
    JournalSync &operator=(const JournalSync &) = delete;

    // The descriptor to sync from now on, or -1 for none. Returns once no sync of the
    // previous one is under way, so that the caller may close it.
    void setFile(int fd);
    // Bytes were written to the file. Takes no lock while a sync is already due.
    void written();
    // Makes what was written durable now, on the caller's thread.
    void syncNow();
    // Syncs done so far.
    uint64_t syncCount() const { return m_syncs.load(); }

private:
    void run();
    void syncPending();

    std::function<void(int)> m_onError;
    std::atomic<bool> m_pending{false};
    std::atomic<uint64_t> m_syncs{0};
    std::mutex m_wakeMutex; // guards m_stop and the waits
    std::condition_variable m_wake;
    bool m_stop = false;
    std::mutex m_fileMutex; // held while a sync runs and while the descriptor changes
    int m_fd = -1;
    std::thread m_thread;
};

/*
 * Syncs a file on a background thread: the first write after a sync sets a flag and wakes the
 * thread, which waits a little and then syncs. Callers of syncNow() run the same step, and the
 * file mutex keeps the two apart.
 */
#include "files/JournalSync.h"

#include "platform/SystemFiles.h"

#include <cerrno>

JournalSync::JournalSync(std::function<void(int error)> onError)
    : m_onError(std::move(onError)), m_thread([this] { run(); })
{
}

JournalSync::~JournalSync()
{
    {
        std::lock_guard lock(m_wakeMutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void JournalSync::setFile(int fd)
{
    std::lock_guard lock(m_fileMutex);
    m_fd = fd;
}

void JournalSync::written()
{
    if (m_pending.exchange(true))
        return;
    // Taking the lock orders this wake after the thread's look at m_pending.
    std::lock_guard lock(m_wakeMutex);
    m_wake.notify_one();
}

void JournalSync::syncNow()
{
    syncPending();
}

void JournalSync::run()
{
    std::unique_lock lock(m_wakeMutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_pending.load() || m_stop; });
        // Let the writes of the next moments join this sync.
        m_wake.wait_for(lock, kDelay, [this] { return m_stop; });
        // Read under the lock before the last sync; a stop that arrives during a sync gets another
        // round.
        const bool stop = m_stop;
        lock.unlock();
        syncPending();
        if (stop)
            return;
        lock.lock();
    }
}

void JournalSync::syncPending()
{
    std::lock_guard lock(m_fileMutex);
    // Cleared before the sync, so a write made meanwhile asks for a new one.
    if (!m_pending.exchange(false) || m_fd < 0)
        return;
    const bool synced = platform::syncData(m_fd);
    ++m_syncs;
    if (!synced && m_onError)
        m_onError(errno);
}

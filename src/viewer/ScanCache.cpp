/*
 * Hands out decoded scans from one list, filled by the caller in take() and by a worker thread
 * that loops through nextRequest() and decodeInBackground(). A single mutex guards the list, the
 * wishes and the count of running decodes, while files are stamped and decoded with it unlocked.
 * Each decode is counted from before it starts until its result is dealt with, so that makeRoom()
 * reckons with scans still to come. Entries pushed out collect in a `released` list, which
 * outlives the lock.
 */
#include "viewer/ScanCache.h"

#include "model/SystemPath.h"
#include "platform/SystemFiles.h"

#include <algorithm>

ScanImage ScanCache::decodeFile(const QString &path)
{
    ScanImage scan;
    scan.load(path);
    return scan;
}

ScanCache::ScanCache(Decoder decoder, int capacity, Decoded decoded)
    : m_decoder(std::move(decoder)), m_capacity(capacity), m_decoded(std::move(decoded)),
      m_worker(&ScanCache::work, this)
{
}

ScanCache::~ScanCache()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex: otherwise the worker could test its condition, miss the
        // notification and sleep on, and join() would never return.
        m_stopping = true;
    }
    m_changed.notify_all();
    m_worker.join();
}

ScanCache::FileStamp ScanCache::stampOf(const QString &path)
{
    const platform::FileStamp file = platform::stampOf(systemPath(path));
    // The stamp of a missing file is all -1 and equals itself, so its null result stays held until
    // a file appears there.
    if (!file.exists)
        return {};
    return {qint64(file.device), qint64(file.fileId), qint64(file.size), file.modifiedNs,
            file.changedNs};
}

std::list<ScanCache::Entry>::iterator ScanCache::find(const QString &path)
{
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&path](const Entry &entry) { return entry.path == path; });
}

bool ScanCache::isWanted(const QString &path) const
{
    return path == m_shown || m_wanted.contains(path);
}

bool ScanCache::makeRoom(bool keepWanted, std::list<Entry> &released)
{
    const auto decoded = [this] {
        return m_decodesRunning +
               int(std::count_if(m_entries.begin(), m_entries.end(),
                                 [](const Entry &e) { return !e.scan.isNull(); }));
    };
    // With capacity 3, two scans held and one decode running make 3, so one scan goes and the
    // coming decode has its place.
    while (decoded() >= m_capacity) {
        auto victim = std::find_if(m_entries.rbegin(), m_entries.rend(), [&](const Entry &e) {
            return !e.scan.isNull() && !(keepWanted && isWanted(e.path));
        });
        if (victim == m_entries.rend())
            return false;
        // A reverse iterator's base() lies one element further on, hence the step back to the
        // victim itself.
        released.splice(released.end(), m_entries, std::prev(victim.base()));
    }
    return true;
}

void ScanCache::insert(Entry entry, std::list<Entry> &released)
{
    m_entries.push_front(std::move(entry));
    // A damaged file found out costs nothing to hold, but is only worth holding nearby.
    for (auto it = std::next(m_entries.begin()); it != m_entries.end();) {
        // Taken before the splice, after which the iterator would lead on through `released`.
        const auto next = std::next(it);
        if (it->scan.isNull() && !isWanted(it->path))
            released.splice(released.end(), m_entries, it);
        it = next;
    }
}

ScanImage ScanCache::take(const QString &path)
{
    // Stamped before decoding: a file written to meanwhile keeps the older stamp and is decoded
    // anew next time.
    const FileStamp stamp = stampOf(path);
    std::list<Entry> released; // freed once the lock is let go
    std::unique_lock lock(m_mutex);
    m_shown = path;
    m_wanted.clear();
    m_requests.clear();
    // A second round follows a wait: the worker's result is returned if its stamp matches, or else
    // dropped and the file decoded here.
    for (;;) {
        const auto held = find(path);
        if (held != m_entries.end() && held->stamp == stamp) {
            m_entries.splice(m_entries.begin(), m_entries, held);
            return held->scan;
        }
        if (held != m_entries.end())
            released.splice(released.end(), m_entries, held);
        if (m_workerDecoding != path)
            break;
        m_changed.wait(lock, [&] { return m_workerDecoding != path; });
    }
    // The outcome is ignored, as the scan to be shown is decoded even when no room can be made.
    makeRoom(false, released);
    ++m_decodesRunning;
    lock.unlock();
    released.clear();

    ScanImage scan = m_decoder(path);
    lock.lock();
    --m_decodesRunning;
    insert({path, stamp, scan}, released);
    return scan;
}

void ScanCache::request(const QString &path)
{
    {
        const std::lock_guard lock(m_mutex);
        m_shown = path;
        m_wanted.clear();
        m_requests = QStringList{path};
    }
    m_changed.notify_all();
}

void ScanCache::prefetch(const QStringList &paths)
{
    {
        const std::lock_guard lock(m_mutex);
        // The worker empties m_requests as it goes, while m_wanted stays whole to protect these
        // scans in makeRoom().
        m_wanted = paths;
        m_requests = paths;
    }
    m_changed.notify_all();
}

bool ScanCache::holds(const QString &path) const
{
    const FileStamp stamp = stampOf(path);
    const std::lock_guard lock(m_mutex);
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry &entry) {
        return entry.path == path && entry.stamp == stamp;
    });
}

bool ScanCache::isBusy() const
{
    const std::lock_guard lock(m_mutex);
    return !m_requests.isEmpty() || !m_workerDecoding.isEmpty();
}

void ScanCache::work()
{
    while (const std::optional<QString> path = nextRequest()) {
        decodeInBackground(*path);
        // Called with the mutex free, also for a file that was already held or no longer wanted.
        if (m_decoded)
            m_decoded(*path);
    }
}

std::optional<QString> ScanCache::nextRequest()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stopping || !m_requests.isEmpty(); });
    if (m_stopping)
        return std::nullopt;
    return m_requests.takeFirst();
}

void ScanCache::decodeInBackground(const QString &path)
{
    const FileStamp stamp = stampOf(path);
    // Declared before the locks, so that scans let go are freed with the lock let go.
    std::list<Entry> released;
    ScanImage scan;
    {
        const std::lock_guard lock(m_mutex);
        const auto held = find(path);
        if (held != m_entries.end() && held->stamp == stamp)
            return;
        if (held != m_entries.end())
            released.splice(released.end(), m_entries, held);
        // The wishes may have changed since the request was taken. A request that finds no room is
        // dropped, not queued again.
        if (!isWanted(path) || !makeRoom(true, released))
            return;
        m_workerDecoding = path;
        ++m_decodesRunning;
    }
    released.clear();
    scan = m_decoder(path);
    {
        const std::lock_guard lock(m_mutex);
        --m_decodesRunning;
        // Cleared under the same lock as the insertion, so a waiting take() finds the result as
        // soon as it sees the worker done.
        m_workerDecoding.clear();
        if (isWanted(path))
            insert({path, stamp, std::move(scan)}, released);
    }
    m_changed.notify_all();
}

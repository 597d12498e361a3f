#include "viewer/RowBands.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Below this many pixels waking the helper costs more than it saves.
constexpr qsizetype kSplitFrom = 256 * 1024;
// Small enough that the calling thread never waits long for the helper's last band.
constexpr int kBands = 16;

// One frame's bands, taken in turn by whichever thread is free.
struct Job {
    const std::function<void(int, int)> &draw;
    int rows;
    std::atomic<int> next{0};

    void takeBands()
    {
        for (int band; (band = next.fetch_add(1, std::memory_order_relaxed)) < kBands;)
            draw(rows * band / kBands, rows * (band + 1) / kBands);
    }
};

class Helper {
public:
    Helper() : m_thread([this] { run(); }) {}
    ~Helper()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    // Shares the job with the helper thread and draws bands until none is left; then waits
    // for the band the helper may still be drawing.
    void share(Job &job)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_offered = &job;
        }
        m_changed.notify_all();
        job.takeBands();
        std::unique_lock lock(m_mutex);
        if (m_offered == &job)
            m_offered = nullptr; // the helper never came to it
        m_changed.wait(lock, [this] { return !m_busy; });
    }

    // One frame at a time: a second caller meanwhile draws alone.
    std::mutex &frameMutex() { return m_frame; }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_quit || m_offered; });
            if (m_quit)
                return;
            Job *job = std::exchange(m_offered, nullptr);
            m_busy = true;
            lock.unlock();
            job->takeBands();
            lock.lock();
            m_busy = false;
            m_changed.notify_all();
        }
    }

    std::mutex m_frame;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Job *m_offered = nullptr;
    bool m_busy = false;
    bool m_quit = false;
    std::thread m_thread; // last: started once the rest is ready
};

} // namespace

void RowBands::drawInBands(int rows, qsizetype pixels,
                           const std::function<void(int from, int to)> &draw)
{
    // Asked once: the count is read from the system's files.
    static const bool secondCore = std::thread::hardware_concurrency() >= 2;
    if (pixels < kSplitFrom || rows < kBands || !secondCore)
        return draw(0, rows);
    static Helper helper;
    std::unique_lock frame(helper.frameMutex(), std::try_to_lock);
    if (!frame.owns_lock())
        return draw(0, rows);
    Job job{draw, rows};
    helper.share(job);
}

#include "viewer/ScanBuffers.h"

#include "model/PageMemory.h"

#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace {

struct Mapping {
    void *data;
    size_t size; // as passed to PageMemory
};

// Decodes run on the worker, the first-frame thread and the GUI thread at once.
std::mutex poolMutex;
std::vector<Mapping> kept; // the most recently given back last

// The kept mapping closest in size to `bytes`, taken out of the pool; nullptr data if none.
Mapping takeKept(size_t bytes)
{
    const std::lock_guard lock(poolMutex);
    if (kept.empty())
        return {nullptr, 0};
    const auto distance = [bytes](const Mapping &m) {
        return m.size > bytes ? m.size - bytes : bytes - m.size;
    };
    auto best = kept.begin();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (distance(*it) < distance(*best))
            best = it;
    const Mapping taken = *best;
    kept.erase(best);
    return taken;
}

} // namespace

ScanBuffer ScanBuffer::take(size_t bytes)
{
    if (bytes == 0)
        return {};
    try {
        const Mapping reused = takeKept(bytes);
        // Growing maps in only the pages added; shrinking gives the rest back.
        void *data = reused.data ? PageMemory::remap(reused.data, reused.size, bytes)
                                 : PageMemory::map(bytes);
        return ScanBuffer(static_cast<uchar *>(data), bytes);
    } catch (const std::bad_alloc &) {
        return {};
    }
}

ScanBuffer::ScanBuffer(ScanBuffer &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

ScanBuffer &ScanBuffer::operator=(ScanBuffer &&other) noexcept
{
    ScanBuffer gone(std::move(other)); // our old mapping goes with it
    std::swap(m_data, gone.m_data);
    std::swap(m_size, gone.m_size);
    return *this;
}

ScanBuffer::~ScanBuffer()
{
    if (!m_data)
        return;
    Mapping dropped{nullptr, 0};
    {
        const std::lock_guard lock(poolMutex);
        kept.push_back({m_data, m_size});
        if (int(kept.size()) > kKept) {
            dropped = kept.front();
            kept.erase(kept.begin());
        }
    }
    PageMemory::unmap(dropped.data, dropped.size);
}

int ScanBuffer::keptCount()
{
    const std::lock_guard lock(poolMutex);
    return int(kept.size());
}

size_t ScanBuffer::keptBytes()
{
    const std::lock_guard lock(poolMutex);
    size_t bytes = 0;
    for (const Mapping &m : kept)
        bytes += PageMemory::mappedSize(m.size);
    return bytes;
}

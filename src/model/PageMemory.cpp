/*
 * Rounds sizes to pages, passes the work to the platform layer and turns its failures into
 * exceptions. Callers keep the byte counts they asked for; mappedSize() derives the real size
 * again on each call, so remap() and unmap() must be given the same count as before.
 */
#include "model/PageMemory.h"

#include "platform/SystemMemory.h"

#include <algorithm>
#include <new>

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

size_t roundUp(size_t bytes, size_t unit)
{
    // With a unit of 4096, 5000 bytes become 8192, while an exact multiple stays unchanged.
    return (bytes + unit - 1) / unit * unit;
}

} // namespace

namespace PageMemory {

size_t mappedSize(size_t bytes)
{
    // Whole huge pages let the kernel place the mapping on a huge page boundary.
    return roundUp(bytes, bytes >= kHugePage ? kHugePage : platform::pageSize());
}

void *map(size_t bytes, NewPages pages)
{
    if (bytes == 0)
        return nullptr;
    const size_t size = mappedSize(bytes);
    void *mapping = platform::mapPages(size);
    if (!mapping)
        throw std::bad_alloc();
    adviseHugePages(mapping, size);
    if (pages == NewPages::MappedIn)
        populate(mapping, size);
    return mapping;
}

void *remap(void *mapping, size_t oldBytes, size_t newBytes, NewPages pages)
{
    if (!mapping)
        return map(newBytes, pages);
    if (newBytes == 0) {
        unmap(mapping, oldBytes);
        return nullptr;
    }
    const size_t oldSize = mappedSize(oldBytes);
    const size_t newSize = mappedSize(newBytes);
    // Growth inside the rounding needs no system call: with 4 KB pages, 5000 and 8000 bytes both
    // take 8192.
    if (newSize == oldSize)
        return mapping;
    void *moved = platform::remapPages(mapping, oldSize, newSize);
    if (!moved)
        throw std::bad_alloc();
    if (newSize > oldSize) {
        adviseHugePages(moved, newSize);
        if (pages == NewPages::MappedIn)
            populate(static_cast<char *>(moved) + oldSize, newSize - oldSize);
    }
    return moved;
}

void unmap(void *mapping, size_t bytes)
{
    if (mapping)
        platform::unmapPages(mapping, mappedSize(bytes));
}

void adviseHugePages(void *begin, size_t bytes)
{
    // The start is rounded up and the end down, so partly covered huge pages are left out. A range
    // from 1 MB to 5 MB is advised from 2 MB to 4 MB.
    const auto first = roundUp(reinterpret_cast<uintptr_t>(begin), kHugePage);
    const auto end = (reinterpret_cast<uintptr_t>(begin) + bytes) / kHugePage * kHugePage;
    if (first < end)
        platform::preferLargePages(reinterpret_cast<void *>(first), end - first);
}

void populate(void *begin, size_t bytes)
{
    // Rounded outward, since a buffer from the heap need not start or end on a page boundary.
    const uintptr_t first =
        reinterpret_cast<uintptr_t>(begin) / platform::pageSize() * platform::pageSize();
    const uintptr_t end = roundUp(reinterpret_cast<uintptr_t>(begin) + bytes, platform::pageSize());
    if (first < end)
        platform::populatePages(reinterpret_cast<void *>(first), end - first);
}

QByteArray uninitializedBytes(qsizetype size, qsizetype spare)
{
    QByteArray bytes;
    bytes.reserve(size + spare);
    adviseHugePages(bytes.data(), size_t(bytes.capacity()));
    populate(bytes.data(), size_t(bytes.capacity()));
    // Stays within the reserved capacity, so the buffer just mapped in is kept.
    bytes.resize(size);
    return bytes;
}

void PopulateAhead::step(const char *p)
{
    // With the writer at 1 MB and pages ready up to 2 MB, this maps in up to 5 MB, or to the
    // buffer's end if that is nearer.
    char *const until = std::min(m_end, const_cast<char *>(p) + 2 * kStep);
    if (m_done < until) {
        populate(m_done, size_t(until - m_done));
        m_done = until;
    }
}

} // namespace PageMemory

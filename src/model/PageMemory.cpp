#include "model/PageMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14, newer than some C libraries' headers
#endif

#include <algorithm>
#include <new>

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

size_t roundUp(size_t bytes, size_t unit)
{
    return (bytes + unit - 1) / unit * unit;
}

size_t pageSize()
{
    static const size_t size = size_t(sysconf(_SC_PAGESIZE));
    return size;
}

} // namespace

namespace PageMemory {

size_t mappedSize(size_t bytes)
{
    // Whole huge pages let the kernel place the mapping on a huge page boundary.
    return roundUp(bytes, bytes >= kHugePage ? kHugePage : pageSize());
}

void *map(size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    const size_t size = mappedSize(bytes);
    void *mapping = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        throw std::bad_alloc();
    adviseHugePages(mapping, size);
    populate(mapping, size);
    return mapping;
}

void *remap(void *mapping, size_t oldBytes, size_t newBytes)
{
    if (!mapping)
        return map(newBytes);
    if (newBytes == 0) {
        unmap(mapping, oldBytes);
        return nullptr;
    }
    const size_t oldSize = mappedSize(oldBytes);
    const size_t newSize = mappedSize(newBytes);
    if (newSize == oldSize)
        return mapping;
    void *moved = mremap(mapping, oldSize, newSize, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED)
        throw std::bad_alloc();
    if (newSize > oldSize) {
        adviseHugePages(moved, newSize);
        populate(static_cast<char *>(moved) + oldSize, newSize - oldSize);
    }
    return moved;
}

void unmap(void *mapping, size_t bytes)
{
    if (mapping)
        munmap(mapping, mappedSize(bytes));
}

void adviseHugePages(void *begin, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    const auto first = roundUp(reinterpret_cast<uintptr_t>(begin), kHugePage);
    const auto end = (reinterpret_cast<uintptr_t>(begin) + bytes) / kHugePage * kHugePage;
    if (first < end)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(begin);
    Q_UNUSED(bytes);
#endif
}

void populate(void *begin, size_t bytes)
{
    const uintptr_t first = reinterpret_cast<uintptr_t>(begin) / pageSize() * pageSize();
    const uintptr_t end = roundUp(reinterpret_cast<uintptr_t>(begin) + bytes, pageSize());
    // Without it (kernels before 5.14) the pages are mapped as they are touched.
    if (first < end)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_POPULATE_WRITE);
}

QByteArray uninitializedBytes(qsizetype size, qsizetype spare)
{
    QByteArray bytes;
    bytes.reserve(size + spare);
    adviseHugePages(bytes.data(), size_t(bytes.capacity()));
    populate(bytes.data(), size_t(bytes.capacity()));
    bytes.resize(size);
    return bytes;
}

void PopulateAhead::step(const char *p)
{
    char *const until = std::min(m_end, const_cast<char *>(p) + 2 * kStep);
    if (m_done < until) {
        populate(m_done, size_t(until - m_done));
        m_done = until;
    }
}

} // namespace PageMemory

/*
 * Takes private anonymous pages from the kernel with mmap, and resizes and releases them. No sizes
 * are remembered here, so the caller keeps each block's size and passes it back. The results of
 * the two madvise hints are ignored, as the pages work the same without them.
 */
#include "platform/SystemMemory.h"

#include <sys/mman.h>
#include <unistd.h>
#ifdef __APPLE__
#include <sys/sysctl.h>
#endif

#include <cstring>

#if defined(__linux__) && !defined(MADV_POPULATE_WRITE)
#define MADV_POPULATE_WRITE 23 // Linux 5.14, newer than some C libraries' headers
#endif

namespace platform {

std::size_t pageSize()
{
    // Asked of the system once, on the first call, and kept.
    static const std::size_t size = std::size_t(::sysconf(_SC_PAGESIZE));
    return size;
}

std::uint64_t physicalMemoryBytes()
{
#ifdef __APPLE__
    std::uint64_t bytes = 0;
    std::size_t size = sizeof bytes;
    // 0 means that the size could not be learnt.
    return ::sysctlbyname("hw.memsize", &bytes, &size, nullptr, 0) == 0 ? bytes : 0;
#else
    return std::uint64_t(::sysconf(_SC_PHYS_PAGES)) * pageSize();
#endif
}

void *mapPages(std::size_t bytes)
{
    void *pages =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports a refusal with MAP_FAILED, which is not a null pointer.
    return pages == MAP_FAILED ? nullptr : pages;
}

void *remapPages(void *pages, std::size_t oldBytes, std::size_t newBytes)
{
#ifdef __linux__
    // The block may move, so after a success only the returned address may be used.
    void *moved = ::mremap(pages, oldBytes, newBytes, MREMAP_MAYMOVE);
    return moved == MAP_FAILED ? nullptr : moved;
#else
    // Old and new pages exist together during the copy. The old ones are released only once the
    // new ones are there, so a refusal loses nothing.
    void *moved = mapPages(newBytes);
    if (moved) {
        std::memcpy(moved, pages, oldBytes < newBytes ? oldBytes : newBytes);
        unmapPages(pages, oldBytes);
    }
    return moved;
#endif
}

void unmapPages(void *pages, std::size_t bytes)
{
    ::munmap(pages, bytes);
}

void preferLargePages(void *pages, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    ::madvise(pages, bytes, MADV_HUGEPAGE);
#else
    (void)pages;
    (void)bytes;
#endif
}

void populatePages(void *pages, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    // Without it (kernels before 5.14) the pages are mapped as they are touched.
    ::madvise(pages, bytes, MADV_POPULATE_WRITE);
#else
    (void)pages;
    (void)bytes;
#endif
}

} // namespace platform

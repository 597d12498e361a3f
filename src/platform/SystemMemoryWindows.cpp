#include "platform/SystemMemory.h"

#include <windows.h>

#include <cstring>

namespace platform {

std::size_t pageSize()
{
    static const std::size_t size = [] {
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        return std::size_t(system.dwPageSize);
    }();
    return size;
}

std::uint64_t physicalMemoryBytes()
{
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? std::uint64_t(status.ullTotalPhys) : 0;
}

void *mapPages(std::size_t bytes)
{
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void *remapPages(void *pages, std::size_t oldBytes, std::size_t newBytes)
{
    // Windows cannot grow a reservation in place; the contents move.
    void *moved = mapPages(newBytes);
    if (moved) {
        std::memcpy(moved, pages, oldBytes < newBytes ? oldBytes : newBytes);
        unmapPages(pages, oldBytes);
    }
    return moved;
}

void unmapPages(void *pages, std::size_t)
{
    VirtualFree(pages, 0, MEM_RELEASE);
}

void preferLargePages(void *, std::size_t)
{
    // Large pages on Windows need a right ("Lock pages in memory") volunteers' accounts lack,
    // and must be asked for when the pages are made; ordinary pages it is.
}

void populatePages(void *pages, std::size_t bytes)
{
    // Committed pages are still faulted in one by one as they are first written; a write to
    // each does it now. Their contents are zero already.
    auto *page = static_cast<volatile char *>(pages);
    for (std::size_t at = 0; at < bytes; at += pageSize())
        page[at] = 0;
}

} // namespace platform

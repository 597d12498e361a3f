#pragma once

#include <cstddef>
#include <cstdint>

// Memory straight from the system, in whole pages: large buffers (decoded scans, the index's
// cell pages) that must not go through the allocator's zero-filled, fragmented heap.
namespace platform {

std::size_t pageSize();
std::uint64_t physicalMemoryBytes();

// Readable and writable pages, zero-filled by the system; nullptr when refused.
void *mapPages(std::size_t bytes);
// The pages grown or shrunk to newBytes, moved when they must be; the contents kept up to the
// smaller size. nullptr when refused, the old pages then untouched.
void *remapPages(void *pages, std::size_t oldBytes, std::size_t newBytes);
void unmapPages(void *pages, std::size_t bytes);
// Asks for large pages where the system gives them; nothing where it does not.
void preferLargePages(void *pages, std::size_t bytes);
// Faults the pages in now, so a later writer does not pay for it page by page.
void populatePages(void *pages, std::size_t bytes);

} // namespace platform

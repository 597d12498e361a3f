#pragma once

#include <QByteArray>

#include <cstddef>

// Anonymous memory for large buffers. The first touch of an ordinary 4 KB page is costly
// here (microseconds per page), so large buffers ask for transparent huge pages before they
// are filled, and grow or shrink by remapping rather than copying.
namespace PageMemory {

// The bytes a mapping of `bytes` actually takes: whole pages, whole huge pages when large.
size_t mappedSize(size_t bytes);
// A zero-filled mapping of mappedSize(bytes); nullptr for 0. Throws std::bad_alloc.
void *map(size_t bytes);
// Resizes a mapping made by map() (sizes as passed to map); the contents up to the smaller
// size stay, new bytes are zero. May move the mapping. Throws std::bad_alloc.
void *remap(void *mapping, size_t oldBytes, size_t newBytes);
void unmap(void *mapping, size_t bytes);

// Asks for huge pages over the whole huge pages inside [begin, begin + bytes). Only pages not
// yet touched benefit.
void adviseHugePages(void *begin, size_t bytes);
// `size` bytes of unspecified content and `spare` more of capacity, advised as above before
// anything is written to them.
QByteArray uninitializedBytes(qsizetype size, qsizetype spare = 0);

} // namespace PageMemory

#pragma once

#include <QByteArray>

#include <cstddef>

// Anonymous memory for large buffers. A page first touched from our own code costs a trap
// that is very slow here (tens of microseconds per 4 KB page), so large buffers ask for
// transparent huge pages before they are filled and have their pages mapped in one call
// ahead of use; mappings grow or shrink by remapping rather than copying.
namespace PageMemory {

// The bytes a mapping of `bytes` actually takes: whole pages, whole huge pages when large.
size_t mappedSize(size_t bytes);
// Whether new pages are mapped in at once or left for the owner to map in (populate) or
// fault in as it fills them.
enum class NewPages { MappedIn, OnDemand };
// A zero-filled mapping of mappedSize(bytes); nullptr for 0. Throws std::bad_alloc.
void *map(size_t bytes, NewPages pages = NewPages::MappedIn);
// Resizes a mapping made by map() (sizes as passed to map); the contents up to the smaller
// size stay, new bytes are zero. May move the mapping. Throws std::bad_alloc.
void *remap(void *mapping, size_t oldBytes, size_t newBytes, NewPages pages = NewPages::MappedIn);
void unmap(void *mapping, size_t bytes);

// Asks for huge pages over the whole huge pages inside [begin, begin + bytes). Only pages not
// yet touched benefit.
void adviseHugePages(void *begin, size_t bytes);
// Maps in every page of [begin, begin + bytes) now, in one call.
void populate(void *begin, size_t bytes);
// `size` bytes of unspecified content and `spare` more of capacity, advised and mapped in.
QByteArray uninitializedBytes(qsizetype size, qsizetype spare = 0);

// Maps in the pages of a buffer that is filled front to back, a step ahead of the writer.
class PopulateAhead {
public:
    PopulateAhead(char *begin, char *end) : m_done(begin), m_end(end) {}
    // The writer is at p and writes a little more before the next call.
    void at(const char *p)
    {
        if (m_done - p < kStep)
            step(p);
    }

private:
    static constexpr ptrdiff_t kStep = ptrdiff_t(2) << 20;
    void step(const char *p);

    char *m_done;
    char *m_end;
};

} // namespace PageMemory

#pragma once

#include <QtGlobal>

#include <cstddef>

// Memory for decoded scans. A fresh mapping costs a trap per page the first time it is
// written, and the system zero-fills every page the decoder is about to overwrite anyway;
// so a scan let go gives its mapping back here, mapped in, and the next decode takes it,
// resized without copying. A few mappings are kept, as many as a switch and the prefetch
// take in turn; the rest go back to the system.
class ScanBuffer {
public:
    // Room for `bytes`, mapped in; its content is whatever the last user left. Empty (null
    // data) when there is no memory for it.
    static ScanBuffer take(size_t bytes);

    ScanBuffer() = default;
    ScanBuffer(ScanBuffer &&other) noexcept;
    ScanBuffer &operator=(ScanBuffer &&other) noexcept;
    ScanBuffer(const ScanBuffer &) = delete;
    ScanBuffer &operator=(const ScanBuffer &) = delete;
    // Gives the mapping back for the next decode.
    ~ScanBuffer();

    uchar *data() const { return m_data; }
    size_t size() const { return m_size; }

    // Mappings kept for reuse, and bytes they hold: what tells the pool keeps to its bound.
    static int keptCount();
    static size_t keptBytes();
    // At most this many are kept.
    static constexpr int kKept = 2;

private:
    ScanBuffer(uchar *data, size_t size) : m_data(data), m_size(size) {}

    uchar *m_data = nullptr;
    size_t m_size = 0;
};

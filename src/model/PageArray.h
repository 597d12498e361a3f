#pragma once

#include "model/PageMemory.h"

#include <algorithm>
#include <atomic>
#include <type_traits>
#include <utility>

// A growable array of plain items in a mapping of its own (see PageMemory): large arrays get
// huge pages, and growing or shrinking remaps instead of copying. Room is mapped in only as
// items fill it, a step ahead, so room reserved and not used costs no memory. A copy shares
// the items until one of the two changes them (the items are copied then), so that a snapshot
// handed to another thread costs nothing up front; as with QByteArray, each PageArray object
// is used by one thread at a time, while the items they share may be read by any. T must be
// trivially copyable and its default value all zero bytes.
template <typename T> class PageArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PageArray() = default;
    PageArray(const PageArray &other) { share(other); }
    PageArray(PageArray &&other) noexcept { swap(other); }
    PageArray &operator=(const PageArray &other)
    {
        if (this != &other) {
            PageArray copy(other);
            swap(copy);
        }
        return *this;
    }
    PageArray &operator=(PageArray &&other) noexcept
    {
        PageArray gone(std::move(other)); // our old items go with it
        swap(gone);
        return *this;
    }
    ~PageArray() { release(); }

    void swap(PageArray &other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_mappedIn, other.m_mappedIn);
        std::swap(m_sharers, other.m_sharers);
    }

    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }
    T *data()
    {
        detach();
        return m_data;
    }
    const T *data() const { return m_data; }
    T &operator[](size_t i)
    {
        detach();
        return m_data[i];
    }
    const T &operator[](size_t i) const { return m_data[i]; }
    // Bytes mapped for the array.
    size_t bytesHeld() const
    {
        return m_capacity ? PageMemory::mappedSize(m_capacity * sizeof(T)) : 0;
    }

    // `count` more items at the end, left for the caller to fill.
    T *appendUninitialized(size_t count)
    {
        detach();
        if (m_size + count > m_capacity)
            grow(m_size + count);
        T *added = m_data + m_size;
        m_size += count;
        mapInAhead();
        return added;
    }
    // Room for `count` items in all without growing.
    void reserve(size_t count)
    {
        detach();
        if (count > m_capacity)
            resize(count);
    }
    // `count` default items before index `at`.
    void insert(size_t at, size_t count)
    {
        appendUninitialized(count);
        std::copy_backward(m_data + at, m_data + m_size - count, m_data + m_size);
        std::fill_n(m_data + at, count, T{});
    }
    // Gives back most of the room once the items take less than a quarter of it.
    void erase(size_t at, size_t count)
    {
        detach();
        std::copy(m_data + at + count, m_data + m_size, m_data + at);
        m_size -= count;
        if (m_size < m_capacity / 4)
            resize(2 * m_size);
    }
    // Gives back the room beyond the items.
    void shrinkToFit()
    {
        detach();
        resize(m_size);
    }

private:
    // Items are mapped in this far ahead of the last one, in steps of this size.
    static constexpr size_t kMapInStep = size_t(2) << 20;

    void resize(size_t capacity)
    {
        m_data = static_cast<T *>(PageMemory::remap(
            m_data, m_capacity * sizeof(T), capacity * sizeof(T), PageMemory::NewPages::OnDemand));
        // The mapping is rounded up to whole pages; use all of it.
        m_capacity = capacity ? PageMemory::mappedSize(capacity * sizeof(T)) / sizeof(T) : 0;
        m_mappedIn = std::min(m_mappedIn, m_capacity * sizeof(T));
    }
    void grow(size_t needed) { resize(std::max(needed, m_capacity * 2)); }
    // Maps in the pages of the items and a step beyond, in whole steps.
    void mapInAhead()
    {
        const size_t used = m_size * sizeof(T);
        if (used <= m_mappedIn)
            return;
        const size_t until = std::min(m_capacity * sizeof(T), (used / kMapInStep + 2) * kMapInStep);
        PageMemory::populate(reinterpret_cast<char *>(m_data) + m_mappedIn, until - m_mappedIn);
        m_mappedIn = until;
    }

    void share(const PageArray &other)
    {
        if (!other.m_data)
            return;
        if (!other.m_sharers)
            other.m_sharers = new std::atomic<int>(1);
        other.m_sharers->fetch_add(1, std::memory_order_relaxed);
        m_data = other.m_data;
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        m_mappedIn = other.m_mappedIn;
        m_sharers = other.m_sharers;
    }
    // Our items become our own, copied when another array still shares them.
    void detach()
    {
        if (!m_sharers)
            return;
        if (m_sharers->load(std::memory_order_acquire) == 1) {
            delete std::exchange(m_sharers, nullptr);
            return;
        }
        PageArray own;
        std::copy_n(m_data, m_size, own.appendUninitialized(m_size));
        swap(own);
    }
    void release() noexcept
    {
        if (m_sharers) {
            if (m_sharers->fetch_sub(1, std::memory_order_acq_rel) != 1)
                return;
            delete m_sharers;
        }
        PageMemory::unmap(m_data, m_capacity * sizeof(T));
    }

    T *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    size_t m_mappedIn = 0; // bytes from m_data on
    // How many arrays share the items; null while this one holds them alone.
    mutable std::atomic<int> *m_sharers = nullptr;
};

#pragma once

#include "model/PageMemory.h"

#include <algorithm>
#include <type_traits>
#include <utility>

// A growable array of plain items in a mapping of its own (see PageMemory): large arrays get
// huge pages, and growing or shrinking remaps instead of copying. T must be trivially
// copyable and its default value all zero bytes.
template <typename T> class PageArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PageArray() = default;
    PageArray(const PageArray &other) { *this = other; }
    PageArray(PageArray &&other) noexcept { swap(other); }
    PageArray &operator=(const PageArray &other)
    {
        if (this != &other) {
            PageArray copy;
            copy.appendUninitialized(other.m_size);
            std::copy_n(other.m_data, other.m_size, copy.m_data);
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
    ~PageArray() { PageMemory::unmap(m_data, m_capacity * sizeof(T)); }

    void swap(PageArray &other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }

    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }
    T *data() { return m_data; }
    const T *data() const { return m_data; }
    T &operator[](size_t i) { return m_data[i]; }
    const T &operator[](size_t i) const { return m_data[i]; }
    // Bytes mapped for the array.
    size_t bytesHeld() const
    {
        return m_capacity ? PageMemory::mappedSize(m_capacity * sizeof(T)) : 0;
    }

    // `count` more items at the end, left for the caller to fill.
    T *appendUninitialized(size_t count)
    {
        if (m_size + count > m_capacity)
            grow(m_size + count);
        T *added = m_data + m_size;
        m_size += count;
        return added;
    }
    // Room for `count` items in all without growing.
    void reserve(size_t count)
    {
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
        std::copy(m_data + at + count, m_data + m_size, m_data + at);
        m_size -= count;
        if (m_size < m_capacity / 4)
            resize(2 * m_size);
    }
    // Gives back the room beyond the items.
    void shrinkToFit()
    {
        m_data =
            static_cast<T *>(PageMemory::remap(m_data, m_capacity * sizeof(T), m_size * sizeof(T)));
        m_capacity = m_size;
    }

private:
    void resize(size_t capacity)
    {
        m_data = static_cast<T *>(
            PageMemory::remap(m_data, m_capacity * sizeof(T), capacity * sizeof(T)));
        m_capacity = capacity ? PageMemory::mappedSize(capacity * sizeof(T)) / sizeof(T) : 0;
    }
    void grow(size_t needed)
    {
        const size_t capacity = std::max(needed, m_capacity * 2);
        m_data = static_cast<T *>(
            PageMemory::remap(m_data, m_capacity * sizeof(T), capacity * sizeof(T)));
        // The mapping is rounded up to whole pages; use all of it.
        m_capacity = PageMemory::mappedSize(capacity * sizeof(T)) / sizeof(T);
    }

    T *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

#pragma once

#include <cstddef>
#include <cstdint>

// Finds the bytes that end fields, moving forward through a buffer 64 bytes at a time: one
// bit per byte instead of one test per byte, since most fields are a few bytes long.
class FieldScanner {
public:
    FieldScanner(const char *begin, const char *end) : m_begin(begin), m_end(end) {}

    // The first byte from p on that ends a plain field (";", CR, LF, a control byte but NUL
    // and TAB), or end.
    const char *nextPlainStop(const char *p) { return next(p, m_plain, &plainStops); }
    // The first double quote, CR or LF from p on, or end.
    const char *nextQuotedStop(const char *p) { return next(p, m_quoted, &quotedStops); }

private:
    // One bit per byte of the 64 from block on.
    struct Mask {
        const char *block = nullptr;
        uint64_t bits = 0;
    };
    using Stops = uint64_t (*)(const char *block);
    static uint64_t plainStops(const char *block);
    static uint64_t quotedStops(const char *block);

    const char *next(const char *p, Mask &mask, Stops stops)
    {
        while (p < m_end) {
            const char *block = m_begin + (size_t(p - m_begin) & ~size_t(63));
            if (block != mask.block)
                mask = {block, blockStops(block, stops)};
            if (const uint64_t bits = mask.bits >> (p - block))
                return p + __builtin_ctzll(bits);
            p = block + 64;
        }
        return m_end;
    }
    uint64_t blockStops(const char *block, Stops stops) const;

    const char *m_begin;
    const char *m_end;
    Mask m_plain;
    Mask m_quoted;
};

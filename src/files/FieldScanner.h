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
    const char *nextPlainStop(const char *p) { return next(p, &Masks::plainStop); }
    // The first double quote, CR or LF from p on, or end.
    const char *nextQuotedStop(const char *p) { return next(p, &Masks::quotedStop); }

private:
    struct Masks {
        uint64_t plainStop = 0;
        uint64_t quotedStop = 0;
    };

    const char *next(const char *p, uint64_t Masks::*stops)
    {
        while (p < m_end) {
            const char *block = m_begin + (size_t(p - m_begin) & ~size_t(63));
            if (block != m_block)
                load(block);
            if (const uint64_t bits = m_masks.*stops >> (p - block))
                return p + __builtin_ctzll(bits);
            p = block + 64;
        }
        return m_end;
    }
    void load(const char *block);

    const char *m_begin;
    const char *m_end;
    const char *m_block = nullptr;
    Masks m_masks;
};

/*
 * Turns 64 bytes into a mask whose bit i tells whether byte i is a stop, 16 bytes at a time with
 * SSE2 and one by one otherwise. The forward search gets its masks through blockStops, which runs
 * the classifier it is given.
 */
#include "files/FieldScanner.h"

#include "files/ByteClasses.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

#ifdef __SSE2__
template <typename Match> uint64_t matches(const char *block, Match match)
{
    uint64_t bits = 0;
    for (int i = 0; i < 64; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + i));
        // One bit per byte: the second group of 16 lands in bits 16 to 31.
        bits |= uint64_t(uint16_t(_mm_movemask_epi8(match(v)))) << i;
    }
    return bits;
}

__m128i equal(__m128i v, char c)
{
    return _mm_cmpeq_epi8(v, _mm_set1_epi8(c));
}
#else
template <typename Match> uint64_t matches(const char *block, Match match)
{
    uint64_t bits = 0;
    for (int i = 0; i < 64; ++i)
        bits |= uint64_t(match(block[i])) << i;
    return bits;
}
#endif

} // namespace

uint64_t FieldScanner::plainStops(const char *block)
{
#ifdef __SSE2__
    return matches(block, [](__m128i v) {
        // Bytes below 0x20 but NUL and TAB (CR and LF among them), and ";".
        const __m128i below20 = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1f)), v);
        // The minimum above is unsigned, so bytes from 0x80 up, as in UTF-8 letters, do not count
        // as control bytes.
        const __m128i control =
            _mm_andnot_si128(_mm_or_si128(equal(v, 0), equal(v, '\t')), below20);
        return _mm_or_si128(control, equal(v, ';'));
    });
#else
    return matches(block, [](char c) { return ByteClasses::is(c, ByteClasses::kPlainStop); });
#endif
}

uint64_t FieldScanner::quotedStops(const char *block)
{
#ifdef __SSE2__
    return matches(block, [](__m128i v) {
        return _mm_or_si128(equal(v, '"'), _mm_or_si128(equal(v, '\r'), equal(v, '\n')));
    });
#else
    return matches(block,
                   [](char c) { return c == '"' || ByteClasses::is(c, ByteClasses::kLineEnd); });
#endif
}

uint64_t FieldScanner::blockStops(const char *block, Stops stops) const
{
    if (m_end - block >= 64)
        return stops(block);
    // The last block is read from a copy: NUL after the end ends nothing.
    char last[64] = {};
    // With 10 bytes left only those are copied, so bits 10 to 63 stay clear and no stop is
    // reported past the end.
    std::memcpy(last, block, size_t(m_end - block));
    return stops(last);
}

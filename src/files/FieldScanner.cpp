#include "files/FieldScanner.h"

#include "files/ByteClasses.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

#ifdef __SSE2__
uint64_t bits(__m128i match)
{
    return uint16_t(_mm_movemask_epi8(match));
}
#endif

} // namespace

void FieldScanner::load(const char *block)
{
    m_block = block;
    // The last block is read from a copy: NUL after the end ends nothing.
    char last[64] = {};
    if (m_end - block < 64) {
        std::memcpy(last, block, size_t(m_end - block));
        block = last;
    }
    m_masks = {};
#ifdef __SSE2__
    for (int i = 0; i < 64; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + i));
        const auto is = [&](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
        // Bytes below 0x20 but NUL and TAB: the control bytes that end a plain field,
        // CR and LF among them.
        const __m128i control = _mm_andnot_si128(
            _mm_or_si128(is(0), is('\t')), _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1f)), v));
        m_masks.plainStop |= bits(_mm_or_si128(control, is(';'))) << i;
        m_masks.quotedStop |= bits(_mm_or_si128(is('"'), _mm_or_si128(is('\r'), is('\n')))) << i;
    }
#else
    for (int i = 0; i < 64; ++i) {
        m_masks.plainStop |= uint64_t(ByteClasses::is(block[i], ByteClasses::kPlainStop)) << i;
        const bool quotedStop = block[i] == '"' || ByteClasses::is(block[i], ByteClasses::kLineEnd);
        m_masks.quotedStop |= uint64_t(quotedStop) << i;
    }
#endif
}

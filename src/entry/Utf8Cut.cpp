#include "entry/Utf8Cut.h"

#include <unicode/utf8.h>

#include <algorithm>

QByteArrayView cutOnCharacter(QByteArrayView text, qsizetype maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // Decoding from the start, rather than backing up over continuation bytes, cuts undecodable
    // text into the same units the collation sees. A character is at most 4 bytes long.
    const auto *bytes = reinterpret_cast<const uint8_t *>(text.data());
    const auto length = int32_t(std::min(text.size(), maxBytes + 4));
    int32_t end = 0;
    for (int32_t next = 0; next <= maxBytes;) {
        end = next;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        (void)c;
    }
    return text.first(end);
}

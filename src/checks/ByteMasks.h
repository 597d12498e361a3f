#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <cstring>

// Tests of a cell's bytes eight at a time, for the checks that read most cells of every row.
// A mask has the high bit of each byte that passes; an ASCII test never passes a byte of a
// multi-byte UTF-8 character or any other byte from 0x80 up.
namespace ByteMasks {

constexpr uint64_t kOnes = 0x0101010101010101u;
constexpr uint64_t kHighs = 0x8080808080808080u;

// Bytes equal to the ASCII byte `ascii`.
constexpr uint64_t equalTo(uint64_t word, char ascii)
{
    const uint64_t x = word ^ (kOnes * uint8_t(ascii));
    return ~(((x & ~kHighs) + ~kHighs) | x) & kHighs;
}

// The ASCII digits 0 to 9.
constexpr uint64_t digits(uint64_t word)
{
    const uint64_t low = word & ~kHighs;
    return (low + kOnes * (0x80 - '0')) & ~(low + kOnes * (0x80 - '9' - 1)) & ~word & kHighs;
}

// The union of `mask` over words covering every byte of the text, some of them twice; bytes
// beyond the text are never read. Gives nothing about where a byte stands.
template <typename Mask> uint64_t anyOf(QByteArrayView text, Mask mask)
{
    const char *bytes = text.data();
    const qsizetype size = text.size();
    const auto load = [bytes](qsizetype at, qsizetype width) {
        uint64_t value = 0;
        std::memcpy(&value, bytes + at, size_t(width));
        return value;
    };
    if (size >= 8) {
        uint64_t found = mask(load(size - 8, 8));
        for (qsizetype at = 0; at + 8 < size; at += 8)
            found |= mask(load(at, 8));
        return found;
    }
    if (size >= 4)
        return mask(load(0, 4) | load(size - 4, 4) << 32);
    if (size > 0)
        return mask(uint64_t(uint8_t(bytes[0])) | uint64_t(uint8_t(bytes[size / 2])) << 8 |
                    uint64_t(uint8_t(bytes[size - 1])) << 16);
    return 0;
}

} // namespace ByteMasks

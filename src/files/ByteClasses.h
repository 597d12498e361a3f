#pragma once

#include <array>
#include <cstdint>

// How the index file format treats each byte value.
namespace ByteClasses {

enum : uint8_t {
    kLineEnd = 1,   // CR, LF
    kSpace = 2,     // 0x00 to 0x20 but the line ends: skipped after a field, blank in a line
    kPlainStop = 4, // ends a plain field: ";", a line end, a control byte but NUL and TAB
    kQuoteIt = 8,   // makes the writer quote a field: 0x00 to 0x20, the double quote, ";"
};

inline constexpr std::array<uint8_t, 256> kTable = [] {
    std::array<uint8_t, 256> classes{};
    for (int b = 0; b <= 0x20; ++b)
        classes[b] |= kSpace | kQuoteIt;
    for (int b = 0x01; b < 0x20; ++b)
        if (b != '\t')
            classes[b] |= kPlainStop;
    for (int b : {'\r', '\n'})
        classes[b] = (classes[b] & ~kSpace) | kLineEnd;
    classes[';'] |= kPlainStop | kQuoteIt;
    classes['"'] |= kQuoteIt;
    return classes;
}();

inline bool is(char byte, uint8_t byteClass)
{
    return kTable[uint8_t(byte)] & byteClass;
}

} // namespace ByteClasses

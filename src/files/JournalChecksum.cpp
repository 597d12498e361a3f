#include "files/JournalChecksum.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace {

constexpr uint32_t kPolynomial = 0x82f63b78u; // CRC-32C, reflected

// Eight tables: one step of the loop takes eight bytes at once.
using Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables makeTables()
{
    Tables tables{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1) ? kPolynomial : 0);
        tables[0][byte] = crc;
    }
    for (size_t table = 1; table < 8; ++table)
        for (size_t byte = 0; byte < 256; ++byte) {
            const uint32_t previous = tables[table - 1][byte];
            tables[table][byte] = (previous >> 8) ^ tables[0][previous & 0xff];
        }
    return tables;
}

constexpr Tables kTables = makeTables();

} // namespace

uint32_t journalChecksum(QByteArrayView bytes, uint32_t crc)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    size_t left = size_t(bytes.size());
    crc = ~crc;
    for (; left >= 8; p += 8, left -= 8) {
        uint32_t low;
        uint32_t high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + 4, 4);
        low = qFromLittleEndian(low) ^ crc;
        high = qFromLittleEndian(high);
        crc = kTables[7][low & 0xff] ^ kTables[6][(low >> 8) & 0xff] ^
              kTables[5][(low >> 16) & 0xff] ^ kTables[4][low >> 24] ^ kTables[3][high & 0xff] ^
              kTables[2][(high >> 8) & 0xff] ^ kTables[1][(high >> 16) & 0xff] ^
              kTables[0][high >> 24];
    }
    for (; left > 0; ++p, --left)
        crc = (crc >> 8) ^ kTables[0][(crc ^ *p) & 0xff];
    return ~crc;
}

#include "files/JournalChecksum.h"

#include <QtEndian>

#include <array>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define WPISOWNIK_CRC32_INSTRUCTION 1
#include <nmmintrin.h>
#endif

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

#ifdef WPISOWNIK_CRC32_INSTRUCTION

// One CRC32 instruction waits for the one before it, but three independent ones run side by
// side: the bytes go in three stretches at a time, and the CRCs of the later stretches are
// joined to the first by carrying it over their length, as over as many zero bytes. That
// carry is linear, so four tables of 256 apply it a byte of the CRC at a time.
constexpr size_t kLongStretch = 8192;
constexpr size_t kShortStretch = 256;

// Column n: what bit n of a CRC becomes.
using Operator = std::array<uint32_t, 32>;

constexpr uint32_t applied(const Operator &op, uint32_t crc)
{
    uint32_t result = 0;
    for (size_t bit = 0; crc != 0; crc >>= 1, ++bit)
        if (crc & 1)
            result ^= op[bit];
    return result;
}

constexpr Operator squared(const Operator &op)
{
    Operator result{};
    for (size_t bit = 0; bit < 32; ++bit)
        result[bit] = applied(op, op[bit]);
    return result;
}

// Carries a CRC over `bytes` zero bytes (a power of two).
constexpr Operator zerosOperator(size_t bytes)
{
    Operator op{}; // one zero bit
    op[0] = kPolynomial;
    for (size_t bit = 1; bit < 32; ++bit)
        op[bit] = 1u << (bit - 1);
    for (size_t bits = 1; bits < bytes * 8; bits *= 2)
        op = squared(op);
    return op;
}

using CarryTables = std::array<std::array<uint32_t, 256>, 4>;

constexpr CarryTables carryTables(size_t bytes)
{
    const Operator op = zerosOperator(bytes);
    CarryTables tables{};
    for (uint32_t byte = 0; byte < 256; ++byte)
        for (size_t table = 0; table < 4; ++table)
            tables[table][byte] = applied(op, byte << (8 * table));
    return tables;
}

constexpr CarryTables kLongCarry = carryTables(kLongStretch);
constexpr CarryTables kShortCarry = carryTables(kShortStretch);

uint32_t carried(const CarryTables &tables, uint32_t crc)
{
    return tables[0][crc & 0xff] ^ tables[1][(crc >> 8) & 0xff] ^ tables[2][(crc >> 16) & 0xff] ^
           tables[3][crc >> 24];
}

uint64_t load64(const unsigned char *p)
{
    uint64_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Runs of three stretches of `stretch` bytes while the bytes last.
__attribute__((target("sse4.2"))) uint64_t threeStretches(const unsigned char *&p, size_t &left,
                                                          uint64_t crc, size_t stretch,
                                                          const CarryTables &carry)
{
    for (; left >= 3 * stretch; p += 2 * stretch, left -= 3 * stretch) {
        uint64_t second = 0;
        uint64_t third = 0;
        for (const unsigned char *end = p + stretch; p != end; p += 8) {
            crc = _mm_crc32_u64(crc, load64(p));
            second = _mm_crc32_u64(second, load64(p + stretch));
            third = _mm_crc32_u64(third, load64(p + 2 * stretch));
        }
        crc = carried(carry, uint32_t(crc)) ^ uint32_t(second);
        crc = carried(carry, uint32_t(crc)) ^ uint32_t(third);
    }
    return crc;
}

__attribute__((target("sse4.2"))) uint32_t crcByInstruction(const unsigned char *p, size_t left,
                                                            uint32_t start)
{
    uint64_t crc = ~start;
    for (; left > 0 && (reinterpret_cast<uintptr_t>(p) & 7) != 0; ++p, --left)
        crc = _mm_crc32_u8(uint32_t(crc), *p);
    crc = threeStretches(p, left, crc, kLongStretch, kLongCarry);
    crc = threeStretches(p, left, crc, kShortStretch, kShortCarry);
    for (; left >= 8; p += 8, left -= 8)
        crc = _mm_crc32_u64(crc, load64(p));
    for (; left > 0; ++p, --left)
        crc = _mm_crc32_u8(uint32_t(crc), *p);
    return ~uint32_t(crc);
}

#endif

} // namespace

uint32_t JournalChecksum::byTables(QByteArrayView bytes, uint32_t crc)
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

bool JournalChecksum::hasInstruction()
{
#ifdef WPISOWNIK_CRC32_INSTRUCTION
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse4.2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

uint32_t JournalChecksum::byInstruction(QByteArrayView bytes, uint32_t crc)
{
#ifdef WPISOWNIK_CRC32_INSTRUCTION
    return crcByInstruction(reinterpret_cast<const unsigned char *>(bytes.data()),
                            size_t(bytes.size()), crc);
#else
    return byTables(bytes, crc);
#endif
}

uint32_t journalChecksum(QByteArrayView bytes, uint32_t crc)
{
    static const bool instruction = JournalChecksum::hasInstruction();
    return instruction ? JournalChecksum::byInstruction(bytes, crc)
                       : JournalChecksum::byTables(bytes, crc);
}

#pragma once

#include <QByteArrayView>

#include <cstdint>

// CRC-32C (Castagnoli) of the bytes, continued from `crc` (0 to begin): the check that every
// journal record carries, so that a torn or damaged record is never replayed, and the
// fingerprint of an index file. Computed by the processor's CRC32 instruction (SSE4.2) where
// it has one, by tables elsewhere; both give the same value.
uint32_t journalChecksum(QByteArrayView bytes, uint32_t crc = 0);

namespace JournalChecksum {

// By tables alone, on any processor.
uint32_t byTables(QByteArrayView bytes, uint32_t crc = 0);
// Whether this processor has the CRC32 instruction.
bool hasInstruction();
// By the instruction; call only where hasInstruction().
uint32_t byInstruction(QByteArrayView bytes, uint32_t crc = 0);

} // namespace JournalChecksum

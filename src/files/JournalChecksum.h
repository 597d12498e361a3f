#pragma once

#include <QByteArrayView>

#include <cstdint>

// CRC-32C (Castagnoli) of the bytes, continued from `crc` (0 to begin): the check that every
// journal record carries, so that a torn or damaged record is never replayed.
uint32_t journalChecksum(QByteArrayView bytes, uint32_t crc = 0);

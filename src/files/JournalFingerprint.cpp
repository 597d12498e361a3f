/*
 * Pairs a byte count with a checksum; an empty file gives size 0, which stays distinct from
 * absent()'s -1.
 */
#include "files/JournalFingerprint.h"

#include "files/JournalChecksum.h"
#include "files/JournalFormat.h"

JournalFingerprint JournalFingerprint::ofBytes(QByteArrayView bytes)
{
    return {int64_t(bytes.size()), journalChecksum(bytes)};
}

JournalFingerprint JournalFingerprint::ofFile(const QString &path)
{
    const std::optional<QByteArray> bytes = readFileBytes(path);
    return bytes ? ofBytes(*bytes) : absent();
}

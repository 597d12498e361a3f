#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>

// What an index file held when its journal began, to tell later whether the file on disk is
// still that content: its size and checksum, or no file at all (a new index not yet saved).
struct JournalFingerprint {
    int64_t size = -1; // -1: there was no file
    uint32_t checksum = 0;

    static JournalFingerprint ofBytes(QByteArrayView bytes);
    // The file as it stands now; absent when it does not exist or cannot be read.
    static JournalFingerprint ofFile(const QString &path);
    static JournalFingerprint absent() { return {}; }

    friend bool operator==(const JournalFingerprint &, const JournalFingerprint &) = default;
};

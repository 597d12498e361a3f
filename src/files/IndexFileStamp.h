#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <cstdint>

// What the file of the open index held when this window last read or wrote it: its size, its
// modification time and its content's checksum, or no file at all. Tells before a save
// whether someone else has written the file since.
struct IndexFileStamp {
    qint64 size = -1; // -1: there was no file
    QDateTime modified;
    uint32_t checksum = 0;

    // `bytes`, which the file held while its modification time was `modified`.
    static IndexFileStamp ofBytes(QByteArrayView bytes, const QDateTime &modified);
    // The file as it stands now, read whole; no file when it is not a regular file.
    static IndexFileStamp ofFile(const QString &path);

    // Whether the file at `path` still holds what the stamp says: no file as there was none,
    // or the same size and time, or, where the time alone differs, the same content.
    bool matches(const QString &path) const;
};

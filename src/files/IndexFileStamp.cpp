#include "files/IndexFileStamp.h"

#include "files/IndexFile.h"
#include "files/JournalChecksum.h"

#include <QFileInfo>

IndexFileStamp IndexFileStamp::ofBytes(QByteArrayView bytes, const QDateTime &modified)
{
    return {bytes.size(), modified, journalChecksum(bytes)};
}

IndexFileStamp IndexFileStamp::ofFile(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return {};
    // The time before the read: a write during the read then shows as a changed time.
    const QDateTime modified = file.lastModified();
    const Outcome<QByteArray> bytes = readWholeFile(path);
    return bytes ? ofBytes(*bytes, modified) : IndexFileStamp{};
}

bool IndexFileStamp::matches(const QString &path) const
{
    const QFileInfo file(path);
    if (!file.exists())
        return size < 0;
    if (size < 0 || !file.isFile() || file.size() != size)
        return false;
    if (file.lastModified() == modified)
        return true;
    // Touched, or written again with the same bytes: only the content tells.
    const Outcome<QByteArray> bytes = readWholeFile(path);
    return bytes && bytes->size() == size && journalChecksum(*bytes) == checksum;
}

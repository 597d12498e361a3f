#include "files/IndexBackup.h"

#include "files/FolderSync.h"

#include "model/SystemPath.h"
#include "platform/SystemFiles.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

bool copyAll(int from, int to)
{
    char buffer[1 << 16];
    for (;;) {
        const std::int64_t got = platform::readSome(from, buffer, sizeof buffer);
        if (got <= 0)
            return got == 0;
        if (!platform::writeAll(to, buffer, std::size_t(got)))
            return false;
    }
}

// A copy under a name that must not exist yet; nothing is left behind when it fails.
bool copyToNewFile(const platform::Path &from, const platform::Path &to)
{
    const int source = platform::openForReading(from);
    if (source < 0)
        return false;
    const int target =
        platform::createFile(to, platform::Create::Exclusive, platform::permissionsOf(from));
    bool copied = false;
    if (target >= 0) {
        copied = copyAll(source, target) && platform::syncAll(target);
        copied = platform::closeFile(target) && copied;
        if (!copied) {
            std::error_code ignored;
            std::filesystem::remove(to, ignored);
        }
    }
    platform::closeFile(source);
    return copied;
}

} // namespace

QString backupPath(const QString &indexPath)
{
    return indexPath + QStringLiteral(".kopia");
}

bool moveToBackup(const QString &indexPath)
{
    const platform::Path from = systemPath(indexPath);
    const platform::Path to = systemPath(backupPath(indexPath));
    // A new link never replaces an existing name.
    bool made = platform::makeHardLink(from, to);
    if (!made && (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK))
        made = copyToNewFile(from, to);
    // The backup's name, durable before the index file is replaced.
    if (made)
        syncFolderOf(indexPath);
    return made;
}

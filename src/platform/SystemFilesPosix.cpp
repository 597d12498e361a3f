/*
 * Carries out the file operations with direct system calls, leaving errno as the system set it in
 * most failures. Opens go through one helper that repeats a call broken off by a signal. For a
 * durable save the caller writes with writeAll, syncs the file, closes it and then calls
 * replaceFile; that one syncs only the folder, so the file's own sync has to come first.
 */
#include "platform/SystemFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

namespace {

// 2 s and 5 ns give 2000000005.
std::int64_t nanoseconds(const timespec &t)
{
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// `permissions` counts only when the flags contain O_CREAT. O_CLOEXEC keeps the descriptor from
// passing to a program started by exec.
int openWithoutInterruption(const Path &path, int flags, unsigned permissions = 0)
{
    int file;
    do
        file = ::open(path.c_str(), flags | O_CLOEXEC, permissions);
    while (file < 0 && errno == EINTR);
    return file;
}

} // namespace

int createFile(const Path &path, Create how, unsigned permissions)
{
    // With O_TRUNC a file already there is emptied but keeps its old permissions; with O_EXCL it
    // makes the open fail with EEXIST.
    const int flags = O_WRONLY | O_CREAT | (how == Create::Truncate ? O_TRUNC : O_EXCL);
    return openWithoutInterruption(path, flags, permissions & 07777);
}

int openForReading(const Path &path)
{
    return openWithoutInterruption(path, O_RDONLY);
}

std::FILE *openRegularFileForReading(const Path &path)
{
    struct stat info;
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (::stat(path.c_str(), &info) != 0)
        return nullptr;
    if (!S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return nullptr;
    }
    // O_NONBLOCK keeps the open of a FIFO put there since the check from waiting.
    const int file = openWithoutInterruption(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (file < 0)
        return nullptr;
    std::FILE *stream = nullptr;
    if (::fstat(file, &info) == 0 && S_ISREG(info.st_mode))
        stream = ::fdopen(file, "rb");
    else
        errno = EINVAL;
    // After a successful fdopen the stream owns the descriptor and fclose closes both; without a
    // stream it has to be closed here.
    if (!stream)
        ::close(file);
    return stream;
}

bool writeAll(int file, const char *data, std::size_t size)
{
    // write may take less than it was given: after 3000 of 8192 bytes the loop goes on with the
    // other 5192. When false is returned, part of the data may be in the file already.
    while (size > 0) {
        const ssize_t written = ::write(file, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

std::int64_t readSome(int file, char *buffer, std::size_t size)
{
    ssize_t got;
    do
        got = ::read(file, buffer, size);
    while (got < 0 && errno == EINTR);
    return got;
}

bool truncateToEmpty(int file)
{
    // ftruncate does not move the file position; without the seek the next write would land at the
    // old offset and leave zeros before it.
    return ::ftruncate(file, 0) == 0 && ::lseek(file, 0, SEEK_SET) == 0;
}

bool closeFile(int file)
{
    return ::close(file) == 0;
}

bool syncData(int file)
{
#ifdef __APPLE__
    // fsync on macOS leaves the data in the drive's cache.
    return ::fcntl(file, F_FULLFSYNC) == 0;
#else
    return ::fdatasync(file) == 0;
#endif
}

bool syncAll(int file)
{
#ifdef __APPLE__
    return ::fcntl(file, F_FULLFSYNC) == 0;
#else
    return ::fsync(file) == 0;
#endif
}

bool syncFolder(const Path &folder)
{
    const int file = openWithoutInterruption(folder, O_RDONLY | O_DIRECTORY);
    if (file < 0)
        return false;
    const bool synced = syncAll(file);
    // The close comes first in the condition so that it happens even when the sync failed.
    return ::close(file) == 0 && synced;
}

bool replaceFile(const Path &from, const Path &to)
{
    // rename works only within one file system. A false from the next step is different: the new
    // file is then in place, but its folder entry may not be on the disk.
    if (::rename(from.c_str(), to.c_str()) != 0)
        return false;
    // A bare name such as "a.txt" has an empty parent path, which stands for the current folder.
    return syncFolder(to.parent_path().empty() ? Path(".") : to.parent_path());
}

bool makeHardLink(const Path &existing, const Path &newName)
{
    return ::link(existing.c_str(), newName.c_str()) == 0;
}

FileStamp stampOf(const Path &path)
{
    struct stat info;
    // Every failure of stat, not just a file that is absent, gives a stamp with `exists` false,
    // and such a stamp is never the same file as another.
    if (::stat(path.c_str(), &info) != 0)
        return {};
    FileStamp stamp;
    stamp.exists = true;
    stamp.regular = S_ISREG(info.st_mode);
    stamp.device = std::uint64_t(info.st_dev);
    stamp.fileId = std::uint64_t(info.st_ino);
    stamp.size = std::uint64_t(info.st_size);
    stamp.links = std::uint64_t(info.st_nlink);
#ifdef __APPLE__
    stamp.modifiedNs = nanoseconds(info.st_mtimespec);
    stamp.changedNs = nanoseconds(info.st_ctimespec);
#else
    stamp.modifiedNs = nanoseconds(info.st_mtim);
    stamp.changedNs = nanoseconds(info.st_ctim);
#endif
    return stamp;
}

unsigned permissionsOf(const Path &path)
{
    struct stat info;
    // The mask drops the file type: 0100644 becomes 0644.
    return ::stat(path.c_str(), &info) == 0 ? unsigned(info.st_mode & 07777) : kOwnerOnly;
}

} // namespace platform

#include "platform/SystemFiles.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace platform {

namespace {

// The C runtime's errno for what Windows reported, so callers word one kind of error.
bool failWithSystemError()
{
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        errno = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        errno = EACCES;
        break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        errno = EBUSY;
        break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        errno = EEXIST;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_NOT_SAME_DEVICE:
        errno = EXDEV;
        break;
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
        errno = EPERM; // as link() on a file system without links
        break;
    case ERROR_TOO_MANY_LINKS:
        errno = EMLINK;
        break;
    default:
        errno = EIO;
    }
    return false;
}

HANDLE systemHandle(int file)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(file));
}

// Windows counts in 100 ns from 1601; in nanoseconds from then the count would not fit.
std::int64_t nanosecondsSince1970(std::int64_t ticksSince1601)
{
    constexpr std::int64_t kTicksFrom1601To1970 = 116444736000000000;
    return (ticksSince1601 - kTicksFrom1601To1970) * 100;
}

std::int64_t nanosecondsSince1970(FILETIME time)
{
    return nanosecondsSince1970(
        std::int64_t((std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime));
}

HANDLE openForInformation(const Path &path)
{
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder cannot be opened; only the attributes asked
    // for, and every sharing allowed, so an open of another program does not stand in the way.
    return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

} // namespace

int createFile(const Path &path, Create how, unsigned permissions)
{
    const int flags = _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT |
                      (how == Create::Truncate ? _O_TRUNC : _O_EXCL);
    const int mode = (permissions & 0200) ? (_S_IREAD | _S_IWRITE) : _S_IREAD;
    int file = -1;
    _wsopen_s(&file, path.c_str(), flags, _SH_DENYNO, mode);
    return file;
}

int openForReading(const Path &path)
{
    int file = -1;
    _wsopen_s(&file, path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0);
    return file;
}

std::FILE *openRegularFileForReading(const Path &path)
{
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        failWithSystemError();
        return nullptr;
    }
    // Devices and pipes open like files on Windows too; only a file on a disk is read.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        errno = EINVAL;
        return nullptr;
    }
    const int file = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (file < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE *stream = _fdopen(file, "rb");
    if (!stream)
        _close(file);
    return stream;
}

bool writeAll(int file, const char *data, std::size_t size)
{
    while (size > 0) {
        const unsigned chunk = size > (1u << 30) ? (1u << 30) : unsigned(size);
        const int written = _write(file, data, chunk);
        if (written <= 0)
            return false;
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

std::int64_t readSome(int file, char *buffer, std::size_t size)
{
    return _read(file, buffer, size > (1u << 30) ? (1u << 30) : unsigned(size));
}

bool truncateToEmpty(int file)
{
    return _chsize_s(file, 0) == 0 && _lseeki64(file, 0, SEEK_SET) == 0;
}

bool closeFile(int file)
{
    return _close(file) == 0;
}

bool syncData(int file)
{
    // Windows has no lighter flush for the data alone.
    return syncAll(file);
}

bool syncAll(int file)
{
    const HANDLE handle = systemHandle(file);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return false;
    }
    return FlushFileBuffers(handle) ? true : failWithSystemError();
}

bool syncFolder(const Path &)
{
    // NTFS journals its folders itself; a replace or link made with write-through is already
    // on the disk, and a folder cannot be flushed without administrator rights.
    return true;
}

bool replaceFile(const Path &from, const Path &to)
{
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? true
               : failWithSystemError();
}

bool makeHardLink(const Path &existing, const Path &newName)
{
    return CreateHardLinkW(newName.c_str(), existing.c_str(), nullptr) ? true
                                                                       : failWithSystemError();
}

FileStamp stampOf(const Path &path)
{
    const HANDLE handle = openForInformation(path);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    FileStamp stamp;
    BY_HANDLE_FILE_INFORMATION file;
    if (GetFileInformationByHandle(handle, &file)) {
        stamp.exists = true;
        stamp.regular = GetFileType(handle) == FILE_TYPE_DISK &&
                        !(file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
        stamp.device = file.dwVolumeSerialNumber;
        stamp.fileId = (std::uint64_t(file.nFileIndexHigh) << 32) | file.nFileIndexLow;
        stamp.size = (std::uint64_t(file.nFileSizeHigh) << 32) | file.nFileSizeLow;
        stamp.links = file.nNumberOfLinks;
        stamp.modifiedNs = nanosecondsSince1970(file.ftLastWriteTime);
        // ChangeTime also moves when only the metadata changes; not every file system has it.
        FILE_BASIC_INFO times;
        const bool changeTime =
            GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times) &&
            times.ChangeTime.QuadPart != 0;
        stamp.changedNs =
            changeTime ? std::int64_t(times.ChangeTime.QuadPart) * 100 : stamp.modifiedNs;
    }
    CloseHandle(handle);
    return stamp;
}

unsigned permissionsOf(const Path &path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return kOwnerOnly;
    return (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0644;
}

} // namespace platform

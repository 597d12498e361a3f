#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>

// What the program needs from the file system beyond Qt's files, for POSIX systems and Windows.
// Files are plain descriptors on both (the C runtime's on Windows, so Qt can share them); paths
// are std::filesystem paths, wide on Windows, so Polish letters reach the system whole. A call
// that fails returns -1 or false with errno set, also where Windows reported the error.
namespace platform {

using Path = std::filesystem::path;

// Opening for writing: a journal starts empty and private; a backup copy must not overwrite.
enum class Create { Truncate, Exclusive };

// Read and write permissions of the owner, group and others, as POSIX counts them; Windows
// keeps only whether the owner may write.
constexpr unsigned kOwnerOnly = 0600;

int createFile(const Path &path, Create how, unsigned permissions = kOwnerOnly);
int openForReading(const Path &path);
// Only a regular file: opening a FIFO waits for a writer, possibly for ever, and opening a
// device may hang or act on it. Checked before the open and again on what was opened.
std::FILE *openRegularFileForReading(const Path &path);

bool writeAll(int file, const char *data, std::size_t size);
// -1 on an error, 0 at the end.
std::int64_t readSome(int file, char *buffer, std::size_t size);
bool truncateToEmpty(int file);
bool closeFile(int file);

// The file's bytes on the disk (its data and size; not necessarily its times).
bool syncData(int file);
// The file's bytes and all its metadata on the disk.
bool syncAll(int file);
// Entries made, renamed or removed in the folder are on the disk.
bool syncFolder(const Path &folder);

// Puts `from` in the place of `to` in one step, durably: a reader sees the old file or the new.
bool replaceFile(const Path &from, const Path &to);
// A second name for an existing file, on the same volume.
bool makeHardLink(const Path &existing, const Path &newName);

// What tells one file from another and one state of it from the next.
struct FileStamp {
    bool exists = false;
    bool regular = false;
    std::uint64_t device = 0;
    std::uint64_t fileId = 0;
    std::uint64_t size = 0;
    std::uint64_t links = 0;
    std::int64_t modifiedNs = 0;
    // The last change of the file's data or metadata (inode change, or Windows' ChangeTime).
    std::int64_t changedNs = 0;

    bool sameFileAs(const FileStamp &other) const
    {
        return exists && other.exists && device == other.device && fileId == other.fileId;
    }
};

FileStamp stampOf(const Path &path);
// The permissions of an existing file, as for createFile.
unsigned permissionsOf(const Path &path);

} // namespace platform

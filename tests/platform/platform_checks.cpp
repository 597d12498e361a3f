// The platform layer against the real system: natively on Linux, and as a Windows program
// under Wine. Plain C++, no Qt, so the Windows build needs nothing but the cross compiler.
#include "platform/SystemFiles.h"
#include "platform/SystemMemory.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifndef _WIN32
#include <sys/stat.h> // mkfifo, for the FIFO case
#endif

namespace {

// Failed checks so far, over all the cases. A failure does not stop the run, so one run can report
// several; main turns the count into the exit status.
int failures = 0;

// The errno printed is whatever the last call to set it left behind. It explains a failed platform
// call, but after a plain comparison it may be a leftover from earlier.
void check(bool ok, const char *what, int line)
{
    if (!ok) {
        ++failures;
        std::printf("FAIL line %d: %s (errno %d)\n", line, what, errno);
    }
}
// A macro, so that the message carries the text of the condition and the caller's line. The
// condition is evaluated exactly once, so calls that write, close or replace files can stand
// inside it.
#define CHECK(condition) check((condition), #condition, __LINE__)

using platform::Path;

// A folder with Polish letters in its name, so that every path below has them.
struct Scratch {
    // The clock count in the name keeps the folder of one run or case apart from another's.
    Path folder = std::filesystem::temp_directory_path() /
                  (Path(u8"wpisownik-próba-") +=
                   std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    Scratch() { std::filesystem::create_directories(folder); }
    // The overload with an error code reports a failed removal there instead of throwing, since an
    // exception leaving a destructor would end the program.
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Taking char8_t makes Path read the name as UTF-8 on both systems, whatever the narrow
    // encoding of the platform is.
    Path operator/(const char8_t *name) const { return folder / Path(name); }
};

// Reads in binary, so line ends are not translated. A file that cannot be opened gives an empty
// string, so a match with some text also shows that the file is there.
std::string contents(const Path &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool writeFile(const Path &path, const std::string &text, platform::Create how)
{
    const int file = platform::createFile(path, how);
    if (file < 0)
        return false;
    const bool written =
        platform::writeAll(file, text.data(), text.size()) && platform::syncData(file);
    // The close comes first in the condition, so the descriptor is released even when writing or
    // syncing failed.
    return platform::closeFile(file) && written;
}

void durableWriteAndReplace()
{
    Scratch scratch;
    const Path index = scratch / u8"Żółkiew zażółć.b.csv";
    const Path saved = scratch / u8"Żółkiew zażółć.b.csv.nowy";
    CHECK(writeFile(index, "stary", platform::Create::Truncate));
    CHECK(writeFile(index, "stare wiersze", platform::Create::Truncate));
    CHECK(contents(index) == "stare wiersze");
    CHECK(writeFile(saved, "nowe wiersze", platform::Create::Truncate));
    CHECK(platform::replaceFile(saved, index));
    CHECK(contents(index) == "nowe wiersze");
    CHECK(!std::filesystem::exists(saved));
    // The replace changed names in the folder, not only file data, so the folder is synced as
    // well.
    CHECK(platform::syncFolder(scratch.folder));

    // Emptied and written again, as a journal starts over.
    const int file = platform::createFile(index, platform::Create::Truncate);
    CHECK(platform::writeAll(file, "abc", 3) && platform::truncateToEmpty(file));
    // The result "xy" needs both the length and the write position back at zero: without the
    // emptying the file would hold "abcxy", and with the position left at 3 there would be three
    // zero bytes before "xy".
    CHECK(platform::writeAll(file, "xy", 2) && platform::syncAll(file));
    CHECK(platform::closeFile(file));
    CHECK(contents(index) == "xy");

    const int reader = platform::openForReading(index);
    char buffer[8];
    // The buffer has room for 8 bytes and the file holds 2, so the first read comes back short
    // with 2 and the next gives 0 for the end of the file.
    CHECK(platform::readSome(reader, buffer, sizeof buffer) == 2 && buffer[0] == 'x');
    CHECK(platform::readSome(reader, buffer, sizeof buffer) == 0);
    CHECK(platform::closeFile(reader));
}

// Windows refuses to replace a file another program holds open; the rows on the disk must then
// stay as they were, and the replace succeed once it is let go. POSIX replaces the name and the
// reader keeps the old file.
void replaceWhileHeldOpen()
{
    Scratch scratch;
    const Path index = scratch / u8"ślub.m.csv";
    const Path saved = scratch / u8"ślub.m.csv.nowy";
    CHECK(writeFile(index, "stare", platform::Create::Truncate));
    CHECK(writeFile(saved, "nowe", platform::Create::Truncate));
    const int holder = platform::openForReading(index);
    CHECK(holder >= 0);
    // Kept in a variable because the two systems expect opposite results. No other call may come
    // between this one and the errno check below.
    const bool replaced = platform::replaceFile(saved, index);
#ifdef _WIN32
    CHECK(!replaced && (errno == EACCES || errno == EBUSY));
    CHECK(contents(index) == "stare");
    CHECK(platform::closeFile(holder));
    CHECK(platform::replaceFile(saved, index));
#else
    CHECK(replaced);
    // Filled with zeros, so the 5 bytes read below are already terminated when they are made into
    // a string.
    char buffer[8] = {};
    CHECK(platform::readSome(holder, buffer, sizeof buffer) == 5 && std::string(buffer) == "stare");
    CHECK(platform::closeFile(holder));
#endif
    CHECK(contents(index) == "nowe");
}

void backupLinkAndExclusiveCopy()
{
    Scratch scratch;
    const Path index = scratch / u8"zgony Łódź.d.csv";
    const Path backup = scratch / u8"zgony Łódź.d.csv.kopia";
    CHECK(writeFile(index, "wiersze", platform::Create::Truncate));
    CHECK(platform::makeHardLink(index, backup));
    const platform::FileStamp first = platform::stampOf(index);
    const platform::FileStamp second = platform::stampOf(backup);
    // The link count belongs to the file, not to a name, so both stamps show 2.
    CHECK(first.sameFileAs(second) && first.links == 2 && second.links == 2);
    CHECK(contents(backup) == "wiersze");
    // A backup never replaces an existing name, neither as a link nor as a copy.
    CHECK(!platform::makeHardLink(index, backup) && errno == EEXIST);
    // Exclusive creation must fail on a name already taken, and the contents checked next show
    // that the attempt did not empty the file.
    CHECK(platform::createFile(backup, platform::Create::Exclusive) < 0 && errno == EEXIST);
    CHECK(contents(backup) == "wiersze");
}

void stamps()
{
    Scratch scratch;
    const Path index = scratch / u8"chrzty Więcbork.b.csv";
    // A missing file gives a stamp with exists unset, so a caller can ask about a name before
    // creating it.
    CHECK(!platform::stampOf(index).exists);
    CHECK(writeFile(index, "12345", platform::Create::Truncate));
    const platform::FileStamp stamp = platform::stampOf(index);
    CHECK(stamp.exists && stamp.regular && stamp.size == 5 && stamp.links == 1);
    // Counted from 1970 on both systems: between 2020 and 2100.
    CHECK(stamp.modifiedNs > 1577836800LL * 1000000000 &&
          stamp.modifiedNs < 4102444800LL * 1000000000);
    const platform::FileStamp folder = platform::stampOf(scratch.folder);
    CHECK(folder.exists && !folder.regular && !folder.sameFileAs(stamp));
    // Octal 0200 is the owner's write bit.
    CHECK(platform::permissionsOf(index) & 0200);
}

void onlyRegularScansOpen()
{
    Scratch scratch;
    const Path scan = scratch / u8"skan źródłowy.jpg";
    CHECK(writeFile(scan, "\xff\xd8", platform::Create::Truncate));
    std::FILE *opened = platform::openRegularFileForReading(scan);
    // fgetc gives the byte as an unsigned value, so 0xff arrives as 255 and is not mistaken for
    // EOF.
    CHECK(opened && std::fgetc(opened) == 0xff);
    if (opened)
        std::fclose(opened);
    CHECK(!platform::openRegularFileForReading(scratch.folder));
    CHECK(!platform::openRegularFileForReading(scratch / u8"nie ma.jpg"));
#ifdef _WIN32
    CHECK(!platform::openRegularFileForReading(Path(u8"NUL")));
#else
    CHECK(!platform::openRegularFileForReading(Path("/dev/null")));
    const Path fifo = scratch / u8"kolejka.jpg";
    CHECK(::mkfifo(fifo.c_str(), 0600) == 0);
    CHECK(!platform::openRegularFileForReading(fifo)); // returns at once, waits for no writer
#endif
}

void memoryPages()
{
    const std::size_t page = platform::pageSize();
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 6144 & 6143
    // is not.
    CHECK(page >= 4096 && (page & (page - 1)) == 0);
    CHECK(platform::physicalMemoryBytes() >= (std::uint64_t(64) << 20));
    const std::size_t bytes = 64 * page;
    auto *pages = static_cast<unsigned char *>(platform::mapPages(bytes));
    CHECK(pages != nullptr);
    if (!pages)
        return;
    platform::preferLargePages(pages, bytes);
    // Neither the large page hint nor populating may alter what the program sees: the pages must
    // still read as zeros afterwards.
    platform::populatePages(pages, bytes);
    bool zero = true;
    for (std::size_t i = 0; i < bytes; ++i)
        zero = zero && pages[i] == 0;
    CHECK(zero);
    std::memset(pages, 0x5a, bytes);
    // Growing may move the block, so from here on only the new pointer is used. With 4096-byte
    // pages it goes from 262144 to 1048576 bytes.
    auto *grown = static_cast<unsigned char *>(platform::remapPages(pages, bytes, 4 * bytes));
    CHECK(grown != nullptr);
    if (!grown)
        return;
    CHECK(grown[0] == 0x5a && grown[bytes - 1] == 0x5a && grown[bytes] == 0);
    // Writing the very last byte shows that the added range is writable up to its end.
    grown[4 * bytes - 1] = 1;
    // The length is the grown one, not the one first mapped.
    platform::unmapPages(grown, 4 * bytes);
}

} // namespace

int main()
{
    durableWriteAndReplace();
    replaceWhileHeldOpen();
    backupLinkAndExclusiveCopy();
    stamps();
    onlyRegularScansOpen();
    memoryPages();
    if (failures == 0)
        std::printf("platform checks passed\n");
    // The count itself is not returned: POSIX keeps only the low 8 bits of an exit status, so 256
    // failures would look like success.
    return failures == 0 ? 0 : 1;
}

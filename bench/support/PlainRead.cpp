/*
 * Takes the size by seeking to the end, then fills one buffer with direct system calls.
 */
#include "PlainRead.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

[[noreturn]] void cannotRead(const QString &path)
{
    std::fprintf(stderr, "plain read of %s failed\n", qPrintable(path));
    std::exit(1);
}

} // namespace

QByteArray plainRead(const QString &path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY);
    const off_t size = fd < 0 ? -1 : lseek(fd, 0, SEEK_END);
    if (size < 0)
        cannotRead(path);
    lseek(fd, 0, SEEK_SET);
    QByteArray bytes(size, Qt::Uninitialized);
    // A read may return fewer bytes than asked, so each goes on from `got`; an end of file before
    // `size` counts as a failure too.
    for (qsizetype got = 0; got < size;) {
        const ssize_t n = read(fd, bytes.data() + got, size_t(size - got));
        if (n <= 0)
            cannotRead(path);
        got += n;
    }
    close(fd);
    return bytes;
}

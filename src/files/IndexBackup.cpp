#include "files/IndexBackup.h"

#include "files/FolderSync.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool writeAll(int fd, const char *p, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, p, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        p += written;
        size -= written;
    }
    return true;
}

bool copyAll(int from, int to)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (!writeAll(to, buffer, got))
            return false;
    }
}

// A copy under a name that must not exist yet; nothing is left behind when it fails.
bool copyToNewFile(const QByteArray &from, const QByteArray &to)
{
    const int source = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;
    struct stat status;
    int target = -1;
    if (::fstat(source, &status) == 0)
        target =
            ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 07777);
    bool copied = false;
    if (target >= 0) {
        copied = copyAll(source, target) && ::fsync(target) == 0;
        copied = ::close(target) == 0 && copied;
        if (!copied)
            ::unlink(to.constData());
    }
    ::close(source);
    return copied;
}

} // namespace

QString backupPath(const QString &indexPath)
{
    return indexPath + QStringLiteral(".kopia");
}

bool moveToBackup(const QString &indexPath)
{
    const QByteArray from = QFile::encodeName(indexPath);
    const QByteArray to = QFile::encodeName(backupPath(indexPath));
    // A new link never replaces an existing name.
    bool made = ::link(from.constData(), to.constData()) == 0;
    if (!made && (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK))
        made = copyToNewFile(from, to);
    // The backup's name, durable before the index file is replaced.
    if (made)
        syncFolderOf(indexPath);
    return made;
}

#include "files/IndexBackup.h"

#include <QFile>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

QString backupPath(const QString &indexPath)
{
    return indexPath + QStringLiteral(".kopia");
}

bool moveToBackup(const QString &indexPath)
{
    const QByteArray from = QFile::encodeName(indexPath);
    const QByteArray to = QFile::encodeName(backupPath(indexPath));
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a new link fails on an existing name.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno != EPERM && errno != ENOTSUP)
        return false;
    // Nor links: the best left is to look first, never to copy.
    struct stat target;
    if (::lstat(to.constData(), &target) == 0 || errno != ENOENT)
        return false;
    return ::rename(from.constData(), to.constData()) == 0;
}

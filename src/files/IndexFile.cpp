#include "files/IndexFile.h"

#include "files/FolderSync.h"
#include "files/IndexBackup.h"
#include "model/CellTable.h"
#include "model/PageMemory.h"
#include "model/SystemPath.h"
#include "platform/SystemFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Without any write permission the file is read-only, whoever we are: even a user who may
// write anything (root) must not replace it.
bool isReadOnly(const QFileInfo &file)
{
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !file.isWritable() || !(file.permissions() & anyWrite);
}

// A file with more names than this one (hard links) would change under all of them if it were
// written in place.
bool hasOtherNames(const QString &path)
{
    return platform::stampOf(systemPath(path)).links > 1;
}

bool sameFile(const QString &a, const QString &b)
{
    return platform::stampOf(systemPath(a)).sameFileAs(platform::stampOf(systemPath(b)));
}

} // namespace

QString notAFileReason(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists() || file.isFile())
        return {};
    if (file.isDir())
        return QStringLiteral("To jest folder, a nie plik.");
    return QStringLiteral("To nie jest zwykły plik, tylko urządzenie, kolejka (FIFO) lub "
                          "gniazdo.");
}

Outcome<void> writeWholeFile(const QString &path, const QByteArray &bytes)
{
    if (const QString notAFile = notAFileReason(path); !notAFile.isEmpty())
        return Failure{notAFile};
    const QFileInfo existing(path);
    const bool readOnly = existing.exists() && existing.isFile() && isReadOnly(existing);
    // A read-only file that the backup step has just kept under the backup name loses nothing
    // when its name gets a new file, as if it had been moved aside.
    const bool keptAsBackup = readOnly && sameFile(path, backupPath(path));
    if (readOnly && !keptAsBackup)
        return Failure{systemReason(EACCES)};
    QSaveFile file(path);
    // Where no file may be created beside it, the file the user may write is written in
    // place: the old content is lost if that write fails, but the index can be saved.
    file.setDirectWriteFallback(!hasOtherNames(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Failure{file.errorString()};
    // Straight to the descriptor: QSaveFile takes a short write for success and loses errno.
    errno = 0;
    if (!platform::writeAll(file.handle(), bytes.constData(), size_t(bytes.size()))) {
        const int error = errno ? errno : ENOSPC; // a write of nothing: the disk is full
        file.cancelWriting();
        return Failure{systemReason(error)};
    }
    if (!file.commit())
        return Failure{file.errorString()};
    // The new file has the name now; a name not yet on disk would be the old file, or none.
    syncFolderOf(path);
    if (keptAsBackup) // a new file, which its owner may write
        QFile::setPermissions(path, existing.permissions() | QFile::WriteOwner);
    return {};
}

Outcome<QByteArray> readWholeFile(const QString &path)
{
    if (const QString notAFile = notAFileReason(path); !notAFile.isEmpty())
        return Failure{notAFile};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Failure{file.errorString()};
    const qint64 size = file.size();
    if (size > CellTable::kMaxBaseSize)
        return Failure{systemReason(EFBIG)};

    // Spare room for the cell table's scanners, so that it can keep this buffer as it is.
    QByteArray bytes = PageMemory::uninitializedBytes(size, CellTable::kTextSlack);
    qint64 got = 0;
    while (got < size) {
        const qint64 read = file.read(bytes.data() + got, size - got);
        if (read < 0)
            return Failure{file.errorString()};
        if (read == 0)
            break;
        got += read;
    }
    bytes.truncate(got);
    // Whatever came after the size was taken (a growing file, a file that tells no size).
    const QByteArray rest = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Failure{file.errorString()};
    if (bytes.size() + rest.size() > CellTable::kMaxBaseSize)
        return Failure{systemReason(EFBIG)};
    bytes += rest;
    return bytes;
}

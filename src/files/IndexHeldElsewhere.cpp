#include "files/IndexHeldElsewhere.h"

#include "files/JournalFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace {

// A journal's name is the index path's own part, then "~" and a stamp of its start; the
// path's part holds no "~" of its own.
QString journalNamePrefix(const QString &indexPath)
{
    const QString name = newJournalFileName(indexPath);
    return name.left(name.lastIndexOf(QLatin1Char('~')) + 1);
}

bool lockedByAnotherCopy(const QString &journalPath)
{
    if (!isJournalInUse(journalPath))
        return false;
    qint64 pid = 0;
    QString host;
    QString application;
    const QLockFile lock(journalPath + QStringLiteral(".lock"));
    // A lock that cannot be read is held by someone, and that is not this copy.
    if (!lock.getLockInfo(&pid, &host, &application))
        return true;
    return pid != QCoreApplication::applicationPid();
}

// The paths an index may be known by: as given (made absolute) and with its links resolved.
QStringList namesOf(const QString &indexPath)
{
    const QFileInfo file(indexPath);
    QStringList names{file.absoluteFilePath()};
    const QString canonical = file.canonicalFilePath();
    if (!canonical.isEmpty() && canonical != names.first())
        names << canonical;
    return names;
}

} // namespace

bool isIndexHeldElsewhere(const QString &indexPath, const QString &journalFolder)
{
    QStringList prefixes;
    for (const QString &name : namesOf(indexPath))
        prefixes << journalNamePrefix(name);
    const QDir folder(journalFolder);
    const QStringList journals =
        folder.entryList({QStringLiteral("*.journal")}, QDir::Files | QDir::Hidden);
    for (const QString &journal : journals)
        for (const QString &prefix : prefixes)
            if (journal.startsWith(prefix) && lockedByAnotherCopy(folder.filePath(journal)))
                return true;
    return false;
}

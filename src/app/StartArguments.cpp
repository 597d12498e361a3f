/*
 * Sorts the given paths into scans folder and index file by asking the file system.
 */
#include "app/StartArguments.h"

#include <QFileInfo>

StartArguments readStartArguments(const QStringList &arguments)
{
    StartArguments given;
    // The program's own path must not be in the list: it would count as the index file.
    for (const QString &argument : arguments) {
        if (argument.isEmpty())
            continue;
        const QFileInfo path(argument);
        QString &slot = path.isDir() ? given.scansFolder : given.indexFile;
        if (slot.isEmpty())
            slot = path.absoluteFilePath();
    }
    return given;
}

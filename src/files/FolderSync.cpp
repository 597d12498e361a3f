/*
 * Syncs the parent folder, made absolute so bare file names work.
 */
#include "files/FolderSync.h"

#include "model/SystemPath.h"
#include "platform/SystemFiles.h"

#include <QFileInfo>

bool syncFolderOf(const QString &path)
{
    return platform::syncFolder(systemPath(QFileInfo(path).absolutePath()));
}

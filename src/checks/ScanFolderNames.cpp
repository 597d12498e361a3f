#include "checks/ScanFolderNames.h"

#include <QDirIterator>

QSet<QByteArray> scanFolderNames(const QString &folder)
{
    QSet<QByteArray> names;
    QDirIterator entries(folder, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        names.insert(entries.nextFileInfo().fileName().toUtf8());
    return names;
}

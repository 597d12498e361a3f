/*
 * Walks a folder tree and gathers the bare names of its entries in a set, so a name found in
 * several folders appears once.
 */
#include "checks/ScanFolderNames.h"

#include <QDirIterator>

QSet<QByteArray> scanFolderNames(const QString &folder, const std::atomic<bool> *cancelled)
{
    QSet<QByteArray> names;
    QDirIterator entries(folder, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            break;
        names.insert(entries.nextFileInfo().fileName().toUtf8());
    }
    return names;
}

#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <vector>

// Names in the scans folder tree: the listing order of a folder and the scan file test.

struct ScanFolderEntry {
    QString name;
    bool isFolder = false;
};

// Listing order within folders and within files: byte by byte with the ASCII letters a to z
// folded to upper case, other bytes by value, a prefix before the longer name.
bool scanNameLess(QByteArrayView a, QByteArrayView b);

// The folder's entries as the scans tree shows them: hidden entries, "." and ".." left out,
// folders first, then files, each group in scanNameLess order of the names' bytes.
// An unreadable folder gives no entries.
std::vector<ScanFolderEntry> listScanFolder(const QString &folder);

// True when the last component of the path ends in ".jpg", ASCII letters in any case.
bool hasJpgExtension(QStringView path);

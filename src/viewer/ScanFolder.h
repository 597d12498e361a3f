#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <vector>

// Names in the scans folder tree: the listing order of a folder and the scan file formats.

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

// How a scan file is decoded, told by its name alone: ".jpg" and ".jpeg" always as JPEG,
// ".png" as PNG, ".tif" and ".tiff" as TIFF, ASCII letters in any case; None for any other.
enum class ScanFormat { None, Jpeg, Png, Tiff };
ScanFormat scanFormatOf(QStringView path);

#pragma once

#include <QString>

#include <memory>
#include <vector>

// An entry of the scans tree: the root entry (the scans folder itself) or a file or folder
// below it. A folder's entries are held once it has been read, also while it is collapsed.
struct ScanTreeNode {
    QString name; // the root entry holds the folder's path as it was chosen
    bool isFolder = false;
    bool read = false;    // the folder's entries have been read at least once
    bool reading = false; // its entries are being listed off the window's thread
    int row = 0;          // place among the parent's entries
    ScanTreeNode *parent = nullptr;
    std::vector<std::unique_ptr<ScanTreeNode>> children;
};

// Depth-first order over the entries held: an entry, then its entries, then its next
// sibling. A folder never read has no entries, so the order steps over its contents.
// nullptr where there is none (after the last entry; before the root entry).
const ScanTreeNode *nextEntry(const ScanTreeNode &entry);
const ScanTreeNode *previousEntry(const ScanTreeNode &entry);
// The nearest files after and before the entry in that order whose names are a scan
// format's; nullptr where there is none.
const ScanTreeNode *nextScanEntry(const ScanTreeNode &entry);
const ScanTreeNode *previousScanEntry(const ScanTreeNode &entry);

// The entry's file system path: the scans root ending in "/", the folders between the root
// entry and the entry each followed by "/", then the entry's name. For the root entry and
// for no entry at all it is the scans root ending in "/".
QString entryPath(const QString &scansRoot, const ScanTreeNode *entry);

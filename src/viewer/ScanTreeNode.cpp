/*
 * Walks the tree depth-first using parent pointers, child lists and stored rows, picks scan files
 * out of that order, and builds an entry's path by climbing to the root.
 */
#include "viewer/ScanTreeNode.h"

#include "viewer/ScanFolder.h"

#include <QStringList>

namespace {

const ScanTreeNode *sibling(const ScanTreeNode &entry, int offset)
{
    if (!entry.parent)
        return nullptr;
    const auto &siblings = entry.parent->children;
    // For the first child an offset of -1 gives -1, which the cast turns into a huge number, so
    // one comparison rejects both ends.
    const std::size_t row = std::size_t(entry.row + offset);
    return row < siblings.size() ? siblings[row].get() : nullptr;
}

bool isScanFile(const ScanTreeNode *entry)
{
    return !entry->isFolder && scanFormatOf(entry->name) != ScanFormat::None;
}

} // namespace

const ScanTreeNode *nextEntry(const ScanTreeNode &entry)
{
    if (!entry.children.empty())
        return entry.children.front().get();
    // After a last child the climb goes on until some ancestor has a next sibling.
    for (const ScanTreeNode *at = &entry; at; at = at->parent) {
        if (const ScanTreeNode *next = sibling(*at, 1))
            return next;
    }
    return nullptr;
}

const ScanTreeNode *previousEntry(const ScanTreeNode &entry)
{
    const ScanTreeNode *previous = sibling(entry, -1);
    if (!previous)
        return entry.parent;
    // What comes just before is the previous sibling's last, deepest descendant, not the sibling
    // itself.
    while (!previous->children.empty())
        previous = previous->children.back().get();
    return previous;
}

const ScanTreeNode *nextScanEntry(const ScanTreeNode &entry)
{
    const ScanTreeNode *next = nextEntry(entry);
    while (next && !isScanFile(next))
        next = nextEntry(*next);
    return next;
}

const ScanTreeNode *previousScanEntry(const ScanTreeNode &entry)
{
    const ScanTreeNode *previous = previousEntry(entry);
    while (previous && !isScanFile(previous))
        previous = previousEntry(*previous);
    return previous;
}

QString entryPath(const QString &scansRoot, const ScanTreeNode *entry)
{
    QStringList names;
    for (const ScanTreeNode *at = entry; at && at->parent; at = at->parent)
        names.prepend(at->name);
    // A root that is "/" already ends in the separator: with "a" it gives "/a", not "//a".
    const QString root = scansRoot.endsWith(u'/') ? scansRoot : scansRoot + u'/';
    return root + names.join(u'/');
}

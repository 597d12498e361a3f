#include "viewer/ScanTree.h"

#include <algorithm>

namespace {

// The path of the entry below the root entry, names joined by "/".
QString relativePath(const ScanTreeNode *entry)
{
    QStringList names;
    for (; entry && entry->parent; entry = entry->parent)
        names.prepend(entry->name);
    return names.join(u'/');
}

const ScanTreeNode *childNamed(const ScanTreeNode &folder, const QString &name)
{
    const auto child = std::find_if(folder.children.begin(), folder.children.end(),
                                    [&name](const auto &node) { return node->name == name; });
    return child == folder.children.end() ? nullptr : child->get();
}

} // namespace

QString ScanTree::selectedRelativePath() const
{
    return relativePath(m_model.node(selectedIndex()));
}

QStringList ScanTree::expandedFolders() const
{
    QStringList folders;
    for (const ScanTreeNode *entry = m_model.node(m_model.rootEntry()); entry;
         entry = nextEntry(*entry))
        if (entry->isFolder && entry->parent && isExpanded(m_model.indexOf(entry)))
            folders << relativePath(entry);
    return folders;
}

void ScanTree::expandFolders(const QStringList &folders)
{
    // A folder's parents come before it in the list, so each is read by the time it is sought,
    // unless one of them is still being read: then it waits for those entries.
    for (const QString &folder : folders) {
        const ScanTreeNode *entry = m_model.node(m_model.rootEntry());
        bool waiting = false;
        for (const QString &name : folder.split(u'/')) {
            waiting = entry && entry->reading;
            entry = entry && !waiting ? childNamed(*entry, name) : nullptr;
            if (!entry)
                break;
        }
        if (waiting)
            m_pendingFolders << folder;
        else if (entry && entry->isFolder)
            expand(m_model.indexOf(entry));
    }
}

bool ScanTree::selectRelativePath(const QString &path)
{
    const ScanTreeNode *entry = m_model.node(m_model.rootEntry());
    if (!entry)
        return false;
    if (!path.isEmpty()) {
        for (const QString &name : path.split(u'/')) {
            if (entry->isFolder && !entry->read)
                m_model.readFolder(m_model.indexOf(entry));
            if (entry->reading) {
                forgetPendingSelection();
                m_pendingPath = path;
                return true;
            }
            entry = childNamed(*entry, name);
            if (!entry)
                return false;
        }
    }
    selectEntry(entry);
    return true;
}

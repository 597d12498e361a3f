#include "viewer/ScanTreeModel.h"

#include "viewer/ScanFolder.h"

#include <QDir>

void ScanTreeModel::setScansFolder(const QString &folder)
{
    beginResetModel();
    m_scansRoot = QDir(folder).absolutePath();
    m_root = std::make_unique<ScanTreeNode>();
    m_root->name = folder;
    m_root->isFolder = true;
    endResetModel();
}

QModelIndex ScanTreeModel::rootEntry() const
{
    return indexOf(m_root.get());
}

void ScanTreeModel::readFolder(const QModelIndex &folder)
{
    ScanTreeNode *node = mutableNode(folder);
    if (!node || !node->isFolder)
        return;
    if (!node->children.empty()) {
        beginRemoveRows(folder, 0, int(node->children.size()) - 1);
        node->children.clear();
        endRemoveRows();
    }
    std::vector<ScanFolderEntry> entries = listScanFolder(fullPath(folder));
    node->read = true;
    if (entries.empty()) {
        // The expand button goes once the folder turns out empty.
        emit dataChanged(folder, folder);
        return;
    }
    beginInsertRows(folder, 0, int(entries.size()) - 1);
    node->children.reserve(entries.size());
    for (ScanFolderEntry &entry : entries) {
        auto child = std::make_unique<ScanTreeNode>();
        child->name = std::move(entry.name);
        child->isFolder = entry.isFolder;
        child->row = int(node->children.size());
        child->parent = node;
        node->children.push_back(std::move(child));
    }
    endInsertRows();
}

const ScanTreeNode *ScanTreeModel::findFileNamed(const QString &name)
{
    // A folder is read before the order steps on from it, so the step goes into its entries.
    for (const ScanTreeNode *entry = m_root.get(); entry; entry = nextEntry(*entry)) {
        if (entry->isFolder && !entry->read)
            readFolder(indexOf(entry));
        else if (!entry->isFolder && entry->name == name)
            return entry;
    }
    return nullptr;
}

const ScanTreeNode *ScanTreeModel::node(const QModelIndex &index) const
{
    return mutableNode(index);
}

ScanTreeNode *ScanTreeModel::mutableNode(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<ScanTreeNode *>(index.internalPointer());
}

QModelIndex ScanTreeModel::indexOf(const ScanTreeNode *node) const
{
    return node ? createIndex(node->row, 0, const_cast<ScanTreeNode *>(node)) : QModelIndex();
}

QString ScanTreeModel::fullPath(const QModelIndex &index) const
{
    return entryPath(m_scansRoot, node(index));
}

QModelIndex ScanTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return (row == 0 && m_root) ? indexOf(m_root.get()) : QModelIndex();
    const ScanTreeNode *folder = node(parent);
    if (!folder || std::size_t(row) >= folder->children.size())
        return {};
    return indexOf(folder->children[std::size_t(row)].get());
}

QModelIndex ScanTreeModel::parent(const QModelIndex &child) const
{
    const ScanTreeNode *entry = node(child);
    return entry ? indexOf(entry->parent) : QModelIndex();
}

int ScanTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_root ? 1 : 0;
    const ScanTreeNode *folder = node(parent);
    return folder ? int(folder->children.size()) : 0;
}

int ScanTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool ScanTreeModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_root != nullptr;
    const ScanTreeNode *entry = node(parent);
    // A folder not read yet may hold entries: it shows its expand button until read.
    return entry && entry->isFolder && (!entry->read || !entry->children.empty());
}

QVariant ScanTreeModel::data(const QModelIndex &index, int role) const
{
    const ScanTreeNode *entry = node(index);
    if (!entry || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return entry->name;
}

Qt::ItemFlags ScanTreeModel::flags(const QModelIndex &index) const
{
    const ScanTreeNode *entry = node(index);
    if (!entry)
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return entry->isFolder ? flags : flags | Qt::ItemNeverHasChildren;
}

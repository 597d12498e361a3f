/*
 * Holds the folder tree as linked nodes and serves it to Qt views, each index carrying a pointer
 * to its node. A read request lists a small folder on the spot or hands a larger one to a pool
 * thread, and both ways end in the same replacement of child nodes. Nodes and the list of running
 * listings are touched on the model's own thread; the pool thread works on copies of the lister
 * and path and posts its result back. A result counts only while its listing is still in that
 * list, so taking it out cancels it.
 */
#include "viewer/ScanTreeModel.h"

#include <QDir>
#include <QDirIterator>

#include <algorithm>

namespace {

// A folder of no more entries than this is read at once: listing it takes no longer than a
// key press, also on a slow disk.
constexpr int kEntriesReadAtOnce = 500;

// Stops at the first entry past the limit, so a huge folder is not listed in full: with 500
// entries the loop runs out and gives true, with 501 hasNext() still holds at count 500 and the
// answer is false.
bool holdsFewEntries(const QString &folder)
{
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (int count = 0; entries.hasNext(); ++count) {
        if (count == kEntriesReadAtOnce)
            return false;
        entries.next();
    }
    return true;
}

} // namespace

ScanTreeModel::ScanTreeModel(QObject *parent) : QAbstractItemModel(parent), m_lister(listScanFolder)
{
}

ScanTreeModel::~ScanTreeModel()
{
    // A pool thread still calls invokeMethod on this object once its lister returns, so the object
    // must outlive the wait; calls queued by then are dropped by Qt together with the object.
    m_listings.clear();
    m_listers.waitForDone();
}

void ScanTreeModel::setScansFolder(const QString &folder)
{
    beginResetModel();
    // Listings point at nodes of the old tree, so they go before the root does; their threads run
    // on and their results are ignored.
    m_listings.clear();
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
    if (!node || !node->isFolder || node->reading)
        return;
    const QString path = fullPath(folder);
    if (holdsFewEntries(path))
        replaceEntries(node, m_lister(path));
    else
        startListing(node);
}

void ScanTreeModel::startListing(ScanTreeNode *folder)
{
    folder->reading = true;
    const QModelIndex index = indexOf(folder);
    emit dataChanged(index, index);
    // The pool thread's copy keeps the Listing allocated, so a later one can't get the same
    // address and be mistaken for it when the pointers are compared.
    auto listing = std::make_shared<Listing>(Listing{folder});
    m_listings.push_back(listing);
    m_listers.start([this, listing, lister = m_lister, path = fullPath(index)] {
        std::vector<ScanFolderEntry> entries = lister(path);
        // Told on the model's own thread, where the folder may be gone or read anew meanwhile.
        QMetaObject::invokeMethod(
            this,
            [this, listing, entries = std::move(entries)]() mutable {
                const auto held = std::find(m_listings.begin(), m_listings.end(), listing);
                if (held == m_listings.end())
                    return;
                // Both marks go before the replacement, so a slot told of it may ask for the
                // folder anew; readFolder turns away a folder still marked as reading.
                m_listings.erase(held);
                listing->folder->reading = false;
                replaceEntries(listing->folder, std::move(entries));
            },
            Qt::QueuedConnection);
    });
}

void ScanTreeModel::replaceEntries(ScanTreeNode *node, std::vector<ScanFolderEntry> entries)
{
    const QModelIndex folder = indexOf(node);
    emit entriesAboutToBeReplaced(folder);
    // Qt's row ranges include the last row and can't be empty: three children go as 0 to 2, and a
    // folder without any is skipped.
    if (!node->children.empty()) {
        // A listing left here would later write to a node that the clear below deletes.
        for (const auto &child : node->children)
            forgetListingsBelow(child.get());
        beginRemoveRows(folder, 0, int(node->children.size()) - 1);
        node->children.clear();
        endRemoveRows();
    }
    node->read = true;
    if (!entries.empty()) {
        beginInsertRows(folder, 0, int(entries.size()) - 1);
        node->children.reserve(entries.size());
        for (ScanFolderEntry &entry : entries) {
            auto child = std::make_unique<ScanTreeNode>();
            child->name = std::move(entry.name);
            child->isFolder = entry.isFolder;
            // Taken before the push, so the first child gets row 0; indexOf relies on the row
            // matching the place in children.
            child->row = int(node->children.size());
            child->parent = node;
            node->children.push_back(std::move(child));
        }
        endInsertRows();
    }
    // The expand button goes once the folder turns out empty, and the reading mark goes.
    emit dataChanged(folder, folder);
    emit entriesReplaced(folder);
}

// Climbs from each listing's folder through its parents and drops the listing when the climb meets
// the given folder, which may be the listed folder itself.
void ScanTreeModel::forgetListingsBelow(const ScanTreeNode *folder)
{
    std::erase_if(m_listings, [folder](const std::shared_ptr<Listing> &listing) {
        for (const ScanTreeNode *at = listing->folder; at; at = at->parent)
            if (at == folder)
                return true;
        return false;
    });
}

const ScanTreeNode *ScanTreeModel::findFileNamed(const QString &name)
{
    // A folder never read has no entries held, so the order steps over it meanwhile.
    for (const ScanTreeNode *entry = m_root.get(); entry; entry = nextEntry(*entry)) {
        // The pool's result waits for the event loop, so the entries held stay put during this
        // walk; readFolder could replace them on the spot.
        if (entry->isFolder && !entry->read && !entry->reading)
            startListing(mutableNode(indexOf(entry)));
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
    // A folder not read yet counts 0 rows here although hasChildren gives true for it.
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
    return entry && entry->isFolder && (!entry->read || entry->reading || !entry->children.empty());
}

QVariant ScanTreeModel::data(const QModelIndex &index, int role) const
{
    const ScanTreeNode *entry = node(index);
    if (!entry || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // A folder whose entries are still being listed is marked so.
    return entry->reading ? entry->name + QStringLiteral(" \u2026") : entry->name;
}

Qt::ItemFlags ScanTreeModel::flags(const QModelIndex &index) const
{
    const ScanTreeNode *entry = node(index);
    if (!entry)
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return entry->isFolder ? flags : flags | Qt::ItemNeverHasChildren;
}

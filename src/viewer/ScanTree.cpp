#include "viewer/ScanTree.h"

#include <QDir>
#include <QPainter>

#include <algorithm>
#include <utility>

ScanTree::ScanTree(QWidget *parent) : QTreeView(parent)
{
    setModel(&m_model);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);

    // The selected scan stays marked while the indexer types in the grid.
    QPalette colours = palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);

    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &folder) {
        if (!m_revealing)
            m_model.readFolder(folder);
    });
    connect(&m_model, &ScanTreeModel::entriesAboutToBeReplaced, this,
            &ScanTree::noteSelectionBelow);
    connect(&m_model, &ScanTreeModel::entriesReplaced, this, [this](const QModelIndex &folder) {
        keepSelectionBelow(folder);
        followPendingRequests();
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_rereading)
            return;
        if (!m_following)
            forgetPendingSelection();
        emit selectedEntryChanged();
    });
}

bool ScanTree::showScansFolder(const QString &folder)
{
    if (QDir(folder).absolutePath() == m_model.scansRoot())
        return false;
    m_pendingFolders.clear();
    forgetPendingSelection();
    m_model.setScansFolder(folder);
    expand(m_model.rootEntry());
    return true;
}

bool ScanTree::selectNextEntry()
{
    const ScanTreeNode *selected = m_model.node(selectedIndex());
    const ScanTreeNode *next = selected ? nextEntry(*selected) : nullptr;
    if (!next)
        return false;
    selectEntry(next);
    return true;
}

bool ScanTree::selectPreviousEntry()
{
    const ScanTreeNode *selected = m_model.node(selectedIndex());
    const ScanTreeNode *previous = selected ? previousEntry(*selected) : nullptr;
    if (!previous)
        return false;
    selectEntry(previous);
    return true;
}

bool ScanTree::selectFileNamed(const QString &name)
{
    const ScanTreeNode *selected = m_model.node(selectedIndex());
    if (selected && !selected->isFolder && selected->name == name) {
        m_pendingFileNames.clear();
        return false;
    }
    const ScanTreeNode *found = m_model.findFileNamed(name);
    if (!found) {
        if (m_model.isReading() && !m_pendingFileNames.endsWith(name))
            m_pendingFileNames << name;
        return false;
    }
    m_pendingFileNames.clear();
    selectEntry(found);
    return true;
}

std::optional<QString> ScanTree::selectedEntryName() const
{
    const ScanTreeNode *selected = m_model.node(selectedIndex());
    if (!selected)
        return std::nullopt;
    return selected->name;
}

QString ScanTree::selectedEntryPath() const
{
    return m_model.fullPath(selectedIndex());
}

QStringList ScanTree::neighbourScanPaths() const
{
    const ScanTreeNode *selected = m_model.node(selectedIndex());
    QStringList paths;
    if (!selected)
        return paths;
    for (const ScanTreeNode *neighbour : {nextScanEntry(*selected), previousScanEntry(*selected)})
        if (neighbour)
            paths << entryPath(m_model.scansRoot(), neighbour);
    return paths;
}

QModelIndex ScanTree::selectedIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : selected.first();
}

void ScanTree::selectEntry(const ScanTreeNode *entry)
{
    const QModelIndex index = m_model.indexOf(entry);
    // Collapsed folders on the way are opened without reading them anew: that would replace
    // the very entry being selected.
    m_revealing = true;
    for (QModelIndex folder = index.parent(); folder.isValid(); folder = folder.parent())
        expand(folder);
    m_revealing = false;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void ScanTree::noteSelectionBelow(const QModelIndex &folder)
{
    // Reading replaces the folder's entries, the selected one among them if it lies below:
    // the same entry is selected again, or else the nearest one still held on its way.
    const ScanTreeNode *folderEntry = m_model.node(folder);
    m_keptWay.clear();
    const ScanTreeNode *entry = m_model.node(selectedIndex());
    for (; entry && entry != folderEntry; entry = entry->parent)
        m_keptWay.prepend(entry->name);
    if (!entry || m_keptWay.isEmpty()) {
        m_keptWay.clear();
        return;
    }
    m_keptPath = selectedEntryPath();
    m_rereading = true;
}

void ScanTree::keepSelectionBelow(const QModelIndex &folder)
{
    if (m_keptWay.isEmpty())
        return;
    const ScanTreeNode *found = m_model.node(folder);
    for (const QString &name : std::as_const(m_keptWay)) {
        const auto child = std::find_if(found->children.begin(), found->children.end(),
                                        [&name](const auto &node) { return node->name == name; });
        if (child == found->children.end())
            break;
        found = child->get();
    }
    m_keptWay.clear();
    selectionModel()->setCurrentIndex(m_model.indexOf(found), QItemSelectionModel::ClearAndSelect);
    m_rereading = false;
    // The same file read anew is no new selection: the scan shown stays as it is.
    if (selectedEntryPath() != m_keptPath)
        emit selectedEntryChanged();
}

void ScanTree::followPendingRequests()
{
    // Following one may read folders at once; what still waits then waits for a listing
    // under way, whose coming follows it again.
    if (m_following)
        return;
    m_following = true;
    // Taken first: a path that still waits is asked for anew, which forgets them.
    QStringList names = std::exchange(m_pendingFileNames, {});
    if (!m_pendingFolders.isEmpty())
        expandFolders(std::exchange(m_pendingFolders, {}));
    if (const std::optional<QString> path = std::exchange(m_pendingPath, std::nullopt))
        selectRelativePath(*path);
    for (qsizetype sought = names.size() - 1; sought >= 0; --sought) {
        if (const ScanTreeNode *found = m_model.findFileNamed(names[sought])) {
            if (found != m_model.node(selectedIndex()))
                selectEntry(found);
            m_pendingPath.reset(); // asked for before any of the names
            names.remove(0, sought + 1);
            break;
        }
    }
    if (m_model.isReading())
        m_pendingFileNames = names;
    m_following = false;
}

void ScanTree::forgetPendingSelection()
{
    m_pendingPath.reset();
    m_pendingFileNames.clear();
}

QItemSelectionModel::SelectionFlags ScanTree::selectionCommand(const QModelIndex &index,
                                                               const QEvent *event) const
{
    // Ctrl+click and Ctrl+Space would deselect the selected entry, and a drag ending below
    // the last entry would select nothing in its place: either leaves no entry selected.
    const QItemSelectionModel::SelectionFlags command = QTreeView::selectionCommand(index, event);
    if (!index.isValid() || command.testFlag(QItemSelectionModel::Deselect))
        return QItemSelectionModel::NoUpdate;
    return command;
}

void ScanTree::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    QTreeView::drawBranches(painter, rect, index);
    const ScanTreeNode *entry = m_model.node(index);
    if (!entry || !entry->parent)
        return; // the root entry has neither lines nor button

    // One column per level left of the entry; the last holds the entry's own connector and
    // its expand button, the others carry on the lines of ancestors with later siblings.
    const int step = indentation();
    const int top = rect.top();
    const int bottom = rect.bottom();
    const int middleY = rect.center().y();
    const int gap = m_model.hasChildren(index) ? step / 4 + 2 : 0; // room for the button
    const auto hasNextSibling = [](const ScanTreeNode *node) {
        return node->parent && std::size_t(node->row + 1) < node->parent->children.size();
    };

    painter->save();
    QPen pen(palette().color(QPalette::Mid));
    pen.setStyle(Qt::DotLine);
    painter->setPen(pen);
    int column = rect.left() + rect.width() - step;
    const int ownX = column + step / 2;
    painter->drawLine(ownX, top, ownX, middleY - gap);
    if (hasNextSibling(entry))
        painter->drawLine(ownX, middleY + gap, ownX, bottom);
    painter->drawLine(ownX + gap, middleY, column + step - 1, middleY);
    for (const ScanTreeNode *ancestor = entry->parent; ancestor->parent;
         ancestor = ancestor->parent) {
        column -= step;
        if (hasNextSibling(ancestor))
            painter->drawLine(column + step / 2, top, column + step / 2, bottom);
    }
    painter->restore();
}

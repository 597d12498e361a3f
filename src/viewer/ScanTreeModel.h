#pragma once

#include "viewer/ScanFolder.h"
#include "viewer/ScanTreeNode.h"

#include <QAbstractItemModel>
#include <QThreadPool>

#include <functional>
#include <memory>

// The scans tree as an item model: one root entry for the chosen folder, and below it the
// entries of every folder read so far. Read-only; the entry's name is its text and tooltip.
class ScanTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    using Lister = std::function<std::vector<ScanFolderEntry>(const QString &folder)>;

    explicit ScanTreeModel(QObject *parent = nullptr);
    // Waits for the listings under way: their lister may still use what it was given.
    ~ScanTreeModel() override;
    ScanTreeModel(const ScanTreeModel &) = delete;
    ScanTreeModel &operator=(const ScanTreeModel &) = delete;

    // listScanFolder unless set otherwise; for folders read from then on.
    void setLister(Lister lister) { m_lister = std::move(lister); }

    // Replaces the whole tree with one root entry showing the folder as given; the scans
    // root becomes its absolute form. The root entry's contents are not read yet.
    void setScansFolder(const QString &folder);
    const QString &scansRoot() const { return m_scansRoot; }
    QModelIndex rootEntry() const;

    // Reads the folder's entries anew from disk, replacing those read before. A small folder
    // is read at once; a larger one is listed on a thread of its own, a folder of a million
    // entries on a slow disk taking minutes, and is being read until its list comes. Either
    // way entriesAboutToBeReplaced and entriesReplaced tell of the replacement. A folder
    // being read already is left to the listing under way.
    void readFolder(const QModelIndex &folder);
    // The first file entry with this name in depth-first order among the entries held;
    // folders never read on the way start being read in the background, so a later search
    // may find it. nullptr when none held has the name.
    const ScanTreeNode *findFileNamed(const QString &name);
    // Some folder's entries are being listed.
    bool isReading() const { return !m_listings.empty(); }

    const ScanTreeNode *node(const QModelIndex &index) const;
    QModelIndex indexOf(const ScanTreeNode *node) const;
    // The file system path of the entry; the scans root and "/" for an invalid index.
    QString fullPath(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void entriesAboutToBeReplaced(const QModelIndex &folder);
    void entriesReplaced(const QModelIndex &folder);

private:
    struct Listing {
        ScanTreeNode *folder; // forgotten with the listing once the entry goes
    };

    ScanTreeNode *mutableNode(const QModelIndex &index) const;
    void startListing(ScanTreeNode *folder);
    void replaceEntries(ScanTreeNode *folder, std::vector<ScanFolderEntry> entries);
    // Listings of the folder or of folders below it come to nothing: their entries go.
    void forgetListingsBelow(const ScanTreeNode *folder);

    QString m_scansRoot;
    std::unique_ptr<ScanTreeNode> m_root;
    Lister m_lister;
    std::vector<std::shared_ptr<Listing>> m_listings;
    QThreadPool m_listers;
};

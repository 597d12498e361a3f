#pragma once

#include "viewer/ScanTreeModel.h"

#include <QTreeView>

#include <optional>

// The scans tree: the chosen folder as one root entry and its contents below,
// folders first, each folder read anew whenever it is expanded. At most one entry is
// selected, and once one is, one stays so until another folder is shown; every change of
// the selection, by mouse, keys or program, is announced.
class ScanTree : public QTreeView {
    Q_OBJECT
public:
    explicit ScanTree(QWidget *parent = nullptr);

    // Shows the folder as the root entry, expanded at once, with nothing selected. A folder
    // that already is the scans root changes nothing and gives false.
    bool showScansFolder(const QString &folder);
    // The chosen folder in absolute form; empty until one is chosen.
    const QString &scansRoot() const { return m_model.scansRoot(); }

    // Select the entry after or before the selected one in depth-first order and scroll it
    // into view. False, and nothing changes, without a selected entry or a next/previous one.
    bool selectNextEntry();
    bool selectPreviousEntry();
    // Selects the first file entry with this name and scrolls it into view. False, and
    // nothing changes, when the selected entry has the name already or no entry held has it;
    // then folders not read yet are read in the background and the search goes on as their
    // entries come, until another selection is made. Of the names sought so, the one asked
    // for last among those found is selected, as if each had been sought to the end in turn.
    bool selectFileNamed(const QString &name);

    // The selected entry's text: a bare file or folder name, or for the root entry the
    // folder as chosen; nullopt when nothing is selected.
    std::optional<QString> selectedEntryName() const;
    // The selected entry's file system path; the scans root and "/" for the root entry or
    // when nothing is selected.
    QString selectedEntryPath() const;
    // The paths of the scan files nearest to the selected entry, the next one first, then
    // the previous one; those the indexer steps to with Ctrl+Down and Ctrl+Up.
    QStringList neighbourScanPaths() const;

    // Where the indexer left the tree (ScanTreePaths.cpp). Paths are relative to the scans
    // root, "/"-separated; "" is the root entry itself.
    QString selectedRelativePath() const;
    QStringList expandedFolders() const;
    // Expands the folders that are still there, reading them; the others are passed over.
    // A folder below one still being read is expanded once its entries come.
    void expandFolders(const QStringList &folders);
    // Selects the entry at the path, reading the folders on its way; false, and nothing
    // changes, when it is no longer there. A way through a folder still being read is
    // followed once its entries come, unless another selection is made meanwhile.
    bool selectRelativePath(const QString &path);

signals:
    void selectedEntryChanged();

protected:
    void drawBranches(QPainter *painter, const QRect &rect,
                      const QModelIndex &index) const override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

private:
    QModelIndex selectedIndex() const;
    void selectEntry(const ScanTreeNode *entry);
    void noteSelectionBelow(const QModelIndex &folder);
    void keepSelectionBelow(const QModelIndex &folder);
    void followPendingRequests();
    void forgetPendingSelection();

    ScanTreeModel m_model;
    bool m_revealing = false;
    bool m_rereading = false;
    bool m_following = false; // pending requests are being followed
    // While a folder's entries are replaced: the names from below it down to the selected
    // entry, and the selected path before.
    QStringList m_keptWay;
    QString m_keptPath;
    // Asked for before the entries they need had come (ScanTreePaths.cpp).
    QStringList m_pendingFolders;
    std::optional<QString> m_pendingPath;
    QStringList m_pendingFileNames; // in the order asked for
};

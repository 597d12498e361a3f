#pragma once

#include "viewer/ScanTreeNode.h"

#include <QAbstractItemModel>

// The scans tree as an item model: one root entry for the chosen folder, and below it the
// entries of every folder read so far. Read-only; the entry's name is its text and tooltip.
class ScanTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    using QAbstractItemModel::QAbstractItemModel;

    // Replaces the whole tree with one root entry showing the folder as given; the scans
    // root becomes its absolute form. The root entry's contents are not read yet.
    void setScansFolder(const QString &folder);
    const QString &scansRoot() const { return m_scansRoot; }
    QModelIndex rootEntry() const;

    // Reads the folder's entries anew from disk, replacing those read before.
    void readFolder(const QModelIndex &folder);
    // The first file entry with this name in depth-first order, reading the folders never
    // read on the way; nullptr when there is none.
    const ScanTreeNode *findFileNamed(const QString &name);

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

private:
    ScanTreeNode *mutableNode(const QModelIndex &index) const;

    QString m_scansRoot;
    std::unique_ptr<ScanTreeNode> m_root;
};

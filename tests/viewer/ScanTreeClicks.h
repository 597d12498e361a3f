#pragma once

#include <QModelIndex>
#include <QString>

class ScanTree;
class QAbstractItemModel;

// Finding and clicking entries of the scans tree the way the indexer does.
namespace ScanTreeClicks {

QModelIndex findEntry(const QAbstractItemModel *model, const QString &name,
                      const QModelIndex &parent = {});
// Then waits until the scan clicked, if one is decoded for showing, is shown.
void clickEntry(ScanTree &tree, const QString &name);
// The expand button sits in the indentation column left of the entry.
void clickExpandButton(ScanTree &tree, const QString &name);

} // namespace ScanTreeClicks

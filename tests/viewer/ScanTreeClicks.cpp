/*
 * Finds entries of the scans tree by their shown text and clicks them with mouse events on the
 * tree's viewport, at points worked out from visualRect. That rectangle is valid only for an entry
 * that is laid out, so its parents must be expanded first.
 */
#include "ScanTreeClicks.h"

#include "viewer/ScanTree.h"
#include "viewer/ScanViewer.h"

#include <QTest>

namespace ScanTreeClicks {

QModelIndex findEntry(const QAbstractItemModel *model, const QString &name,
                      const QModelIndex &parent)
{
    // Depth first: an entry is tested before what is inside it, and the first match wins when
    // names repeat.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data().toString() == name)
            return index;
        if (const QModelIndex inside = findEntry(model, name, index); inside.isValid())
            return inside;
    }
    return {};
}

void clickEntry(ScanTree &tree, const QString &name)
{
    const QModelIndex entry = findEntry(tree.model(), name);
    if (!entry.isValid())
        QTest::qFail(qPrintable("no entry " + name), __FILE__, __LINE__);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(entry).center());
    // A scan not held is decoded off the window's thread: shown once it is decoded.
    if (const ScanViewer *viewer = tree.window()->findChild<ScanViewer *>())
        QTRY_VERIFY(!viewer->awaitsScan());
}

void clickExpandButton(ScanTree &tree, const QString &name)
{
    const QRect rect = tree.visualRect(findEntry(tree.model(), name));
    // Half an indentation left of the entry is the middle of its button's column.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() - tree.indentation() / 2, rect.center().y()));
}

} // namespace ScanTreeClicks

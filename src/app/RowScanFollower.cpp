/*
 * Keeps the selected scan in step with the grid's current row. A change of row, or switching the
 * option on, leads to follow(), which looks up a scan name in the document and offers it to the
 * place shower first and to the tree second. The option itself lives in Configuration, and the
 * checkable action mirrors it.
 */
#include "app/RowScanFollower.h"

#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/Configuration.h"
#include "model/IndexDocument.h"
#include "model/SettingsStore.h"
#include "viewer/ScanTree.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QSignalBlocker>

RowScanFollower::RowScanFollower(IndexGrid &grid, ScanTree &tree, Configuration &configuration,
                                 QObject *parent)
    : QObject(parent), m_grid(grid), m_tree(tree), m_configuration(configuration),
      m_action(new QAction(QStringLiteral("Skan bieżącego wiersza"), this))
{
    m_action->setObjectName(QStringLiteral("scanFollowsRow"));
    m_action->setCheckable(true);
    m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    // Set before toggled is connected, so taking over the configured state does not store it
    // again.
    m_action->setChecked(configuration.scanFollowsRow());
    connect(m_action, &QAction::toggled, this, &RowScanFollower::switchTo);
    connect(grid.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && m_configuration.scanFollowsRow())
                    follow(current.row());
            });
}

void RowScanFollower::showConfiguration()
{
    // Without the blocker a changed check mark would emit toggled, and switchTo() would store the
    // option just loaded and move the scan.
    const QSignalBlocker quiet(m_action);
    m_action->setChecked(m_configuration.scanFollowsRow());
}

void RowScanFollower::switchTo(bool on)
{
    m_configuration.setScanFollowsRow(on);
    storeScanFollowsRow(on);
    // Switched on, it shows the scan of the row the indexer stands in at once.
    if (on && m_grid.currentRow() > 0)
        follow(m_grid.currentRow() - 1);
}

void RowScanFollower::follow(int dataRow)
{
    const std::optional<QString> name = scanNameFor(dataRow);
    // A shower that returns true has done the whole job; the tree is used when none is set or it
    // declines.
    if (m_placeShower && m_placeShower(dataRow, name))
        return;
    if (name)
        m_tree.selectFileNamed(*name);
}

std::optional<QString> RowScanFollower::scanNameFor(int dataRow) const
{
    const IndexDocument &document = m_grid.document();
    if (document.kind() == IndexKind::None)
        return std::nullopt;
    const int column = document.columnWithTag(Catalogue::scanFileColumn(document.kind()));
    if (column < 0)
        return std::nullopt;
    // With names in rows 0 and 3 only, row 5 gives the name of row 3 and row 2 that of row 0. A
    // row past the end starts from the last one, and a document without rows starts at -1, so the
    // loop does not run.
    for (int row = std::min(dataRow, document.rowCount() - 1); row >= 0; --row)
        if (const QByteArrayView name = document.cell(row, column); !name.isEmpty())
            return QString::fromUtf8(name);
    return std::nullopt;
}

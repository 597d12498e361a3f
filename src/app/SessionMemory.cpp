/*
 * Carries one Session value from loadSession() at construction to storeSession() in remember().
 * The constructor puts back sizes, font and scans, while the window's place and the index wait for
 * calls of their own; openIndexAtStart() reads what startWith() kept, so it has to come after it.
 * In between, indexClosing() and indexOpened() hold the last file and its cell in the session, so
 * reopening that file returns to the same cell.
 */
#include "app/SessionMemory.h"

#include "app/GridFontSize.h"
#include "app/RecentIndexesMenu.h"
#include "app/SplitterSlot.h"
#include "files/IndexLifecycle.h"
#include "grid/IndexGrid.h"
#include "model/Configuration.h"
#include "model/IndexDocument.h"
#include "viewer/ScanTree.h"
#include "viewer/ScanViewer.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QScreen>

namespace {

// The panel and the grid sit in splitter slots of their own.
SplitterSlot *slotOf(QWidget *part)
{
    // Gives null when the parent is not a slot, and the callers use the result unchecked: both
    // parts must sit in their slots before a SessionMemory is made.
    return qobject_cast<SplitterSlot *>(part->parentWidget());
}

// A slot not revealed in this run reports 0, and the earlier size is kept: with 240 remembered and
// the panel never opened, 240 is stored again.
std::optional<int> shownSize(SplitterSlot *slot, std::optional<int> before)
{
    const int size = slot->shownSize();
    return size > 0 ? std::optional<int>(size) : before;
}

} // namespace

SessionMemory::SessionMemory(const Parts &parts)
    : QObject(&parts.window), m_parts(parts), m_panelSlot(slotOf(parts.viewer.panel())),
      m_gridSlot(slotOf(&parts.grid)), m_session(loadSession())
{
    // A slot not yet revealed only notes the size and stays closed until its part is shown.
    if (m_session.scansPanelWidth)
        m_panelSlot->setRevealedSize(*m_session.scansPanelWidth);
    if (m_session.gridHeight)
        m_gridSlot->setRevealedSize(*m_session.gridHeight);
    if (m_session.gridFontPercent)
        m_parts.fontSize.setPercent(*m_session.gridFontPercent);
    restoreScans();

    connect(&m_parts.lifecycle, &IndexLifecycle::indexClosing, this, &SessionMemory::indexClosing);
    connect(&m_parts.lifecycle, &IndexLifecycle::indexOpened, this, &SessionMemory::indexOpened);
    for (const auto saved : {&IndexLifecycle::indexSaved, &IndexLifecycle::indexSavedAs})
        connect(&m_parts.lifecycle, saved, this,
                [this] { m_parts.recent.add(m_parts.lifecycle.fileName()); });
}

void SessionMemory::restoreScans()
{
    if (m_session.scansFolder.isEmpty() || !QFileInfo(m_session.scansFolder).isDir())
        return;
    ScanViewer &viewer = m_parts.viewer;
    // The folder comes first, because the expanded folders and the selected scan are looked up in
    // its tree.
    viewer.showScansFolder(m_session.scansFolder);
    viewer.tree()->expandFolders(m_session.expandedFolders);
    if (!m_session.scan.isEmpty())
        viewer.tree()->selectRelativePath(m_session.scan);
    // remember() writes fit and zoom together, so they are put back only as a pair.
    if (m_session.fit && m_session.zoom)
        viewer.restoreZoom(Viewport::Fit(*m_session.fit), *m_session.zoom);
}

void SessionMemory::placeWindow()
{
    QMainWindow &window = m_parts.window;
    // restoreGeometry() returns false for data it cannot use, and the window is then centred as on
    // a first run.
    if (!m_session.windowGeometry.isEmpty() && window.restoreGeometry(m_session.windowGeometry))
        return;
    const QRect screen = window.screen()->availableGeometry();
    // On a free area of 1920 × 1080 at the origin, a 711 × 508 window goes to 959 - 355 = 604 and
    // 539 - 253 = 286.
    window.move(screen.center() - window.rect().center());
}

void SessionMemory::startWith(const StartArguments &given)
{
    // Replaces the folder the constructor brought back; without a given folder that one stays.
    if (!given.scansFolder.isEmpty())
        m_parts.viewer.showScansFolder(given.scansFolder);
    m_givenIndex = given.indexFile;
}

void SessionMemory::openIndexAtStart()
{
    IndexLifecycle &lifecycle = m_parts.lifecycle;
    // The recovery offer may have brought the given index back already.
    if (!m_givenIndex.isEmpty() && lifecycle.fileName() != m_givenIndex) {
        lifecycle.openIndexFile(m_givenIndex);
        return;
    }
    // The document must still be empty here, so that an index brought back by the recovery offer
    // is not replaced by the last one.
    if (m_givenIndex.isEmpty() && m_parts.configuration.openLastIndex() &&
        m_parts.grid.document().kind() == IndexKind::None &&
        QFileInfo(m_session.lastIndex).isFile())
        lifecycle.openIndexFile(m_session.lastIndex);
}

void SessionMemory::indexClosing()
{
    const IndexGrid &grid = m_parts.grid;
    // An index without a file name could not be reopened, so the last named one and its cell stay
    // remembered.
    if (m_parts.lifecycle.fileName().isEmpty())
        return;
    m_session.lastIndex = m_parts.lifecycle.fileName();
    // Cleared first, so that a file closed without a current cell is not paired with the cell of
    // the file before it.
    m_session.currentRow.reset();
    m_session.currentColumnTag.reset();
    if (grid.currentColumn() >= 0) {
        m_session.currentRow = grid.currentRow();
        // The column is kept by tag, so it is found again even when it stands at another position.
        m_session.currentColumnTag = grid.columnTag(grid.currentColumn());
    }
}

void SessionMemory::indexOpened()
{
    const QString &fileName = m_parts.lifecycle.fileName();
    m_parts.recent.add(fileName);
    // The cell belongs to the last index only; any other file opens without a move of the current
    // cell.
    if (fileName != m_session.lastIndex || !m_session.currentRow || !m_session.currentColumnTag)
        return;
    IndexGrid &grid = m_parts.grid;
    const int column = grid.document().columnWithTag(*m_session.currentColumnTag);
    if (column >= 0)
        grid.setCurrentCell(column, *m_session.currentRow);
}

void SessionMemory::remember()
{
    m_session.windowGeometry = m_parts.window.saveGeometry();
    m_session.scansPanelWidth = shownSize(m_panelSlot, m_session.scansPanelWidth);
    m_session.gridHeight = shownSize(m_gridSlot, m_session.gridHeight);
    const ScanTree &tree = *m_parts.viewer.tree();
    // With no folder open, the scans data loaded at start is stored again unchanged.
    if (!tree.scansRoot().isEmpty()) {
        m_session.scansFolder = tree.scansRoot();
        m_session.scan = tree.selectedRelativePath();
        m_session.expandedFolders = tree.expandedFolders();
        m_session.fit = int(m_parts.viewer.fit());
        m_session.zoom = m_parts.viewer.zoomFactor();
    }
    m_session.gridFontPercent = m_parts.fontSize.percent();
    storeSession(m_session);
}

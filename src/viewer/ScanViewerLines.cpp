// The lines of rows on their scans: where the indexer reads now, and bringing a row's line
// back into sight.
#include "viewer/ScanViewer.h"

#include "viewer/ScanTree.h"
#include "viewer/ScanView.h"

#include <algorithm>

QString ScanViewer::shownScanRelativePath() const
{
    if (m_shownPath.isEmpty() || m_scan.isNull())
        return {};
    // The shown path is the scans folder's, a slash, and the path below it.
    const QString &root = m_tree->scansRoot();
    const qsizetype below = root.size() + (root.endsWith(u'/') ? 0 : 1);
    return m_shownPath.startsWith(root) ? m_shownPath.mid(below) : m_tree->selectedRelativePath();
}

std::optional<Ruler> ScanViewer::readingLine() const
{
    if (m_shownPath.isEmpty() || m_scan.isNull())
        return std::nullopt;
    Ruler line = ruler();
    if (line.shown)
        return line;
    const double footprint = m_view->height() * m_zoomFactor;
    const double scanHeight = turnedScanSize().height();
    line.height = footprint / 12.0;
    line.top = std::clamp(m_panY + (std::min(footprint, scanHeight) - line.height) / 2.0, 0.0,
                          std::max(scanHeight - line.height, 0.0));
    return line;
}

void ScanViewer::advanceRuler(double distance)
{
    Ruler &ruler = m_placements[m_shownPath].ruler;
    if (!ruler.shown || m_scan.isNull())
        return;
    ruler.advance(distance, turnedScanSize().height());
    m_panY = ruler.panShowing(m_panY, m_view->height() * m_zoomFactor);
    // Painted with the next frame: the row's finishing does not wait for the scan's drawing.
    m_view->update();
}

bool ScanViewer::showLine(const QString &scan, double top, double height)
{
    m_pendingLine = PendingLine{scan, top, height};
    if (m_tree->selectedRelativePath() == scan && !m_shownPath.isEmpty())
        showPendingLine(); // already shown: no selection change comes
    else if (!m_tree->selectRelativePath(scan))
        m_pendingLine.reset();
    return m_pendingLine || m_tree->selectedRelativePath() == scan;
}

void ScanViewer::showPendingLine()
{
    if (!m_pendingLine || m_tree->selectedRelativePath() != m_pendingLine->scan)
        return;
    Ruler &ruler = m_placements[m_shownPath].ruler;
    ruler.shown = true;
    ruler.top = m_pendingLine->top;
    ruler.height = m_pendingLine->height;
    m_pendingLine.reset();
    ClampPan();
    const double footprint = m_view->height() * m_zoomFactor;
    // A line out of sight comes to the middle of the view, with the lines around it.
    if (ruler.top < m_panY || ruler.top + ruler.height > m_panY + footprint)
        m_panY = ruler.top + ruler.height / 2.0 - footprint / 2.0;
    syncActions();
    DrawView();
}

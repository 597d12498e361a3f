// The viewer's keyboard commands, taken from the grid's key presses so that the indexer's
// hands stay on the table. No command consumes its key: the grid handles it afterwards.
#include "viewer/ScanViewer.h"

#include "viewer/ScanTree.h"

namespace {

// Five per cent of the scan's side per key press, whatever the zoom.
double panned(double pan, long double sign, quint32 side)
{
    return double(pan + sign * 0.05L * side);
}

} // namespace

void ScanViewer::gridKeyDown(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Exactly Alt: the keypad's minus and plus carry the keypad flag and are only typing.
    const bool alt = modifiers == Qt::AltModifier;
    // Arrows count with or without the keypad flag, which some platforms always set on them.
    const Qt::KeyboardModifiers arrowModifiers = modifiers & ~Qt::KeypadModifier;
    const bool altArrow = arrowModifiers == Qt::AltModifier;
    const bool ctrlArrow = arrowModifiers == Qt::ControlModifier;

    if (alt && qtKey == Qt::Key_Minus)
        ZoomOut();
    // The key right of minus types plus without Shift on some layouts.
    if (alt && (qtKey == Qt::Key_Equal || qtKey == Qt::Key_Plus))
        ZoomIn();
    if (ctrlArrow && qtKey == Qt::Key_Down)
        m_tree->selectNextEntry();
    if (ctrlArrow && qtKey == Qt::Key_Up)
        m_tree->selectPreviousEntry();
    if (!altArrow)
        return;
    switch (qtKey) {
    case Qt::Key_Down:
        m_panY = panned(m_panY, 1, m_scan.height());
        break;
    case Qt::Key_Up:
        m_panY = panned(m_panY, -1, m_scan.height());
        break;
    case Qt::Key_Left:
        m_panX = panned(m_panX, -1, m_scan.width());
        break;
    case Qt::Key_Right:
        m_panX = panned(m_panX, 1, m_scan.width());
        break;
    default:
        return;
    }
    m_keyPanActive = true;
    DrawView();
}

void ScanViewer::gridKeyUp()
{
    m_keyPanActive = false;
}

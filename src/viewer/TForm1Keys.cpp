// The viewer's keyboard commands, taken from the grid's key presses so that the indexer's
// hands stay on the table. No command consumes its key: the grid handles it afterwards.
#include "app/TForm1.h"

#include "grid/IndexGrid.h"
#include "viewer/ScanTree.h"

namespace {

// Five per cent of the scan's side per key press, whatever the zoom.
double panned(double pan, long double sign, quint32 side)
{
    return double(pan + sign * 0.05L * side);
}

} // namespace

void TForm1::SGIndeksKeyDown(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Exactly Alt: the keypad's minus and plus carry the keypad flag and are only typing.
    const bool alt = modifiers == Qt::AltModifier;
    // Arrows count with or without the keypad flag, which some platforms always set on them.
    const Qt::KeyboardModifiers arrowModifiers = modifiers & ~Qt::KeypadModifier;
    const bool altArrow = arrowModifiers == Qt::AltModifier;
    const bool ctrlArrow = arrowModifiers == Qt::ControlModifier;

    if (alt && qtKey == Qt::Key_Minus)
        SpeedButton2Click();
    // The key right of minus types plus without Shift on some layouts.
    if (alt && (qtKey == Qt::Key_Equal || qtKey == Qt::Key_Plus))
        SpeedButton1Click();
    if (ctrlArrow && qtKey == Qt::Key_Down)
        STV_Skany->selectNextEntry();
    if (ctrlArrow && qtKey == Qt::Key_Up)
        STV_Skany->selectPreviousEntry();
    if (!altArrow)
        return;
    switch (qtKey) {
    case Qt::Key_Down:
        key_pan_active = true;
        pan_y = panned(pan_y, 1, scan_image.height());
        break;
    case Qt::Key_Up:
        key_pan_active = true;
        pan_y = panned(pan_y, -1, scan_image.height());
        break;
    case Qt::Key_Left:
        key_pan_active = true;
        pan_x = panned(pan_x, -1, scan_image.width());
        break;
    case Qt::Key_Right:
        key_pan_active = true;
        pan_x = panned(pan_x, 1, scan_image.width());
        break;
    default:
        return;
    }
    DrawView();
}

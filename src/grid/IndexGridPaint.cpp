// Painting the cells: straight from their bytes, with none of the per-item machinery of the
// general views, so a full screen of a large index repaints within a few milliseconds.
#include "grid/IndexGrid.h"

#include "grid/CellEditor.h"
#include "grid/CellTextPainter.h"
#include "grid/IndexGridModel.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {
// Space left and right of a cell's text.
constexpr int kTextMargin = 3;
// Side of the triangle that marks a cell.
constexpr int kMarkSize = 6;
// Width of the bar that marks a row.
constexpr int kRowMarkWidth = 3;
constexpr int kPlaceMarkWidth = 2;
// Width of the frame of a framed cell.
constexpr int kFrameWidth = 2;

// A right triangle in the cell's top-right corner, filled row by row like the grid lines.
void drawCellMark(QPainter &painter, const QRect &cell, IndexGrid::CellMark mark)
{
    if (mark == IndexGrid::CellMark::None)
        return;
    const QColor color =
        mark == IndexGrid::CellMark::Error ? QColor(220, 30, 30) : QColor(240, 160, 0);
    const int size = std::min({kMarkSize, cell.width(), cell.height()});
    for (int i = 0; i < size; ++i)
        painter.fillRect(cell.right() - (size - 1 - i), cell.top() + i, size - i, 1, color);
}
// Two pixels inside the cell's edge, as fills like the grid lines.
void drawCellFrame(QPainter &painter, const QRect &cell)
{
    const QColor color(40, 90, 220);
    const int w = std::min(kFrameWidth, std::min(cell.width(), cell.height()) / 2);
    painter.fillRect(cell.left(), cell.top(), cell.width(), w, color);
    painter.fillRect(cell.left(), cell.bottom() + 1 - w, cell.width(), w, color);
    painter.fillRect(cell.left(), cell.top(), w, cell.height(), color);
    painter.fillRect(cell.right() + 1 - w, cell.top(), w, cell.height(), color);
}
} // namespace

void IndexGrid::setCellMarker(CellMarker marker)
{
    m_cellMarker = std::move(marker);
    viewport()->update();
}

void IndexGrid::setRowMarker(RowMarker marker)
{
    m_rowMarker = std::move(marker);
    viewport()->update();
}

void IndexGrid::setPlaceMarker(RowMarker marker)
{
    m_placeMarker = std::move(marker);
    viewport()->update();
}

void IndexGrid::setCellFramer(CellFramer framer)
{
    m_cellFramer = std::move(framer);
    viewport()->update();
}

CellTextPainter &IndexGrid::textPainter() const
{
    if (!m_textPainter || m_textPainter->font() != font())
        m_textPainter = std::make_unique<CellTextPainter>(font());
    return *m_textPainter;
}

void IndexGrid::paintEvent(QPaintEvent *event)
{
    const int rows = m_model->rowCount();
    const QRect dirty = event->rect();
    const int firstRow = rowAt(dirty.top());
    if (firstRow < 0 || ColCount() == 0)
        return;
    const int lastRow = rowAt(dirty.bottom()) >= 0 ? rowAt(dirty.bottom()) : rows - 1;
    const int rowHeight = verticalHeader()->defaultSectionSize();
    const int top = rowViewportPosition(firstRow);
    const int bottom = top + (lastRow - firstRow + 1) * rowHeight;

    QPainter painter(viewport());
    CellTextPainter &text = textPainter();
    const QPalette::ColorGroup group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    const QPen textPen(palette().color(group, QPalette::Text));
    const QPen currentPen(palette().color(group, QPalette::HighlightedText));
    const QModelIndex current = currentIndex();
    const Area selected = selectedArea();

    int right = 0;
    for (int c = 0; c < ColCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        const int x = columnViewportPosition(c);
        const int width = columnWidth(c);
        right = x + width;
        if (right <= dirty.left() || x > dirty.right())
            continue;
        painter.setPen(textPen);
        for (int r = firstRow; r <= lastRow; ++r) {
            // The last pixel row and column of a cell belong to the grid lines.
            const QRect cell(x, top + (r - firstRow) * rowHeight, width - 1, rowHeight - 1);
            const bool isCurrent =
                (r == current.row() && c == current.column()) || selected.contains(r, c);
            if (isCurrent) {
                painter.fillRect(cell, palette().brush(group, QPalette::Highlight));
                painter.setPen(currentPen);
            }
            text.draw(painter, cell.adjusted(kTextMargin, 0, -kTextMargin, 0),
                      m_model->cellBytes(r, c));
            if (isCurrent)
                painter.setPen(textPen);
            if (m_cellMarker)
                drawCellMark(painter, cell, m_cellMarker(c, r));
            if (m_cellFramer && m_cellFramer(c, r))
                drawCellFrame(painter, cell);
        }
    }

    if (m_rowMarker) {
        const QColor mark(70, 150, 90);
        for (int r = firstRow; r <= lastRow; ++r)
            if (m_rowMarker(r))
                painter.fillRect(0, top + (r - firstRow) * rowHeight, kRowMarkWidth, rowHeight - 1,
                                 mark);
    }
    if (m_placeMarker) {
        const QColor mark(60, 110, 200);
        for (int r = firstRow; r <= lastRow; ++r)
            if (m_placeMarker(r))
                painter.fillRect(kRowMarkWidth, top + (r - firstRow) * rowHeight, kPlaceMarkWidth,
                                 rowHeight - 1, mark);
    }

    // Grid lines as solid one-pixel fills, far cheaper than stroking lines.
    const QColor lines = gridLineColor();
    for (int c = 0; c < ColCount(); ++c)
        if (!isColumnHidden(c))
            painter.fillRect(columnViewportPosition(c) + columnWidth(c) - 1, top, 1, bottom - top,
                             lines);
    for (int y = top + rowHeight - 1; y < bottom; y += rowHeight)
        painter.fillRect(0, y, right, 1, lines);
}

QColor IndexGrid::gridLineColor() const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QColor color =
        QColor::fromRgba(uint(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    // Blended onto the cells' background once, so the fills need no blending.
    const QColor base = palette().color(QPalette::Base);
    const qreal a = color.alphaF();
    return QColor::fromRgbF(float(color.redF() * a + base.redF() * (1 - a)),
                            float(color.greenF() * a + base.greenF() * (1 - a)),
                            float(color.blueF() * a + base.blueF() * (1 - a)));
}

int IndexGrid::sizeHintForColumn(int column) const
{
    if (column < 0 || column >= ColCount())
        return -1;
    CellTextPainter &text = textPainter();
    int widest = 0;
    for (int r = 0; r < m_model->rowCount(); ++r)
        widest = std::max(widest, text.width(m_model->cellBytes(r, column)));
    return widest + 2 * kTextMargin + 1;
}

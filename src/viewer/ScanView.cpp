#include "viewer/ScanView.h"

#include "viewer/ScanImage.h"
#include "viewer/Viewport.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

ScanView::ScanView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Every paint covers the whole view itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

// The whole view pixels whose centres lie in [from, to).
std::pair<int, int> pixelSpan(double from, double to)
{
    return {int(std::ceil(from - 0.5)), int(std::ceil(to - 0.5))};
}

// Nearest-neighbour scaling of the scan's BGR rows straight into a 32-bit frame: Qt's own
// scaled drawing has no fast path for 24-bit images and goes pixel by pixel through its
// generic fetchers, well over the frame time at the far zooms.
void scaleInto(QImage &frame, const ScanImage &scan, const QRect &source, const QRectF &target,
               QPoint origin)
{
    const double stepX = source.width() / target.width();
    const double stepY = source.height() / target.height();
    std::vector<qsizetype> columnOffsets(size_t(frame.width()));
    for (int x = 0; x < frame.width(); ++x) {
        const int sx =
            std::clamp(int((origin.x() + x + 0.5 - target.x()) * stepX), 0, source.width() - 1);
        columnOffsets[size_t(x)] = qsizetype(source.x() + sx) * 3;
    }
    // One 4-byte load per pixel: little-endian B, G, R and the next pixel's byte. Columns
    // whose load would pass their row's end (those showing the scan's last pixel, in rows
    // without padding) take their three bytes one by one: in the last row it would read past
    // the scan's memory. The columns ascend, so these are the frame's last few.
    const auto wideEnd = std::partition_point(
        columnOffsets.begin(), columnOffsets.end(),
        [rowBytes = scan.bytesPerLine()](qsizetype offset) { return offset + 4 <= rowBytes; });
    const size_t wide = size_t(wideEnd - columnOffsets.begin());
    for (int y = 0; y < frame.height(); ++y) {
        const int sy =
            std::clamp(int((origin.y() + y + 0.5 - target.y()) * stepY), 0, source.height() - 1);
        const uchar *row = scan.rows() + (source.y() + sy) * scan.bytesPerLine();
        auto *out = reinterpret_cast<quint32 *>(frame.scanLine(y));
        for (size_t x = 0; x < wide; ++x) {
            quint32 bgrx;
            std::memcpy(&bgrx, row + columnOffsets[x], 4);
            out[x] = 0xff000000u | bgrx;
        }
        for (size_t x = wide; x < columnOffsets.size(); ++x) {
            const uchar *bgr = row + columnOffsets[x];
            out[x] = 0xff000000u | quint32(bgr[2]) << 16 | quint32(bgr[1]) << 8 | bgr[0];
        }
    }
}

} // namespace

void ScanView::drawScan(QPainter &painter, const ScanImage &scan, const QRect &source)
{
    const std::optional<Viewport::VisiblePart> part =
        Viewport::visiblePart(source, QSize(int(scan.width()), int(scan.height())), size());
    if (!part || part->source != source)
        painter.fillRect(rect(), palette().window());
    if (!part)
        return;
    const auto [left, right] = pixelSpan(part->target.left(), part->target.right());
    const auto [top, bottom] = pixelSpan(part->target.top(), part->target.bottom());
    if (left >= right || top >= bottom)
        return;
    // Kept between paints: a frame's worth of fresh memory every paint is slow to touch.
    if (m_frame.size() != QSize(right - left, bottom - top))
        m_frame = QImage(right - left, bottom - top, QImage::Format_RGB32);
    scaleInto(m_frame, scan, part->source, part->target, QPoint(left, top));
    painter.drawImage(QPoint(left, top), m_frame);
}

void ScanView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    emit painting(painter);
}

void ScanView::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit mouseDown(at.x(), at.y());
}

void ScanView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit mouseMove(at.x(), at.y());
    // While a button is held the view keeps getting the moves and Qt holds back its leave
    // event until the release; the pointer has left all the same.
    if (!rect().contains(at))
        emit mouseLeave();
}

void ScanView::mouseReleaseEvent(QMouseEvent *)
{
    emit mouseUp();
}

void ScanView::enterEvent(QEnterEvent *)
{
    emit mouseEnter();
}

void ScanView::leaveEvent(QEvent *)
{
    emit mouseLeave();
}

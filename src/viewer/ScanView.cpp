#include "viewer/ScanView.h"

#include "viewer/AveragedCopies.h"
#include "viewer/FrameRenderer.h"
#include "viewer/ScanImage.h"
#include "viewer/Viewport.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

ScanView::ScanView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Every paint covers the whole view itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

// The whole pixels whose centres lie in [from, to).
std::pair<int, int> pixelSpan(double from, double to)
{
    return {int(std::ceil(from - 0.5)), int(std::ceil(to - 0.5))};
}

// The pixels whose centres lie in the rectangle.
QRect devicePixels(const QRectF &area)
{
    const auto [left, right] = pixelSpan(area.left(), area.right());
    const auto [top, bottom] = pixelSpan(area.top(), area.bottom());
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

// Qt's own scaled drawing has no fast path for 24-bit images and goes pixel by pixel through
// its generic fetchers, well over the frame time at the far zooms: the frame is drawn from
// the scan's rows here and handed to Qt at its own size. On a scaled screen (125, 150,
// 200 per cent) it is drawn at the screen's pixels, so that handwriting is as sharp as at 100.
void ScanView::drawScan(QPainter &painter, const ScanImage &scan, const QRect &source,
                        int quarterTurns, const PixelLook *look)
{
    const QSize scanSize(int(scan.width()), int(scan.height()));
    const QSize image = Viewport::turnedSize(scanSize, quarterTurns);
    const std::optional<Viewport::VisiblePart> part = Viewport::visiblePart(source, image, size());
    if (!part || part->source != source)
        painter.fillRect(rect(), palette().window());
    if (!part)
        return;
    const std::shared_ptr<const AveragedCopies> copies = scan.averagedCopies();
    FrameSource from(scan.plane(), copies.get(), quarterTurns, look);
    from.reduction = scan.reduction();
    from.scanSize = scanSize;
    if (drawIntoWindow(painter, from, *part))
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QRectF target(part->target.topLeft() * ratio, part->target.size() * ratio);
    const QRect frameRect = devicePixels(target);
    if (frameRect.isEmpty())
        return;
    // Kept between paints: a frame's worth of fresh memory every paint is slow to touch.
    if (m_frame.size() != frameRect.size())
        m_frame = QImage(frameRect.size(), QImage::Format_RGB32);
    m_frame.setDevicePixelRatio(ratio);
    const FrameBuffer frame{reinterpret_cast<quint32 *>(m_frame.bits()), m_frame.bytesPerLine() / 4,
                            m_frame.size(), frameRect.topLeft()};
    renderFrame(frame, from, part->source, target);
    painter.drawImage(QPointF(frameRect.topLeft()) / ratio, m_frame);
}

// A window's raster image holds opaque 32-bit pixels like the frame's: where the painter
// writes straight into one, at its own pixels or scaled evenly for a scaled screen, the frame
// is drawn there, inside the painter's clip, sparing a full-view copy per paint.
bool ScanView::drawIntoWindow(QPainter &painter, const FrameSource &from,
                              const Viewport::VisiblePart &part)
{
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter.hasClipping())
        return false;
    auto *image = dynamic_cast<QImage *>(engine->paintDevice());
    // Writing may not detach the image from the buffer the engine paints into.
    if (!image || !image->isDetached() ||
        !(image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32 ||
          image->format() == QImage::Format_ARGB32_Premultiplied))
        return false;
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != toDevice.m22() ||
        toDevice.m11() <= 0.0)
        return false;
    // In the image's own pixels from here on.
    const QRectF target = toDevice.mapRect(part.target);
    QRegion area = QRegion(devicePixels(target)) & QRegion(image->rect());
    if (!engine->systemClip().isEmpty())
        area &= engine->systemClip();
    for (const QRect &rect : area) {
        const FrameBuffer frame{reinterpret_cast<quint32 *>(image->scanLine(rect.top())) +
                                    rect.left(),
                                image->bytesPerLine() / 4, rect.size(), rect.topLeft()};
        renderFrame(frame, from, part.source, target);
    }
    return true;
}

void ScanView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    emit painting(painter);
}

void ScanView::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit mouseDown(at.x(), at.y(), event->modifiers());
}

void ScanView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit mouseMove(at.x(), at.y(), event->modifiers());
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

void ScanView::wheelEvent(QWheelEvent *event)
{
    emit wheelTurned(event->angleDelta(), event->pixelDelta(), event->position(),
                     event->modifiers());
}

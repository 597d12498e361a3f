/*
 * Works out which image pixels a view shows and where they land in it, keeping no state between
 * calls. A zoom comes from the steps or from fitZoom, clampPan bounds the pan for it, and
 * centreFitted may then move a fitted image to the middle; it must come after clampPan, which
 * would replace its negative pans. sourceRect turns the result into whole pixels and visiblePart
 * cuts off what lies outside the image.
 */
#include "viewer/Viewport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Viewport {

namespace {

bool onStep(double zoom)
{
    // The step is a power of two, so this division is exact and needs no tolerance.
    const double steps = zoom / kZoomStep;
    return steps == std::floor(steps);
}

} // namespace

double zoomIn(double zoom)
{
    if (zoom > kMaxZoom)
        return kMaxZoom;
    // Rounds down to the step below: 1.1 / 0.25 is 4.4, which gives 4 * 0.25 = 1.0. zoomOut rounds
    // up instead and gives 1.25.
    if (!onStep(zoom))
        return zoom < kMinZoom ? zoom : std::floor(zoom / kZoomStep) * kZoomStep;
    const double result = zoom - kZoomStep;
    return result == 0.0 ? 0.25 : result;
}

double zoomOut(double zoom)
{
    if (zoom < kMinZoom)
        return kMinZoom;
    if (!onStep(zoom))
        return zoom > kMaxZoom ? zoom : std::ceil(zoom / kZoomStep) * kZoomStep;
    const double result = zoom + kZoomStep;
    return result == 3.0 ? 2.75 : result;
}

std::optional<double> fitZoom(Fit fit, QSize image, QSize view)
{
    if (fit == Fit::None || image.isEmpty() || view.isEmpty())
        return std::nullopt;
    // Page takes the larger ratio so that both sides fit. An image of 2000 x 3000 in a view of
    // 1000 x 1000 gets 3.0 for Page and 2.0 for Width.
    const double across = double(image.width()) / view.width();
    const double down = double(image.height()) / view.height();
    double zoom = fit == Fit::Page ? std::max(across, down) : across;
    // The division can round down by an ulp, and the truncated footprint would then miss
    // the last column or row.
    const auto covers = [&](double z) {
        return std::trunc(view.width() * z) >= image.width() &&
               (fit == Fit::Width || std::trunc(view.height() * z) >= image.height());
    };
    while (!covers(zoom))
        zoom = std::nextafter(zoom, std::numeric_limits<double>::infinity());
    return zoom;
}

QPointF panZoomedAbout(QPointF pan, QPointF at, double from, double to)
{
    // The image point under the pointer is pan + at * zoom. With pan 100, at 50 and a zoom going
    // from 2.0 to 1.0, the new pan is 150, and the point stays at 200.
    return pan + at * (from - to);
}

QSize turnedSize(QSize image, int quarterTurns)
{
    return quarterTurns % 2 == 0 ? image : image.transposed();
}

void clampPan(double &panX, double &panY, double zoom, quint32 imageWidth, quint32 imageHeight,
              QSize view)
{
    // Written as "not >= 0" so that NaN is caught as well.
    if (!(panY >= 0.0))
        panY = 0.0;
    if (!(panX >= 0.0))
        panX = 0.0;
    const double footprintHeight = view.height() * zoom;
    const double footprintWidth = view.width() * zoom;
    if (footprintHeight + panY > double(imageHeight))
        panY = double(imageHeight) - footprintHeight;
    if (footprintWidth + panX > double(imageWidth))
        panX = double(imageWidth) - footprintWidth;
}

void centreFitted(double &panX, double &panY, double zoom, QSize image, QSize view)
{
    const auto centre = [zoom](double &pan, int imageLength, int viewLength) {
        // A view of 500 at zoom 2.0 covers 1000 image pixels; an image of 800 leaves 200 spare and
        // gets the pan -100.
        const double spare = viewLength * zoom - imageLength;
        if (spare >= 1.0)
            pan = -spare / 2.0;
    };
    centre(panX, image.width(), view.width());
    centre(panY, image.height(), view.height());
}

QRect sourceRect(double panX, double panY, double zoom, QSize view)
{
    return QRect(int(std::trunc(panX)), int(std::trunc(panY)), int(std::trunc(view.width() * zoom)),
                 int(std::trunc(view.height() * zoom)));
}

std::optional<VisiblePart> visiblePart(const QRect &source, QSize image, QSize view)
{
    if (source.isEmpty() || view.isEmpty())
        return std::nullopt;
    const QRect inside = source.intersected(QRect(QPoint(0, 0), image));
    if (inside.isEmpty())
        return std::nullopt;
    // Multiplying before dividing keeps a fully covered view exactly at (0, 0, W, H).
    const auto toViewX = [&](int x) {
        return double(x - source.x()) * view.width() / source.width();
    };
    const auto toViewY = [&](int y) {
        return double(y - source.y()) * view.height() / source.height();
    };
    const QPointF topLeft(toViewX(inside.x()), toViewY(inside.y()));
    // Uses x plus width because QRect::right() lies one pixel short of the edge.
    const QPointF bottomRight(toViewX(inside.x() + inside.width()),
                              toViewY(inside.y() + inside.height()));
    return VisiblePart{inside, QRectF(topLeft, bottomRight)};
}

} // namespace Viewport

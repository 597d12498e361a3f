#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>

#include <optional>

// Pan and zoom maths of the scan view. A pan is the distance in image pixels from the
// image's top-left corner to the view's top-left corner; the zoom is image pixels per view
// pixel, the same in both directions.
namespace Viewport {

inline constexpr double kZoomStep = 0.25;

// One step closer ("+"): 0.25 less, and 0.25 again where that would reach 0.
double zoomIn(double zoom);
// One step further ("-"): 0.25 more, and 2.75 again where that would reach 3.
double zoomOut(double zoom);

// Keeps the pan inside the image for a view of the given size. Negative or NaN pans become
// 0 first, so an image smaller than the view's footprint ends with a negative pan and is
// drawn against the view's right and bottom edges.
void clampPan(double &panX, double &panY, double zoom, quint32 imageWidth, quint32 imageHeight,
              QSize view);

// The rectangle of image pixels the view shows, each value truncated toward zero. It may
// reach past the image. The pan must have been clamped.
QRect sourceRect(double panX, double panY, double zoom, QSize view);

// The part of a source rectangle that lies inside the image, and the view rectangle it is
// scaled onto when the whole source rectangle fills the view.
struct VisiblePart {
    QRect source;
    QRectF target;
};
std::optional<VisiblePart> visiblePart(const QRect &source, QSize image, QSize view);

} // namespace Viewport

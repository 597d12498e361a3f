#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <optional>

// Pan and zoom maths of the scan view. A pan is the distance in image pixels from the
// image's top-left corner to the view's top-left corner; the zoom is image pixels per view
// pixel, the same in both directions.
namespace Viewport {

inline constexpr double kZoomStep = 0.25;
inline constexpr double kMinZoom = 0.25;
inline constexpr double kMaxZoom = 2.75;

// One step closer ("+"): 0.25 less, and 0.25 again where that would reach 0. A fitted zoom
// off the steps goes to the next step closer; one below 0.25 stays.
double zoomIn(double zoom);
// One step further ("-"): 0.25 more, and 2.75 again where that would reach 3. A fitted zoom
// off the steps goes to the next step further; one beyond 2.75 stays.
double zoomOut(double zoom);

enum class Fit { None, Page, Width };
// The zoom at which the whole image (Page) or its width (Width) fills the view, taken just
// large enough that the truncated source rectangle still reaches the last row and column.
// Nothing for an empty image or view, or for Fit::None.
std::optional<double> fitZoom(Fit fit, QSize image, QSize view);

// The pan that keeps the image point under the view point `at` in place when the zoom
// changes from `from` to `to`.
QPointF panZoomedAbout(QPointF pan, QPointF at, double from, double to);

// The image's size once turned by the given number of quarter turns.
QSize turnedSize(QSize image, int quarterTurns);

// Keeps the pan inside the image for a view of the given size. Negative or NaN pans become
// 0 first, so an image smaller than the view's footprint ends with a negative pan and is
// drawn against the view's right and bottom edges.
void clampPan(double &panX, double &panY, double zoom, quint32 imageWidth, quint32 imageHeight,
              QSize view);

// A fitted image: along each axis where the view's footprint is a pixel or more larger than
// the image, the pan that puts the image in the middle of the view (negative, half the spare
// room). The other axis keeps its pan.
void centreFitted(double &panX, double &panY, double zoom, QSize image, QSize view);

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

#include "viewer/UprightCopy.h"

#include "viewer/ExifOrientation.h"

#include <cstring>

namespace {

constexpr qsizetype kPixel = 3;

// The stored pixel under upright pixel (x, y) lies at origin + x * xStep + y * yStep.
struct Walk {
    const uchar *origin;
    qsizetype xStep;
    qsizetype yStep;
};

Walk walkFor(const UprightCopy::Rows &stored, int orientation)
{
    const uchar *topLeft = stored.top;
    const qsizetype lastRow = qsizetype(stored.height - 1) * stored.rowStep;
    const qsizetype lastColumn = qsizetype(stored.width - 1) * kPixel;
    const qsizetype down = stored.rowStep;
    switch (orientation) {
    case 2: // mirrored left to right
        return {topLeft + lastColumn, -kPixel, down};
    case 3: // upside down
        return {topLeft + lastRow + lastColumn, -kPixel, -down};
    case 4: // mirrored top to bottom
        return {topLeft + lastRow, kPixel, -down};
    case 5: // mirrored along the diagonal from the top-left corner
        return {topLeft, down, kPixel};
    case 6: // a quarter turn clockwise stands it up
        return {topLeft + lastRow, -down, kPixel};
    case 7: // mirrored along the other diagonal
        return {topLeft + lastRow + lastColumn, -down, -kPixel};
    case 8: // a quarter turn anticlockwise stands it up
        return {topLeft + lastColumn, down, -kPixel};
    default:
        return {topLeft, kPixel, down};
    }
}

} // namespace

void UprightCopy::copy(const Rows &stored, int orientation, uchar *out, qsizetype outBytesPerLine)
{
    const bool swapped = ExifOrientation::swapsSides(orientation);
    const int width = swapped ? stored.height : stored.width;
    const int height = swapped ? stored.width : stored.height;
    const Walk walk = walkFor(stored, orientation);
    for (int y = 0; y < height; ++y) {
        const uchar *from = walk.origin + qsizetype(y) * walk.yStep;
        uchar *to = out + qsizetype(y) * outBytesPerLine;
        if (walk.xStep == kPixel) {
            std::memcpy(to, from, size_t(width) * kPixel);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const uchar *pixel = from + qsizetype(x) * walk.xStep;
            to[x * kPixel] = pixel[0];
            to[x * kPixel + 1] = pixel[1];
            to[x * kPixel + 2] = pixel[2];
        }
    }
}

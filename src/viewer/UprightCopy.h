#pragma once

#include <QtGlobal>

// Stands a 24-bit picture upright as its Exif orientation says, in one pass over its pixels
// while copying it, so that the copy costs no more than the turn of the decoder's bottom-up
// rows that every scan gets.
namespace UprightCopy {

// Rows of 3-byte pixels: the top row first, the next one `rowStep` bytes on (negative for
// rows stored bottom row first).
struct Rows {
    const uchar *top;
    qsizetype rowStep;
    int width;
    int height;
};

// Writes `stored` upright into rows of the upright size (width and height change places for
// the quarter turns), top row first at `out`, `outBytesPerLine` apart.
void copy(const Rows &stored, int orientation, uchar *out, qsizetype outBytesPerLine);

} // namespace UprightCopy

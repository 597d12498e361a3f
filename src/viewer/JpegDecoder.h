#pragma once

#include "viewer/ExifOrientation.h"
#include "viewer/ScanPixels.h"

#include <QSize>

class JpegStream;

// Decodes a JPEG with libjpeg-turbo straight into a scan buffer, its rows top row first as
// drawing wants them, and at a half, quarter or eighth of its size when asked (the DCT
// scaling: a reduced frame costs a fraction of the full one). The pixels are those of the
// fast mode FreeImage's default JPEG decoding uses, so a scan looks as it always has.
namespace JpegDecoder {

enum class Outcome {
    Decoded,
    Failed,      // damaged, cut short before any row, or not a JPEG
    OtherColours // CMYK or YCCK: for a decoder that converts them
};

struct Result {
    Outcome outcome = Outcome::Failed;
    ScanPixels pixels; // as stored, not stood upright
    QSize fullSize;    // the picture's own size, whatever the reduction
    int orientation = ExifOrientation::kAsStored;
};

// `reduction` 0 to 3: the picture at 1/2^reduction of its size, each side rounded up.
Result decode(JpegStream &stream, int reduction);

} // namespace JpegDecoder

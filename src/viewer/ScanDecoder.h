#pragma once

#include "viewer/ExifOrientation.h"
#include "viewer/ScanFolder.h"
#include "viewer/ScanPixels.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QtGlobal>

struct FreeImageFunctions;

// A frame as decoded, with the way up its file tells.
struct DecodedFrame {
    ScanPixels pixels; // null when the file cannot be decoded; as stored, top row first
    QSize fullSize;    // the frame's own size, whatever the reduction
    int orientation = ExifOrientation::kAsStored;
};

// Decodes a scan file as its name's format says, straight from the file; a JPEG's Exif
// orientation comes with it. A JPEG is decoded by libjpeg-turbo at 1/2^reduction of its size
// (0 to 3); a CMYK JPEG, a PNG and a TIFF by the FreeImage functions given, and only at full
// size: asked for a reduction they give nothing.
// Only regular files are read, and a frame needing more than `limitBytes` is not decoded:
// a damaged header can declare gigapixels, which the decoder would fill in for minutes until
// memory runs out. Each call has its own decoder state, so scans may be decoded on several
// threads at once.
DecodedFrame decodeScanFile(const FreeImageFunctions &freeImage, const QString &path,
                            ScanFormat format, quint64 limitBytes, int reduction = 0);

// Bytes a PNG or TIFF frame of this size and depth needs at most while it is decoded and
// made 24-bit: the decoded frame, a whole-frame colour buffer some TIFF layouts use, the
// 24-bit copy and a 16-bit greyscale frame's 8-bit step.
quint64 decodeBytesNeeded(quint32 width, quint32 height, unsigned bitsPerPixel);

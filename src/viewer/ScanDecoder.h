#pragma once

#include "viewer/ExifOrientation.h"
#include "viewer/ScanFolder.h"

#include <QByteArray>
#include <QtGlobal>

struct FIBITMAP;
struct FreeImageFunctions;

// A frame as the decoder delivers it, with the way up its file tells.
struct DecodedFrame {
    FIBITMAP *bitmap = nullptr; // nullptr when the file cannot be decoded
    int orientation = ExifOrientation::kAsStored;
};

// Decodes a scan file with the FreeImage functions given, as its name's format says,
// straight from the file; a JPEG's Exif orientation comes with it.
// Only regular files are read, and a frame needing more than `limitBytes` is not decoded:
// a damaged header can declare gigapixels, which the decoder would fill in for minutes until
// memory runs out. The bitmap comes as the decoder delivers it (any depth, bottom row first,
// not turned). Each call has its own decoder state, so scans may be decoded on several
// threads at once.
DecodedFrame decodeScanFile(const FreeImageFunctions &freeImage, const QByteArray &narrowPath,
                            ScanFormat format, quint64 limitBytes);

// Bytes a PNG or TIFF frame of this size and depth needs at most while it is decoded and
// made 24-bit: the decoded frame, a whole-frame colour buffer some TIFF layouts use, the
// 24-bit copy and a 16-bit greyscale frame's 8-bit step.
quint64 decodeBytesNeeded(quint32 width, quint32 height, unsigned bitsPerPixel);

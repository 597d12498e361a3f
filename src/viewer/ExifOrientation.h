#pragma once

#include <QByteArrayView>

// How a camera held sideways or upside down tells which way up its picture is: the Exif
// Orientation tag, 1 to 8 as Exif numbers them (1: rows top to bottom, columns left to right
// as stored; 6: turn a quarter clockwise to stand it upright; 8: a quarter anticlockwise...).
namespace ExifOrientation {

inline constexpr int kAsStored = 1;

// An APP1 segment's content that is an Exif block (and not, say, XMP).
bool isExifBlock(QByteArrayView block);

// The orientation an Exif block gives (the content of a JPEG APP1 segment: "Exif\0\0" and a
// TIFF structure whose first directory holds the tag). kAsStored when the block is not Exif,
// has no such tag or is damaged.
int fromExifBlock(QByteArrayView block);

// The orientations that turn a picture by a quarter one way or the other: width and
// height change places.
inline bool swapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

} // namespace ExifOrientation

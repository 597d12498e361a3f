#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Generated scans for the viewer's tests: nothing is committed as a file.
namespace ScanFixtures {

// A scan of uniform 16 x 16 tiles, each coloured after its place, so that a pixel's colour
// tells where in the scan it came from, top and bottom included.
inline constexpr int kTile = 16;
QImage tiledScan(int width, int height);
QColor tileColour(int x, int y); // colour of the tile that holds image pixel (x, y)
// True when the colour is that tile's, within what JPEG coding changes.
bool isTileColour(QColor colour, int x, int y);

// Writes the image as a JPEG file (quality 100 unless given); fails the test when it cannot.
void writeJpeg(const QString &path, const QImage &image, int quality = 100,
               bool progressive = false);
QByteArray jpegBytes(const QImage &image, int quality = 100, bool progressive = false);
// The JPEG with an Exif block right after its start marker: a Make entry, then the
// Orientation tag (1 to 8 as Exif numbers them), in Intel ("II") or Motorola ("MM") order.
QByteArray withExif(const QByteArray &jpeg, int orientation = 1, bool motorola = false);
// The offset, within the Exif JPEG, of the count of entries in its directory.
inline constexpr qsizetype kExifEntryCountOffset = 2 + 4 + 6 + 8;
void writeBytes(const QString &path, const QByteArray &bytes);

// A PNG file of the image, in the image's own depth (QImage::Format_Grayscale16 and
// Format_RGBX64 give 16-bit files).
QByteArray pngBytes(const QImage &image);
// The PNG with every chunk's checksum made right again, so that damage done to it reaches
// the decoder instead of being refused by the checksum.
QByteArray withPngChecksums(QByteArray png);
// The offset of the PNG's width, followed by its height (4 bytes each, big-endian).
inline constexpr qsizetype kPngSizeOffset = 16;

// An uncompressed little-endian TIFF file with one page per image, each in one strip right
// after its directory. Images in QImage::Format_Grayscale8 and Format_Grayscale16 give
// greyscale pages, Format_RGBX64 16-bit colour, any other format 8-bit colour.
QByteArray tiffBytes(const QList<QImage> &pages);
// The offsets of the first page's width and height (4 bytes each, little-endian).
inline constexpr qsizetype kTiffWidthOffset = 8 + 2 + 8;
inline constexpr qsizetype kTiffHeightOffset = 8 + 2 + 12 + 8;

} // namespace ScanFixtures

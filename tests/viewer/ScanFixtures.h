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
void writeBytes(const QString &path, const QByteArray &bytes);

} // namespace ScanFixtures

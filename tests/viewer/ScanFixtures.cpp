#include "ScanFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTest>

namespace ScanFixtures {

QColor tileColour(int x, int y)
{
    const int tx = x / kTile;
    const int ty = y / kTile;
    return QColor(40 + (tx * 53) % 180, 40 + (ty * 71) % 180, 40 + ((tx + ty) * 37) % 180);
}

bool isTileColour(QColor colour, int x, int y)
{
    const QColor expected = tileColour(x, y);
    return std::abs(colour.red() - expected.red()) <= 12 &&
           std::abs(colour.green() - expected.green()) <= 12 &&
           std::abs(colour.blue() - expected.blue()) <= 12;
}

QImage tiledScan(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int y = 0; y < height; y += kTile)
        for (int x = 0; x < width; x += kTile)
            painter.fillRect(x, y, kTile, kTile, tileColour(x, y));
    return image;
}

QByteArray jpegBytes(const QImage &image, int quality, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        QTest::qFail(qPrintable(writer.errorString()), __FILE__, __LINE__);
    return bytes;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        QTest::qFail(qPrintable(file.errorString()), __FILE__, __LINE__);
}

void writeJpeg(const QString &path, const QImage &image, int quality, bool progressive)
{
    writeBytes(path, jpegBytes(image, quality, progressive));
}

} // namespace ScanFixtures

/*
 * Builds scan images and encodes them as JPEG, PNG and TIFF bytes in memory, so that tests can
 * change the bytes before writing them to a file. JPEG and PNG come from QImageWriter, while the
 * Exif block, the TIFF pages and the PNG checksums are laid out by hand. The offset constants in
 * the header depend on these layouts and must change with them. A failure to encode or write is
 * recorded with QTest::qFail, and the function still returns.
 */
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
    // Pixel (35, 20) is in tile (2, 1): red 40 + 106 = 146, green 40 + 71 = 111, blue 40 + 111 =
    // 151. The remainder keeps each channel between 40 and 219.
    return QColor(40 + (tx * 53) % 180, 40 + (ty * 71) % 180, 40 + ((tx + ty) * 37) % 180);
}

bool isTileColour(QColor colour, int x, int y)
{
    const QColor expected = tileColour(x, y);
    // Tiles side by side differ by 53 or 127 in red, and tiles one above the other by 71 or 109 in
    // green, so a margin of 12 does not confuse neighbours.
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

QByteArray withExif(const QByteArray &jpeg, int orientation, bool motorola)
{
    // Gives the low `size` bytes of the value in the chosen order: 42 in two bytes is 2A 00 for
    // Intel and 00 2A for Motorola.
    const auto number = [motorola](quint32 value, int size) {
        QByteArray bytes;
        for (int i = 0; i < size; ++i)
            bytes.append(char(value >> (motorola ? 8 * (size - 1 - i) : 8 * i)));
        return bytes;
    };
    QByteArray tiff = QByteArray(motorola ? "MM" : "II") + number(42, 2) + number(8, 4);
    tiff += number(2, 2);                                                    // two entries
    // The Make text is at 38, counted from the byte-order mark: 8 of header, 2 of count, two
    // entries of 12 and 4 for the next directory's offset. Another entry would move it by 12.
    tiff += number(0x010F, 2) + number(2, 2) + number(6, 4) + number(38, 4); // Make, at 38
    tiff += number(0x0112, 2) + number(3, 2) + number(1, 4) + number(quint32(orientation), 2) +
            number(0, 2);                            // Orientation
    tiff += number(0, 4) + QByteArray("KRQ!!\0", 6); // no next IFD
    QByteArray block = QByteArray("Exif\0\0", 6) + tiff;
    // The length counts its own two bytes but not the marker: 6 + 44 + 2 = 52. JPEG wants it
    // big-endian whichever order the Exif data uses.
    const int length = int(block.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char(length >> 8)).append(char(length));
    return jpeg.left(2) + segment + block + jpeg.mid(2);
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

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        QTest::qFail(qPrintable(writer.errorString()), __FILE__, __LINE__);
    return bytes;
}

namespace {

quint32 crc32(const char *data, qsizetype size)
{
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i) {
        crc ^= uchar(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

quint32 bigEndian32(const QByteArray &bytes, qsizetype at)
{
    return quint32(uchar(bytes[at])) << 24 | quint32(uchar(bytes[at + 1])) << 16 |
           quint32(uchar(bytes[at + 2])) << 8 | uchar(bytes[at + 3]);
}

} // namespace

QByteArray withPngChecksums(QByteArray png)
{
    qsizetype at = 8; // after the signature
    while (at + 12 <= png.size()) {
        const quint32 length = bigEndian32(png, at);
        // A chunk whose length runs past the end stops the walk; it and what follows keep their
        // checksums.
        if (length > quint32(png.size() - at - 12))
            break;
        // The checksum covers the type and the data, not the length: for a 13-byte chunk at 8, 17
        // bytes are summed from 12, the checksum goes to 29 and the next chunk starts at 33.
        const quint32 crc = crc32(png.constData() + at + 4, 4 + qsizetype(length));
        const qsizetype crcAt = at + 8 + qsizetype(length);
        for (int i = 0; i < 4; ++i)
            png[crcAt + i] = char(crc >> (24 - 8 * i));
        at = crcAt + 4;
    }
    return png;
}

namespace {

void appendLittle(QByteArray &bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char(value >> (8 * i)));
}

// One page's samples, rows top first, 8-bit or little-endian 16-bit.
QByteArray tiffSamples(const QImage &image, int &samplesPerPixel, int &bitsPerSample)
{
    QByteArray samples;
    const auto sample16 = [&samples](quint16 v) { appendLittle(samples, v, 2); };
    samplesPerPixel = 3;
    bitsPerSample = 8;
    if (image.format() == QImage::Format_Grayscale8) {
        samplesPerPixel = 1;
        // Copied row by row because QImage pads its rows to a multiple of four bytes, and the
        // padding must stay out of the strip.
        for (int y = 0; y < image.height(); ++y)
            samples.append(reinterpret_cast<const char *>(image.constScanLine(y)), image.width());
    } else if (image.format() == QImage::Format_Grayscale16) {
        samplesPerPixel = 1;
        bitsPerSample = 16;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sample16(reinterpret_cast<const quint16 *>(image.constScanLine(y))[x]);
    } else if (image.format() == QImage::Format_RGBX64) {
        bitsPerSample = 16;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgba64 p = reinterpret_cast<const QRgba64 *>(image.constScanLine(y))[x];
                sample16(p.red());
                sample16(p.green());
                sample16(p.blue());
            }
    } else {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                samples.append(char(qRed(p))).append(char(qGreen(p))).append(char(qBlue(p)));
            }
    }
    return samples;
}

} // namespace

QByteArray tiffBytes(const QList<QImage> &pages)
{
    QByteArray tiff("II*\0", 4);
    appendLittle(tiff, 8, 4); // the first directory follows the header
    constexpr quint16 kShort = 3;
    constexpr quint16 kLong = 4;
    constexpr int kEntries = 10;
    for (qsizetype page = 0; page < pages.size(); ++page) {
        const QImage &image = pages[page];
        int samplesPerPixel = 0;
        int bitsPerSample = 0;
        const QByteArray samples = tiffSamples(image, samplesPerPixel, bitsPerSample);
        const quint32 directory = quint32(tiff.size());
        // The first page's directory is at 8, so this array is at 8 + 2 + 120 + 4 = 134 and the
        // strip at 142.
        const quint32 bitsArray = directory + 2 + 12 * kEntries + 4; // three shorts
        const quint32 strip = bitsArray + 8;
        // Rounded up to even, to agree with the padding byte added after the strip: 3 bytes at 142
        // end at 145, and the next directory is at 146. Zero marks the last page.
        const quint32 nextDirectory =
            page + 1 < pages.size() ? quint32(strip + samples.size() + 1) & ~1u : 0;
        const auto entry = [&tiff](quint16 tag, quint16 type, quint32 count, quint32 value) {
            appendLittle(tiff, tag, 2);
            appendLittle(tiff, type, 2);
            appendLittle(tiff, count, 4);
            appendLittle(tiff, value, 4);
        };
        appendLittle(tiff, kEntries, 2);
        // TIFF wants the entries in rising tag order, and their number must equal kEntries, or the
        // offsets computed above are wrong.
        entry(256, kLong, 1, quint32(image.width()));
        entry(257, kLong, 1, quint32(image.height()));
        entry(258, kShort, quint32(samplesPerPixel),
              samplesPerPixel == 1 ? quint32(bitsPerSample) : bitsArray);
        entry(259, kShort, 1, 1);                            // no compression
        entry(262, kShort, 1, samplesPerPixel == 1 ? 1 : 2); // black is zero, or RGB
        entry(273, kLong, 1, strip);
        entry(277, kShort, 1, quint32(samplesPerPixel));
        entry(278, kLong, 1, quint32(image.height()));
        entry(279, kLong, 1, quint32(samples.size()));
        entry(284, kShort, 1, 1); // samples interleaved
        appendLittle(tiff, nextDirectory, 4);
        // Written for greyscale pages too, whose entry holds the depth itself, so that the strip's
        // offset is computed the same way for both. The zero after it fills the 8 bytes reserved.
        for (int i = 0; i < 3; ++i)
            appendLittle(tiff, quint32(bitsPerSample), 2);
        appendLittle(tiff, 0, 2);
        tiff.append(samples);
        if (tiff.size() % 2)
            tiff.append('\0');
    }
    return tiff;
}

} // namespace ScanFixtures

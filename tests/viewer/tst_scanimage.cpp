/*
 * Writes small synthetic pictures to temporary directories, loads them through ScanImage and
 * compares the pixels with the known tiles, with Qt's reader or with FreeImage called directly.
 * The helpers at the top build JPEG segments by hand and patch sizes in JPEG, PNG and TIFF
 * headers, which gives files that lie about themselves. Other slots go below ScanImage and feed
 * JpegStream and ExifOrientation raw bytes, or read the counters of ScanBuffer. The last slot
 * sends a large set of damaged files through one ScanImage and reads whatever decodes.
 */
#include "ScanFixtures.h"
#include "viewer/ExifOrientation.h"
#include "viewer/FreeImageFunctions.h"
#include "viewer/FreeImageLibrary.h"
#include "viewer/JpegStream.h"
#include "viewer/ScanBuffers.h"
#include "viewer/ScanImage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace ScanFixtures;

namespace {

// Pixels are three bytes in blue, green, red order, so the third byte is the red one. Rows are
// stepped by bytesPerLine, which may exceed 3 * width. Nothing checks the range: x and y must lie
// inside the scan.
QColor pixelAt(const ScanImage &scan, int x, int y)
{
    const uchar *p = scan.rows() + y * scan.bytesPerLine() + 3 * x;
    return QColor(p[2], p[1], p[0]);
}

// Builds marker, length and payload. The length is big-endian and counts its own two bytes: a
// payload of 14 gives 16, written 00 10. The payload may therefore hold at most 65533 bytes.
QByteArray segment(uchar marker, const QByteArray &payload)
{
    QByteArray bytes;
    const int length = int(payload.size()) + 2;
    bytes.append(char(0xFF)).append(char(marker)).append(char(length >> 8)).append(char(length));
    return bytes + payload;
}

// The content of a JPEG frame header: 8 bits a sample, height before width, then three bytes for
// each component (its number, sampling 1x1, quantisation table 0). Three components make 6 + 9 =
// 15 bytes.
QByteArray framePayload(int height, int width, int components)
{
    QByteArray payload;
    payload.append(char(8)).append(char(height >> 8)).append(char(height));
    payload.append(char(width >> 8)).append(char(width)).append(char(components));
    for (int c = 0; c < components; ++c)
        payload.append(char(c + 1)).append(char(0x11)).append(char(0));
    return payload;
}

// The start-of-image marker, which opens the streams put together by hand below.
const QByteArray kStart("\xFF\xD8", 2);

// Offset of the frame header's marker in a JPEG stream, -1 when missing.
qsizetype frameMarkerOffset(const QByteArray &jpeg)
{
    // The walk begins behind the two bytes of the start marker.
    qsizetype at = 2;
    // Four bytes must remain, because both the marker and the length after it are read in this
    // round.
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const uchar marker = uchar(jpeg[at + 1]);
        // C0 is a baseline frame and C2 a progressive one; other frame types are stepped over like
        // any segment.
        if (marker == 0xC0 || marker == 0xC2)
            return at;
        // The length leaves out the two marker bytes. A segment at 2 with length 16 puts the next
        // marker at 2 + 2 + 16 = 20.
        at += 2 + ((uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]));
    }
    return -1;
}

// Changes only the size in the frame header and leaves the coded data as it was, so the header
// promises more or less than follows. The array is taken by value, so the caller's bytes stay
// intact. Without a frame header the result is empty.
QByteArray withDeclaredSize(QByteArray jpeg, int width, int height)
{
    const qsizetype at = frameMarkerOffset(jpeg);
    if (at < 0)
        return {};
    // Marker, length and precision take five bytes, so the height stands at 5 and the width at 7.
    // A side of 65500 is written FF DC.
    jpeg[at + 5] = char(height >> 8);
    jpeg[at + 6] = char(height);
    jpeg[at + 7] = char(width >> 8);
    jpeg[at + 8] = char(width);
    return jpeg;
}

// Overwrites four bytes in a copy, highest byte first: 60000 becomes 00 00 EA 60. The four bytes
// from the offset on must exist.
QByteArray withBigEndian32(QByteArray bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
    return bytes;
}

// The same with the lowest byte first: 60000 becomes 60 EA 00 00.
QByteArray withLittleEndian32(QByteArray bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i));
    return bytes;
}

// Height follows width directly in a PNG header. The checksums are made right after both changes,
// so that a decoder meets the false size rather than a checksum error.
QByteArray pngOfSize(const QImage &image, quint32 width, quint32 height)
{
    QByteArray png = withBigEndian32(pngBytes(image), kPngSizeOffset, width);
    return withPngChecksums(withBigEndian32(png, kPngSizeOffset + 4, height));
}

// TIFF carries no checksums, so patching the two values is enough.
QByteArray tiffOfSize(const QImage &image, quint32 width, quint32 height)
{
    const QByteArray tiff = withLittleEndian32(tiffBytes({image}), kTiffWidthOffset, width);
    return withLittleEndian32(tiff, kTiffHeightOffset, height);
}

// The picture FreeImage's default JPEG decoding gives, 24-bit, top row first.
QImage freeImageDecode(const QByteArray &jpeg)
{
    const FreeImageFunctions &freeImage = *FreeImageLibrary::instance().functions();
    // The callbacks find their bytes and position here through the handle. It lives on the stack,
    // which suffices because loading ends before this function returns.
    struct Reader {
        QByteArray bytes;
        qsizetype at = 0;
    } reader{jpeg};
    // These lambdas capture nothing, so they can serve as the plain function pointers FreeImageIO
    // holds.
    const auto read = [](void *buffer, unsigned size, unsigned count, fi_handle handle) {
        auto *r = static_cast<Reader *>(handle);
        // As with fread, only whole items are given out and their number is returned. With items
        // of 4 bytes, 10 wanted and 10 bytes left, 8 bytes are copied and 2 is returned.
        const qsizetype n =
            std::min<qsizetype>(qsizetype(size) * count, r->bytes.size() - r->at) / size * size;
        std::memcpy(buffer, r->bytes.constData() + r->at, size_t(n));
        r->at += n;
        return unsigned(n / size);
    };
    const auto seek = [](fi_handle handle, long offset, int origin) {
        auto *r = static_cast<Reader *>(handle);
        r->at = (origin == SEEK_SET ? 0 : origin == SEEK_CUR ? r->at : r->bytes.size()) + offset;
        return 0;
    };
    const auto tell = [](fi_handle handle) { return long(static_cast<Reader *>(handle)->at); };
    // The write callback stays null, since this handle is only loaded from.
    FreeImageIO io{read, nullptr, seek, tell};
    FIBITMAP *decoded = freeImage.LoadFromHandle(FIF_JPEG, &io, &reader, 0);
    if (!decoded)
        return {};
    // The conversion makes a new bitmap, so the decoded one and the converted one each need their
    // own Unload.
    FIBITMAP *bitmap = freeImage.ConvertTo24Bits(decoded);
    freeImage.Unload(decoded);
    const int width = int(freeImage.GetWidth(bitmap));
    const int height = int(freeImage.GetHeight(bitmap));
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // FreeImage keeps the bottom row first. Row y of the image is therefore stored row height
        // - 1 - y, and y = 0 reads the last one.
        const uchar *row =
            freeImage.GetBits(bitmap) + (height - 1 - y) * freeImage.GetPitch(bitmap);
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]));
    }
    freeImage.Unload(bitmap);
    return image;
}

// Minor page faults of the calling thread so far.
qint64 minorFaultsOfThisThread()
{
    // The thread's own entry is read, not the process's, so faults in other threads do not disturb
    // the difference between two calls.
    QFile stat(QStringLiteral("/proc/thread-self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // A command name may itself hold spaces and brackets. Splitting starts behind the last ')' and
    // the space after it, which keeps the field numbers fixed.
    const QByteArray line = stat.readAll();
    // The fields after the command name: state, ppid, pgrp, session, tty, tpgid, flags, minflt.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // minflt is the eighth field after the name, index 7. A line too short gives -1, the same as a
    // file that cannot be opened.
    return fields.size() > 7 ? fields[7].toLongLong() : -1;
}

} // namespace

// The class holds no data of its own: each slot builds its files and scans afresh and the
// temporary directories go when it ends.
class TestScanImage : public QObject {
    Q_OBJECT
private slots:
    void decodes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("colour") << "colour";
        QTest::newRow("progressive colour") << "progressive";
        QTest::newRow("greyscale shown as 24 bits") << "grey";
        QTest::newRow("damaged Exif block") << "damagedExif";
    }
    void decodes()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("skan.jpg");
        const QImage tiles = tiledScan(160, 96);
        const QImage grey = tiles.convertToFormat(QImage::Format_Grayscale8);
        if (kind == "grey") {
            writeJpeg(path, grey);
        } else if (kind == "damagedExif") {
            // The IFD claims 13826 entries in a block of a few bytes.
            QByteArray bytes = withExif(jpegBytes(tiles));
            // The count is little-endian, so this sets its high byte. The low byte keeps its 2,
            // and 0x3602 is 13826. The picture must still load, as if the block were not there.
            bytes[kExifEntryCountOffset + 1] = char(0x36);
            writeBytes(path, bytes);
        } else
            writeJpeg(path, tiles, 100, kind == "progressive");

        ScanImage scan;
        QVERIFY(scan.load(path));
        QCOMPARE(scan.width(), 160u);
        QCOMPARE(scan.height(), 96u);
        QVERIFY(scan.bytesPerLine() >= 3 * 160);
        // Rows are padded to a multiple of four: 160 pixels need 480 bytes and no padding, while
        // 203 pixels need 609 and so take at least 612.
        QCOMPARE(scan.bytesPerLine() % 4, 0);
        // Tile centres from the top and the bottom row: the rows come top row first.
        for (const QPoint at : {QPoint(8, 8), QPoint(152, 8), QPoint(8, 88), QPoint(88, 72)}) {
            const QColor got = pixelAt(scan, at.x(), at.y());
            if (kind == "grey") {
                // The comparison is with the grey that was written, not with the tile's colour; 3
                // levels are allowed for JPEG loss. The channels must agree exactly, since they
                // come from one value.
                const int written = grey.pixelColor(at).red();
                QVERIFY2(std::abs(got.red() - written) <= 3, qPrintable(got.name()));
                QCOMPARE(got.green(), got.red());
                QCOMPARE(got.blue(), got.red());
            } else {
                QVERIFY2(isTileColour(got, at.x(), at.y()), qPrintable(got.name()));
            }
        }
    }

    // JPEG scans decode to the very pixels of FreeImage's default decoding, which showed them
    // before: the fast DCT without smoothing of the colour planes, in blue-green-red order.
    void decodesAsFreeImageDoes_data()
    {
        QTest::addColumn<QByteArray>("jpeg");
        const QImage tiles = tiledScan(160, 96);
        QImage photo(203, 117, QImage::Format_RGB32); // odd sides: partial blocks at the edges
        // The fixed seed gives the same noise, and so the same JPEG bytes, in each run.
        QRandomGenerator random(29);
        // Each channel stays within a byte over the whole picture: red reaches at most 202 + 39 =
        // 241, green 116 * 2 = 232, and blue falls no lower than 255 - 202 = 53.
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x + int(random.bounded(40)), y * 2, 255 - x));
        QTest::newRow("tiles, best quality") << jpegBytes(tiles);
        QTest::newRow("photograph, colour planes halved") << jpegBytes(photo, 75);
        QTest::newRow("photograph, progressive") << jpegBytes(photo, 85, true);
        QTest::newRow("greyscale") << jpegBytes(photo.convertToFormat(QImage::Format_Grayscale8));
    }
    void decodesAsFreeImageDoes()
    {
        QFETCH(QByteArray, jpeg);
        QTemporaryDir dir;
        const QString path = dir.filePath("skan.jpg");
        writeBytes(path, jpeg);
        // FreeImage gets the same bytes from memory that ScanImage reads from the file.
        const QImage expected = freeImageDecode(jpeg);
        QVERIFY(!expected.isNull());
        ScanImage scan;
        QVERIFY(scan.load(path));
        QCOMPARE(QSize(int(scan.width()), int(scan.height())), expected.size());
        // No tolerance is allowed here, unlike in the comparisons with tile colours. QFAIL leaves
        // the slot, so only the first differing pixel is reported.
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (pixelAt(scan, x, y).rgb() != expected.pixel(x, y))
                    QFAIL(qPrintable(
                        QStringLiteral("(%1, %2): %3, not %4")
                            .arg(x)
                            .arg(y)
                            .arg(pixelAt(scan, x, y).name(), QColor(expected.pixel(x, y)).name())));
    }

    // A reduced frame is the scan at a half, quarter or eighth of its size, standing as the
    // full one does: each of its pixels shows what the block of scan pixels under it shows.
    void reducedFrameIsTheScanSmaller_data()
    {
        QTest::addColumn<int>("reduction");
        QTest::addColumn<int>("orientation");
        // The reduction is an exponent: 1, 2 and 3 stand for a half, a quarter and an eighth.
        // Orientation 6 swaps the sides, so turning and shrinking are tested together.
        for (const int reduction : {1, 2, 3}) {
            QTest::addRow("1/%d", 1 << reduction) << reduction << 1;
            QTest::addRow("1/%d, on its side", 1 << reduction) << reduction << 6;
        }
    }
    void reducedFrameIsTheScanSmaller()
    {
        QFETCH(int, reduction);
        QFETCH(int, orientation);
        QTemporaryDir dir;
        const QString path = dir.filePath("skan.jpg");
        // Both 320 and 176 divide by 8, so no reduction leaves a rounded edge: an eighth is 40 by
        // 22, or 22 by 40 on its side.
        writeBytes(path, withExif(jpegBytes(tiledScan(320, 176)), orientation));
        ScanImage full;
        QVERIFY(full.load(path));
        ScanImage reduced;
        QVERIFY(reduced.loadReduced(path, reduction));
        QCOMPARE(reduced.reduction(), reduction);
        // width() and height() go on giving the full scan's size after a reduced load; only the
        // plane tells how many pixels are really held.
        QCOMPARE(reduced.width(), full.width());
        QCOMPARE(reduced.height(), full.height());
        const int scale = 1 << reduction;
        const ScanPlane plane = reduced.plane();
        QCOMPARE(plane.width, int(full.width()) / scale);
        QCOMPARE(plane.height, int(full.height()) / scale);
        for (int y = 0; y < plane.height; ++y) {
            for (int x = 0; x < plane.width; ++x) {
                // The middle of the block the reduced pixel stands for. At a quarter, x = 3 covers
                // scan columns 12 to 15 and is compared with column 14.
                const QPoint under(x * scale + scale / 2, y * scale + scale / 2);
                // Blocks never straddle tiles; pixels of a tile's edge blur in JPEG coding.
                if (under.x() % kTile < 2 || under.x() % kTile >= kTile - 2 ||
                    under.y() % kTile < 2 || under.y() % kTile >= kTile - 2)
                    continue;
                // The reduced pixels are addressed through the plane's own row length, at the
                // plane's coordinates and not at those of the full scan.
                const uchar *p = plane.rows + y * plane.bytesPerLine + 3 * x;
                const QColor got(p[2], p[1], p[0]);
                const QColor want = pixelAt(full, under.x(), under.y());
                // A reduced pixel sums up a block where the full decode gives a single pixel, so 6
                // levels of difference are allowed in each channel.
                QVERIFY2(std::abs(got.red() - want.red()) <= 6 &&
                             std::abs(got.green() - want.green()) <= 6 &&
                             std::abs(got.blue() - want.blue()) <= 6,
                         qPrintable(QStringLiteral("(%1, %2): %3, not %4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(got.name(), want.name())));
            }
        }
        // Only a JPEG has a cheap reduced decode.
        const QString png = dir.filePath("skan.png");
        writeBytes(png, pngBytes(tiledScan(64, 48)));
        // The refusal also drops the reduced frame held from before. The same file then loads in
        // full, which shows that the reduction was refused and not the picture.
        QVERIFY(!reduced.loadReduced(png, reduction));
        QVERIFY(reduced.isNull());
        QVERIFY(full.load(png));
    }

    // A scan let go hands its memory, mapped in, to the next decode: decoding the next scan
    // of the same size faults in next to none of its pages, where fresh memory would fault
    // in every one. Only a few such buffers are kept.
    void nextScanDecodesIntoMemoryAlreadyMapped()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath("a.jpg");
        const QString second = dir.filePath("b.jpg");
        // Equal sizes need equally large buffers, while the two qualities make the files differ.
        writeJpeg(first, tiledScan(1600, 1200), 90);
        writeJpeg(second, tiledScan(1600, 1200), 80);
        ScanImage scan;
        QVERIFY(scan.load(first));
        // The first load has already paid for its pages, so counting starts only now. The counter
        // covers this thread alone: decoding moved to another thread would escape the check.
        const qint64 before = minorFaultsOfThisThread();
        QVERIFY(before >= 0);
        QVERIFY(scan.load(second));
        // 5,760,000 bytes make 1406 pages of 4096 bytes. Fewer than an eighth of them, 175, may
        // fault, which leaves room for the decoder's own small allocations.
        const qint64 pages = 1600 * 1200 * 3 / 4096;
        QVERIFY2(minorFaultsOfThisThread() - before < pages / 8,
                 qPrintable(QString::number(minorFaultsOfThisThread() - before)));
        // The last pixel shows that the second decode wrote its buffer through to the end.
        QVERIFY(isTileColour(pixelAt(scan, 1599, 1199), 1599, 1199));

        // Four scans alive at once, besides the one above, cannot share buffers. Letting all five
        // go offers more memory than may be kept.
        std::vector<ScanImage> many(4);
        for (ScanImage &each : many)
            QVERIFY(each.load(first));
        many.clear();
        scan.release();
        // The count must stop exactly at its cap, and the bytes kept must stay under three frames
        // of this size, 17,280,000 bytes.
        QCOMPARE(ScanBuffer::keptCount(), ScanBuffer::kKept);
        QVERIFY(ScanBuffer::keptBytes() < 3 * 1600 * 1200 * 3);
    }

    // A photograph taken with the camera on its side or upside down stands upright: the
    // picture Qt's own reader gives when asked to follow the Exif orientation.
    void exifOrientationStandsThePictureUp_data()
    {
        QTest::addColumn<QByteArray>("jpeg");
        QTest::addColumn<QTransform>("upright"); // turns the stored picture upright
        QTest::addColumn<bool>("mirrored");      // left to right, after the turn
        // The sides differ, so a quarter turn left out or made needlessly already shows in the
        // size.
        const QByteArray plain = jpegBytes(tiledScan(64, 32));
        const QTransform none;
        const QTransform quarter = QTransform().rotate(90);
        const QTransform half = QTransform().rotate(180);
        const QTransform threeQuarters = QTransform().rotate(270);
        QTest::newRow("1 as stored") << withExif(plain, 1) << none << false;
        // Every orientation is written as a turn followed by a left-to-right mirroring. Number 4,
        // a flip from top to bottom, is thus a half turn and then a mirroring.
        QTest::newRow("2 mirrored") << withExif(plain, 2) << none << true;
        QTest::newRow("3 upside down") << withExif(plain, 3) << half << false;
        QTest::newRow("4 mirrored upside down") << withExif(plain, 4) << half << true;
        QTest::newRow("5 mirrored, on its side") << withExif(plain, 5) << quarter << true;
        QTest::newRow("6 on its side") << withExif(plain, 6) << quarter << false;
        QTest::newRow("7 mirrored, on its other side")
            << withExif(plain, 7) << threeQuarters << true;
        QTest::newRow("8 on its other side") << withExif(plain, 8) << threeQuarters << false;
        QTest::newRow("Motorola byte order") << withExif(plain, 6, true) << quarter << false;
        QTest::newRow("unknown value 9 as stored") << withExif(plain, 9) << none << false;
        QTest::newRow("no Exif block") << plain << none << false;
        // Only the Exif block before the frame tells of the picture.
        QByteArray afterFrame = plain;
        const QByteArray sideways = withExif(plain, 6);
        // Cuts out just the Exif segment, which stands behind the two-byte start marker and is as
        // long as the difference in size, and puts it before the two-byte end marker.
        afterFrame.insert(afterFrame.size() - 2, sideways.mid(2, sideways.size() - plain.size()));
        QTest::newRow("Exif block after the frame") << afterFrame << none << false;
        // An XMP block before it is passed over.
        const QByteArray xmp =
            QByteArray("\xFF\xE1\x00\x20", 4) + QByteArray("http://ns.adobe.com/xap/1.0/\0\0", 30);
        // The XMP length 0x0020 is 32: its own two bytes and 30 of content. It shares the marker
        // FF E1 with Exif, so the reader must look at the content and go on to the next segment.
        // mid(2) drops the second start marker.
        QTest::newRow("XMP block first")
            << plain.left(2) + xmp + withExif(plain, 8).mid(2) << threeQuarters << false;
    }
    void exifOrientationStandsThePictureUp()
    {
        QFETCH(QByteArray, jpeg);
        QFETCH(QTransform, upright);
        QFETCH(bool, mirrored);
        QTemporaryDir dir;
        const QString path = dir.filePath("telefon.jpg");
        writeBytes(path, jpeg);
        QBuffer bytes(&jpeg);
        QImageReader reader(&bytes, "jpeg");
        // Qt must hand over the picture as stored, because the turn from the table is applied
        // below; otherwise it would be turned twice.
        reader.setAutoTransform(false);
        const QImage stored = reader.read();
        QVERIFY(!stored.isNull());
        // The turn comes first and the mirroring second, the order the table is written for. A
        // quarter turn makes the 64 by 32 picture 32 by 64.
        const QImage expected = stored.transformed(upright).mirrored(mirrored, false);

        ScanImage scan;
        QVERIFY(scan.load(path));
        QCOMPARE(QSize(int(scan.width()), int(scan.height())), expected.size());
        // Only tile centres are compared, away from the blurred tile edges, and 4 levels are
        // allowed for differences between the two decoders.
        for (int y = kTile / 2; y < expected.height(); y += kTile) {
            for (int x = kTile / 2; x < expected.width(); x += kTile) {
                const QColor want = expected.pixelColor(x, y);
                const QColor got = pixelAt(scan, x, y);
                QVERIFY2(std::abs(got.red() - want.red()) <= 4 &&
                             std::abs(got.green() - want.green()) <= 4 &&
                             std::abs(got.blue() - want.blue()) <= 4,
                         qPrintable(QStringLiteral("(%1, %2): %3, not %4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(got.name(), want.name())));
            }
        }
    }

    // The Exif reader on blocks damaged or cut anywhere: the orientation only when the whole
    // tag is there and sound, else the picture as stored.
    void exifOrientationOfDamagedBlocks_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<int>("orientation");
        // The APP1 content: "Exif\0\0", the TIFF header at 6, its directory at 6 + 8.
        const QByteArray whole = withExif(kStart, 6).mid(6);
        // The identifier, the header, the entry count and two entries of 12 bytes end at 40, with
        // the orientation in the second entry. A cut at 39 must give 1, and a cut at 40 already
        // gives 6, although the directory's end is missing.
        const qsizetype tagEnd = 6 + 8 + 2 + 2 * 12;
        for (qsizetype cut = 0; cut <= whole.size(); ++cut)
            QTest::addRow("cut at %d", int(cut)) << whole.left(cut) << (cut >= tagEnd ? 6 : 1);
        // Replaces bytes in a copy without changing the length, so each row damages one field and
        // the others keep their offsets.
        const auto with = [&whole](qsizetype at, QByteArray bytes) {
            return QByteArray(whole).replace(at, bytes.size(), bytes);
        };
        QTest::newRow("unknown byte order") << with(6, "IM") << 1;
        // 0x2B is 43, one more than the number a TIFF header must carry.
        QTest::newRow("not 42") << with(8, QByteArray("\x2B\0", 2)) << 1;
        QTest::newRow("directory beyond the block") << with(10, QByteArray("\xFF\0\0\0", 4)) << 1;
        // The orientation entry starts at 28: its type is at 30, its count at 32 and its value at
        // 36. Type 4 is a long, while the tag has to be a short, type 3.
        QTest::newRow("tag as a long") << with(6 + 8 + 2 + 12 + 2, QByteArray("\4\0", 2)) << 1;
        QTest::newRow("no value") << with(6 + 8 + 2 + 12 + 4, QByteArray(4, 0)) << 1;
        QTest::newRow("value 0") << with(6 + 8 + 2 + 12 + 8, QByteArray(2, 0)) << 1;
        QTest::newRow("XMP, not Exif") << with(0, "Exig") << 1;
    }
    void exifOrientationOfDamagedBlocks()
    {
        QFETCH(QByteArray, block);
        QFETCH(int, orientation);
        QCOMPARE(ExifOrientation::fromExifBlock(block), orientation);
    }

    // Besides ".jpg": ".jpeg" as JPEG, ".png", ".tif" and ".tiff" (the first page), in any
    // letter case; greyscale, palette, alpha and 16-bit pictures all come out 24-bit.
    void decodesEachFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("grey");
        const QImage tiles = tiledScan(160, 96);
        const QImage grey = tiles.convertToFormat(QImage::Format_Grayscale8);
        const QImage grey16 = tiles.convertToFormat(QImage::Format_Grayscale16);
        const QImage colour16 = tiles.convertToFormat(QImage::Format_RGBX64);
        QTest::newRow("JPEG named .jpeg") << "skan.jpeg" << jpegBytes(tiles) << false;
        QTest::newRow("JPEG named .JPEG") << "SKAN.JPEG" << jpegBytes(tiles) << false;
        QTest::newRow("PNG") << "skan.png" << pngBytes(tiles) << false;
        QTest::newRow("PNG named .PNG") << "Skan.PNG" << pngBytes(tiles) << false;
        QTest::newRow("PNG with alpha")
            << "skan.png" << pngBytes(tiles.convertToFormat(QImage::Format_ARGB32)) << false;
        // Threshold dithering takes the nearest palette colour for each pixel, so tiles stay even
        // and their centres can be compared.
        QTest::newRow("PNG with a palette")
            << "skan.png"
            << pngBytes(tiles.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither))
            << false;
        QTest::newRow("PNG greyscale") << "skan.png" << pngBytes(grey) << true;
        QTest::newRow("PNG 16-bit greyscale") << "skan.png" << pngBytes(grey16) << true;
        QTest::newRow("PNG 16-bit colour") << "skan.png" << pngBytes(colour16) << false;
        QTest::newRow("TIFF") << "skan.tif" << tiffBytes({tiles}) << false;
        QTest::newRow("TIFF named .TIFF") << "skan.TIFF" << tiffBytes({tiles}) << false;
        QTest::newRow("TIFF greyscale") << "skan.tiff" << tiffBytes({grey}) << true;
        QTest::newRow("TIFF 16-bit greyscale") << "skan.tif" << tiffBytes({grey16}) << true;
        QTest::newRow("TIFF 16-bit colour") << "skan.tif" << tiffBytes({colour16}) << false;
        // The second page has another size, so decoding the wrong page would fail on width and
        // height before any colour is looked at.
        QTest::newRow("TIFF of two pages")
            << "skan.tif" << tiffBytes({tiles, tiledScan(40, 30)}) << false;
    }
    void decodesEachFormat()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, grey);
        QTemporaryDir dir;
        // The extension belongs to what is tested, since it decides which decoder gets the bytes.
        writeBytes(dir.filePath(name), bytes);
        const QImage tiles = tiledScan(160, 96);
        const QImage greyTiles = tiles.convertToFormat(QImage::Format_Grayscale8);

        ScanImage scan;
        QVERIFY(scan.load(dir.filePath(name)));
        QCOMPARE(scan.width(), 160u);
        QCOMPARE(scan.height(), 96u);
        for (const QPoint at : {QPoint(8, 8), QPoint(152, 8), QPoint(8, 88), QPoint(88, 72)}) {
            const QColor got = pixelAt(scan, at.x(), at.y());
            if (grey) {
                const int written = greyTiles.pixelColor(at).red();
                // The same 3 levels serve lossy JPEG and the step from 16 bits down to 8.
                QVERIFY2(std::abs(got.red() - written) <= 3, qPrintable(got.name()));
                QCOMPARE(got.green(), got.red());
                QCOMPARE(got.blue(), got.red());
            } else {
                QVERIFY2(isTileColour(got, at.x(), at.y()), qPrintable(got.name()));
            }
        }
    }

    void undecodableLeavesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("PNG named .jpg") << "png";
        QTest::newRow("damaged header") << "damaged";
        QTest::newRow("zero length") << "empty";
        QTest::newRow("folder named .jpg") << "folder";
        QTest::newRow("missing file") << "missing";
        // The header claims 65500 by 65500 pixels, about 12.9 GB at three bytes each, in front of
        // the data of a 64 by 48 picture. It has to be refused from the header.
        QTest::newRow("huge declared size") << "huge";
        QTest::newRow("huge declared progressive") << "hugeProgressive";
        QTest::newRow("JPEG named .png") << "jpegAsPng";
        QTest::newRow("PNG named .tif") << "pngAsTiff";
        QTest::newRow("damaged PNG") << "damagedPng";
        QTest::newRow("damaged TIFF") << "damagedTiff";
        QTest::newRow("huge declared PNG") << "hugePng";
        QTest::newRow("huge declared TIFF") << "hugeTiff";
        QTest::newRow("not a scan's name") << "bmp";
    }
    void undecodableLeavesNothing()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString good = dir.filePath("dobry.jpg");
        // Kinds not listed here get the name x.jpg.
        const QMap<QString, QString> names{{"jpegAsPng", "x.png"},   {"damagedPng", "x.png"},
                                           {"hugePng", "x.png"},     {"pngAsTiff", "x.tif"},
                                           {"damagedTiff", "x.tif"}, {"hugeTiff", "x.tiff"},
                                           {"bmp", "x.bmp"}};
        const QString path = dir.filePath(names.value(kind, "x.jpg"));
        const QImage tiles = tiledScan(64, 48);
        writeJpeg(good, tiles);
        // The kind "missing" matches no branch, so its path stays without a file.
        if (kind == "png")
            QVERIFY(tiles.save(path, "png"));
        else if (kind == "damaged")
            writeBytes(path, jpegBytes(tiles).left(40));
        else if (kind == "empty")
            writeBytes(path, {});
        else if (kind == "folder")
            QVERIFY(QDir(dir.path()).mkdir("x.jpg"));
        else if (kind == "huge")
            writeBytes(path, withDeclaredSize(jpegBytes(tiles), 65500, 65500));
        else if (kind == "hugeProgressive")
            writeBytes(path, withDeclaredSize(jpegBytes(tiles, 90, true), 65500, 65500));
        else if (kind == "jpegAsPng")
            writeJpeg(path, tiles);
        else if (kind == "pngAsTiff")
            writeBytes(path, pngBytes(tiles));
        else if (kind == "damagedPng")
            writeBytes(path, pngBytes(tiles).left(60));
        else if (kind == "damagedTiff")
            writeBytes(path, tiffBytes({tiles}).left(60));
        else if (kind == "hugePng")
            writeBytes(path, pngOfSize(tiles, 60000, 60000));
        else if (kind == "hugeTiff")
            writeBytes(path, tiffOfSize(tiles, 60000, 60000));
        else if (kind == "bmp")
            QVERIFY(tiles.save(path, "bmp"));

        ScanImage scan;
        // A good scan is loaded first so that the failure has something to clear: afterwards the
        // old picture must be gone and not pass for the new one.
        QVERIFY(scan.load(good));
        QVERIFY(!scan.load(path)); // the scan held before is released first
        QVERIFY(scan.isNull());
        QCOMPARE(scan.width(), 0u);
        QCOMPARE(scan.height(), 0u);
    }

    // A FIFO or a device named like a scan would hold the program in the open call until
    // something writes to it; only regular files are read, links to them included.
    void onlyRegularFilesAreOpened()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath("dobry.jpg");
        const QString fifo = dir.filePath("kolejka.jpg");
        writeJpeg(good, tiledScan(64, 48));
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // One link leads to a regular file and one to the FIFO, so the decision has to rest on the
        // target, not on the link.
        QVERIFY(QFile::link(good, dir.filePath("łącze.jpg")));
        QVERIFY(QFile::link(fifo, dir.filePath("łącze-do-kolejki.jpg")));

        ScanImage scan;
        QVERIFY(scan.load(dir.filePath("łącze.jpg")));
        QCOMPARE(scan.width(), 64u);
        for (const QString &name :
             {QStringLiteral("kolejka.jpg"), QStringLiteral("łącze-do-kolejki.jpg")}) {
            // The loader writes the plain bool before it sets this flag, and the test reads it
            // only after the join, so it needs no atomic of its own.
            std::atomic<bool> finished = false;
            bool loaded = true;
            // The load runs in a thread of its own so that a blocked open call can be noticed and
            // ended, not hang the whole run.
            std::thread loader([&] {
                loaded = scan.load(dir.filePath(name));
                finished = true;
            });
            const bool prompt = QTest::qWaitFor([&] { return finished.load(); }, 5000);
            if (!prompt) {
                // A writer coming and going lets a load caught in the open call return.
                const int writer = open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0)
                    close(writer);
            }
            // The join must come before the checks: a failing QVERIFY returns from the slot, and
            // destroying a thread not yet joined ends the program.
            loader.join();
            QVERIFY2(prompt, qPrintable(name));
            QVERIFY(!loaded);
            QVERIFY(scan.isNull());
        }
    }

    void pathLengthLimit()
    {
        // The decoder takes 999 bytes of path and its terminator.
        QTemporaryDir dir;
        QString folder = dir.path();
        // Each round adds 121 characters, so the folder ends between 850 and 970 long. The file
        // name then needs at most 144 more, well within what a file system takes for one name.
        while (folder.size() < 850) {
            folder += u'/' + QString(120, u'k');
            QVERIFY(QDir().mkpath(folder));
        }
        // What remains after the slash and ".jpg": a folder of 860 leaves 134, and 860 + 1 + 134 +
        // 4 is 999.
        const int fits = 999 - int(folder.size()) - 1 - 4;
        const QString longest = folder + u'/' + QString(fits, u's') + ".jpg";
        const QString tooLong = folder + u'/' + QString(fits + 1, u's') + ".jpg";
        // Sizes above count characters and the limit counts bytes; this fails early if the
        // temporary path holds letters outside ASCII.
        QCOMPARE(longest.toUtf8().size(), 999);
        writeJpeg(longest, tiledScan(32, 32));
        // Writing this file succeeds, so the refusal below comes from the loader's limit and not
        // from the system.
        writeJpeg(tooLong, tiledScan(32, 32));

        ScanImage scan;
        QVERIFY(scan.load(longest));
        QVERIFY(!scan.load(tooLong));
    }

    void streamFilter_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<qulonglong>("limit");
        // A limit of 2^40 bytes is far above any frame in the rows that use it, so only the
        // filtering shows there.
        const qulonglong plenty = 1ull << 40;
        // Lengths are given wherever a literal holds zero bytes, since it would otherwise end at
        // the first of them.
        const QByteArray jfif = segment(0xE0, QByteArray("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
        const QByteArray tables =
            segment(0xDB, QByteArray(65, 1)) + segment(0xC4, QByteArray(29, 2));
        const QByteArray sof0 = segment(0xC0, framePayload(48, 64, 3));
        const QByteArray sos = segment(0xDA, QByteArray("\1\1\0\0\x3F\0", 6));
        // Coded data with its two special cases: FF 00 is a data byte of FF, and FF D3 a restart
        // marker without a length. Neither may be taken for the start of a segment.
        const QByteArray data("\x12\xFF\x00\x34\xFF\xD3\x56", 7);
        const QByteArray end("\xFF\xD9", 2);
        const QByteArray exif = segment(0xE1, QByteArray("Exif\0\0II*\0", 10));
        const QByteArray image = kStart + jfif + tables + sof0 + sos + data + end;

        QTest::newRow("decoder's segments pass unchanged") << image << image << plenty;
        QTest::newRow("Exif, XMP, ICC, IPTC, comments dropped")
            << kStart + exif + segment(0xE1, "http://ns.adobe.com/xap/1.0/") +
                   segment(0xE2, "ICC_PROFILE") + segment(0xED, "Photoshop 3.0") +
                   segment(0xEF, "x") + segment(0xFE, "komentarz") + sof0
            << kStart + sof0 << plenty;
        // The Adobe segment names the colour transform, so dropping it with the other metadata
        // could change the colours.
        QTest::newRow("Adobe marker kept")
            << kStart + segment(0xEE, QByteArray("Adobe\0\x64\0\0\0\0\1", 12)) + sof0
            << kStart + segment(0xEE, QByteArray("Adobe\0\x64\0\0\0\0\1", 12)) + sof0 << plenty;
        // Both payloads are near misses: one has another identifier, the other is too short to
        // hold "JFIF".
        QTest::newRow("APP0 other than JFIF dropped") << kStart +
                                                             segment(0xE0, QByteArray("JFXX\x10"
                                                                                      "abc")) +
                                                             segment(0xE0, "JF") + sof0
                                                      << kStart + sof0 << plenty;
        // The filter has to notice markers again after coded data, as metadata may stand between
        // two scans.
        QTest::newRow("metadata between scans dropped")
            << kStart + sof0 + sos + data + exif + sos + data + end
            << kStart + sof0 + sos + data + sos + data + end << plenty;
        QTest::newRow("stray and fill bytes pass")
            << kStart + QByteArray("\x12\x34\xFF\xFF", 4) + sof0
            << kStart + QByteArray("\x12\x34\xFF\xFF", 4) + sof0 << plenty;
        // FF 02 has no length. Were 00 06 read as one, it would swallow the next four bytes, the
        // head of the Exif segment, and let its content through.
        QTest::newRow("reserved marker stands alone")
            << kStart + QByteArray("\xFF\x02\x00\x06", 4) + exif + sof0
            << kStart + QByteArray("\xFF\x02\x00\x06", 4) + sof0 << plenty;
        // A length counts itself, so 1 is impossible. The four bytes are dropped and the frame
        // right after them is kept.
        QTest::newRow("length below 2 is an empty segment")
            << kStart + QByteArray("\xFF\xE1\x00\x01", 4) + sof0 << kStart + sof0 << plenty;
        // The cut leaves the four bytes of marker and length and five of content. None of them may
        // come out, not even the marker.
        QTest::newRow("metadata cut by the end of the file")
            << kStart + exif.left(9) << kStart << plenty;
        QTest::newRow("frame header cut by the end of the file")
            << kStart + sof0.left(6) << kStart + sof0.left(6) << plenty;
        QTest::newRow("file ending in 0xFF")
            << kStart + QByteArray(1, char(0xFF)) << kStart + QByteArray(1, char(0xFF)) << plenty;
        QTest::newRow("empty file") << QByteArray() << QByteArray() << plenty;
        // 65533 bytes is the longest payload the length field can express. Dropping and passing
        // must both carry on across many reads.
        QTest::newRow("segments longer than a read")
            << kStart + segment(0xE1, QByteArray(65533, 'e')) +
                   segment(0xDB, QByteArray(65533, 1)) + sof0 + sos + QByteArray(150000, 'd') + end
            << kStart + segment(0xDB, QByteArray(65533, 1)) + sof0 + sos + QByteArray(150000, 'd') +
                   end
            << plenty;
        const QByteArray huge = segment(0xC0, framePayload(65500, 65500, 3));
        // The stream stops before the frame header, so the decoder never learns the size and has
        // nothing to allocate for.
        QTest::newRow("frame beyond the limit ends the stream")
            << kStart + jfif + huge + sos + data + end << kStart + jfif << (3ull << 30);
        // One million pixels of three components are 3,000,000 samples, under the limit of
        // 5,000,000. The progressive frame of the same size must also hold its coefficients,
        // 6,000,000 bytes at two each, and goes over.
        const QByteArray baseline = segment(0xC0, framePayload(1000, 1000, 3));
        const QByteArray progressive = segment(0xC2, framePayload(1000, 1000, 3));
        QTest::newRow("baseline frame within the limit")
            << kStart + baseline + sos << kStart + baseline + sos << 5000000ull;
        QTest::newRow("progressive frame counts its coefficients")
            << kStart + progressive + sos << kStart << 5000000ull;
    }
    void streamFilter()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        QFETCH(qulonglong, limit);
        // fclose as the deleter also removes the temporary file, on early returns by a failed
        // check too.
        const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::tmpfile(), &std::fclose);
        QVERIFY(file);
        QCOMPARE(std::fwrite(input.constData(), 1, std::size_t(input.size()), file.get()),
                 std::size_t(input.size()));
        // Writing left the position at the end; the stream has to start from the first byte.
        std::rewind(file.get());

        JpegStream stream(file.get(), limit);
        QByteArray got;
        uchar piece[777]; // reads of an odd size, as the decoder's may be
        // A read may give less than asked for; only 0 ends the stream.
        while (const std::size_t n = stream.read(piece, sizeof piece))
            got.append(reinterpret_cast<const char *>(piece), qsizetype(n));
        // Compared as hex text, so a failure shows readable bytes.
        QCOMPARE(got.toHex(' '), output.toHex(' '));
        // The position counts bytes given out, not bytes taken from the file, so dropped segments
        // leave no gap in it.
        QCOMPARE(stream.position(), quint64(output.size()));
    }

    void declaredSizeBeyondMemoryIsNotAttempted()
    {
        QVERIFY(JpegStream::frameDecodeBytes(65500, 65500, 3, false) >
                ScanImage::decodeLimitBytes());
        // The limit must refuse the largest frames and still admit a progressive scan of 48
        // megapixels, whose pixels alone take 144,000,000 bytes.
        QVERIFY(JpegStream::frameDecodeBytes(8000, 6000, 3, true) <= ScanImage::decodeLimitBytes());
    }

    // Damaged files of every sort go through the decoders without a crash or a sanitizer
    // report; whatever decodes is read to its last byte. PNG damage gets its checksums made
    // right, or the decoder would refuse nearly all of it at the first chunk; TIFF damage
    // goes mostly to the directories at the front, where the decoder finds its way.
    void damagedCorpus_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<QByteArray>>("originals");
        QTest::addColumn<int>("frontBytes"); // where most damage goes; 0: anywhere
        const QImage tiles = tiledScan(96, 64);
        const QImage grey = tiles.convertToFormat(QImage::Format_Grayscale8);
        QTest::newRow("JPEG") << "uszkodzony.jpg"
                              << QList<QByteArray>{jpegBytes(tiles, 90), jpegBytes(tiles, 90, true),
                                                   withExif(jpegBytes(grey, 90)),
                                                   withExif(jpegBytes(tiles, 90), 6)}
                              << 0;
        QTest::newRow("PNG")
            << "uszkodzony.png"
            << QList<QByteArray>{pngBytes(tiles), pngBytes(grey),
                                 pngBytes(tiles.convertToFormat(QImage::Format_RGBX64)),
                                 pngBytes(tiles.convertToFormat(QImage::Format_Indexed8))}
            << 0;
        QTest::newRow("TIFF") << "uszkodzony.tif"
                              << QList<QByteArray>{tiffBytes({tiles}),
                                                   tiffBytes({grey.convertToFormat(
                                                                  QImage::Format_Grayscale16),
                                                              tiledScan(32, 16)})}
                              << 256;
    }
    void damagedCorpus()
    {
        QFETCH(QString, name);
        QFETCH(QList<QByteArray>, originals);
        QFETCH(int, frontBytes);
        const bool png = name.endsWith(".png");
        const bool tiff = name.endsWith(".tif");
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QList<QByteArray> corpus{QByteArray()};
        // A fixed seed makes the same damage in each run, so a failure can be repeated.
        QRandomGenerator random(20240611);
        for (const QByteArray &original : originals) {
            // Keeps the number of cuts near 400 at most: 8000 bytes are cut every 20, while 2000
            // bytes fall back to the step of 7 and give 286 cuts.
            const qsizetype cutStep = std::max<qsizetype>(7, original.size() / 400);
            for (qsizetype cut = 0; cut < original.size(); cut += cutStep)
                corpus << original.left(cut);
            for (int n = 0; n < 300; ++n) {
                QByteArray damaged = original;
                // With a front given, three variants in four are damaged only there, 225 of 300.
                // The rest may be hit anywhere, so pixel data gets its share.
                const int span = frontBytes > 0 && n % 4 != 0
                                     ? int(std::min<qsizetype>(frontBytes, damaged.size()))
                                     : int(damaged.size());
                // One to eight bytes are overwritten. A random value may equal the old one, so a
                // variant can come out unchanged.
                for (int flips = 1 + random.bounded(8); flips > 0; --flips)
                    damaged[random.bounded(span)] = char(random.bounded(256));
                corpus << (png ? withPngChecksums(damaged) : damaged);
            }
            // Besides the huge square, one side alone is extreme or zero: row length, row count
            // and empty pictures each get a case that their product would hide.
            for (const QSize size : {QSize(65500, 65500), QSize(65500, 1), QSize(1, 65500),
                                     QSize(0, 64), QSize(96, 0)}) {
                const quint32 w = quint32(size.width());
                const quint32 h = quint32(size.height());
                if (png) {
                    const QByteArray wide = withBigEndian32(original, kPngSizeOffset, w);
                    corpus << withPngChecksums(withBigEndian32(wide, kPngSizeOffset + 4, h));
                } else if (tiff) {
                    const QByteArray wide = withLittleEndian32(original, kTiffWidthOffset, w);
                    corpus << withLittleEndian32(wide, kTiffHeightOffset, h);
                } else {
                    corpus << withDeclaredSize(original, size.width(), size.height());
                }
            }
        }

        // One scan serves the whole corpus, so each load also has to cope with what the last one
        // left, whether it succeeded or failed.
        ScanImage scan;
        int decoded = 0;
        for (const QByteArray &bytes : corpus) {
            writeBytes(path, bytes);
            if (!scan.load(path))
                continue;
            ++decoded;
            // Being volatile, it keeps the compiler from dropping the reads, and so a sanitizer
            // gets to see each byte touched.
            volatile uchar sink = 0;
            for (quint32 y = 0; y < scan.height(); ++y) {
                const uchar *row = scan.rows() + y * scan.bytesPerLine();
                // Reads the 3 * width bytes of pixels in each row and leaves out the padding
                // behind them.
                for (quint32 x = 0; x < 3 * scan.width(); ++x)
                    sink = sink ^ row[x];
            }
        }
        // Both outcomes must occur. If nothing decoded, the reading loop would have tested
        // nothing; if everything did, the damage would have had no effect.
        QVERIFY(decoded > 0);
        QVERIFY(decoded < corpus.size());
    }
};

// Runs with a core application only, so no display is needed; QImage works without one.
QTEST_GUILESS_MAIN(TestScanImage)
#include "tst_scanimage.moc"

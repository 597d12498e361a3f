// Drawing a frame from a scan's rows: sharp and averaged sampling, turning, the look tables.
#include "viewer/AveragedCopies.h"
#include "viewer/FrameRenderer.h"
#include "viewer/ImageAdjustments.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTest>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A scan's rows made from an image: 24-bit blue-green-red in a buffer of exactly the rows'
// size, so that a read past the last pixel is caught by the address sanitizer.
struct Rows {
    // The plane holds a raw pointer into this buffer, so the buffer must keep its size once built
    // and outlive the frames drawn from it. A copied Rows would still point into the original's
    // bytes.
    std::vector<uchar> bytes;
    ScanPlane plane;

    explicit Rows(const QImage &image, bool padded = false)
    {
        const qsizetype rowBytes = qsizetype(image.width()) * 3;
        // Adding 4 before masking, not 3, leaves at least one spare byte in each row: 108 bytes
        // become 112, where plain rounding up to a multiple of four would stay at 108 and give no
        // padding to test.
        const qsizetype pitch = padded ? (rowBytes + 4) & ~qsizetype(3) : rowBytes;
        bytes.resize(size_t(pitch * image.height()));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                uchar *out = bytes.data() + y * pitch + x * 3;
                out[0] = uchar(qBlue(p));
                out[1] = uchar(qGreen(p));
                out[2] = uchar(qRed(p));
            }
        }
        // Filled in last, because resizing the vector may move its storage. The closing flag is
        // true just when a row is longer than its pixels.
        plane = {bytes.data(), pitch, image.width(), image.height(), pitch > rowBytes};
    }
};

QImage noise(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xff000000u | (random.generate() & 0xffffffu));
    return image;
}

// One-pixel black and white stripes, across or down.
QImage stripes(int width, int height, bool across)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (across ? y : x) % 2 ? 0xffffffffu : 0xff000000u);
    return image;
}

// The whole frame of a view of `viewSize` showing `source` (turned image pixels) in full.
QImage render(const FrameSource &from, const QRect &source, QSize viewSize)
{
    QImage frame(viewSize, QImage::Format_RGB32);
    // A pixel that is left undrawn stays magenta, with 255 in red and blue and 0 in green, and so
    // shows up in the range checks.
    frame.fill(Qt::magenta);
    renderFrame({reinterpret_cast<quint32 *>(frame.bits()), frame.bytesPerLine() / 4, viewSize,
                 QPoint(0, 0)},
                from, source, QRectF(QPointF(0, 0), QSizeF(viewSize)));
    return frame;
}

// The lowest and highest channel value in the frame.
std::pair<int, int> channelRange(const QImage &frame)
{
    int low = 255;
    int high = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            for (int c : {qRed(p), qGreen(p), qBlue(p)}) {
                low = std::min(low, c);
                high = std::max(high, c);
            }
        }
    }
    return {low, high};
}

// Each pixel the rounded mean of the 2 x 2 block below it; even sizes only.
QImage halved(const QImage &image)
{
    // QSize division rounds, so an odd width of 5 would give 3, and the last block would then read
    // column 5 of an image whose columns end at 4.
    QImage half(image.size() / 2, QImage::Format_RGB32);
    for (int y = 0; y < half.height(); ++y) {
        for (int x = 0; x < half.width(); ++x) {
            const QRgb a = image.pixel(2 * x, 2 * y);
            const QRgb b = image.pixel(2 * x + 1, 2 * y);
            const QRgb c = image.pixel(2 * x, 2 * y + 1);
            const QRgb d = image.pixel(2 * x + 1, 2 * y + 1);
            // Takes the channel reader as a function pointer, so that one formula serves red,
            // green and blue. Adding 2 before the division rounds a half up: 0, 0, 255, 255 gives
            // 512 / 4 = 128.
            const auto mean = [&](int (*channel)(QRgb)) {
                return (channel(a) + channel(b) + channel(c) + channel(d) + 2) / 4;
            };
            half.setPixel(x, y, qRgb(mean(qRed), mean(qGreen), mean(qBlue)));
        }
    }
    return half;
}

// What averaged drawing of the whole image onto `view` must give: each frame pixel the
// rounded mean of the 2 x 2 image pixels nearest to its centre.
QImage averagedReference(const QImage &image, QSize view)
{
    const double stepX = double(image.width()) / view.width();
    const double stepY = double(image.height()) / view.height();
    // Pixel n has its centre at n + 0.5, so taking off a half and rounding down gives the
    // neighbour before the point. At a step of 1.5 frame pixel 1 has its centre at 2.25:
    // floor(1.75) = 1, so pixels 1 and 2 are averaged. The clamp repeats the edge pixel where a
    // neighbour would fall outside.
    const auto nearest = [](double centre, int extent) {
        const int below = int(std::floor(centre - 0.5));
        return std::pair{std::clamp(below, 0, extent - 1), std::clamp(below + 1, 0, extent - 1)};
    };
    QImage frame(view, QImage::Format_RGB32);
    for (int y = 0; y < view.height(); ++y) {
        const auto [top, bottom] = nearest((y + 0.5) * stepY, image.height());
        for (int x = 0; x < view.width(); ++x) {
            const auto [left, right] = nearest((x + 0.5) * stepX, image.width());
            const QRgb p[] = {image.pixel(left, top), image.pixel(right, top),
                              image.pixel(left, bottom), image.pixel(right, bottom)};
            // The four count equally however close the centre lies to one of them; this is not
            // bilinear weighting, and the comparison with it is exact.
            const auto mean = [&](int (*channel)(QRgb)) {
                return (channel(p[0]) + channel(p[1]) + channel(p[2]) + channel(p[3]) + 2) / 4;
            };
            frame.setPixel(x, y, qRgb(mean(qRed), mean(qGreen), mean(qBlue)));
        }
    }
    return frame;
}

} // namespace

// Lets the look tables test keep ImageAdjustments in a data column. The macro specializes a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ImageAdjustments)

class TestDrawing : public QObject {
    Q_OBJECT
private slots:
    // Thin strokes at far zooms come out as the grey they average to, not as a pattern of
    // whole black and white pixels; at 1 and closer the pixels stay sharp.
    void stripesAverageToGreyFurtherThanOne_data()
    {
        // In a copy the stripes have already merged: two black and two white pixels make (510 + 2)
        // / 4 = 128. From the scan itself the grey has to come from the four pixels averaged for
        // each frame pixel.
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("across");
        QTest::addColumn<bool>("withCopies");
        QTest::newRow("2.75 from the half copy, columns") << 2.75 << false << true;
        QTest::newRow("2.75 from the half copy, rows") << 2.75 << true << true;
        QTest::newRow("1.25 from the scan itself") << 1.25 << false << false;
        QTest::newRow("2 from the scan itself") << 2.0 << true << false;
        QTest::newRow("7.5 from the quarter copy") << 7.5 << false << true;
        QTest::newRow("20 from the sixteenth copy") << 20.0 << true << true;
    }
    void stripesAverageToGreyFurtherThanOne()
    {
        QFETCH(double, zoom);
        QFETCH(bool, across);
        QFETCH(bool, withCopies);
        const QSize view(60, 40);
        // The scan is 8 pixels larger each way than the part shown, which starts at 3, 5. With
        // columns at 2.75 it is 173 wide, so the last column, black, averages with itself and
        // stays black in the half copy; the part shown ends at column 167, clear of it.
        const Rows rows(
            stripes(int(view.width() * zoom) + 8, int(view.height() * zoom) + 8, across));
        const AveragedCopies copies(rows.plane);
        const QRect source(3, 5, int(view.width() * zoom), int(view.height() * zoom));
        const QImage frame =
            render({rows.plane, withCopies ? &copies : nullptr, 0, nullptr}, source, view);
        const auto [low, high] = channelRange(frame);
        // The mean of 0 and 255 is 127.5, and averaging may round more than once, so two levels of
        // slack are allowed: 125 to 130. Whole black or white pixels fall far outside.
        QVERIFY2(low >= 127 - 2 && high <= 128 + 2,
                 qPrintable(QStringLiteral("%1 to %2").arg(low).arg(high)));
    }

    // Averaged frames, large enough to be drawn by two threads, in every turn: each pixel is
    // the mean of the four nearest pixels of the scan or of its half-size copy.
    void averagedPixelsAreTheMeansOfTheNearestFour_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<QSize>("scan");
        QTest::addColumn<double>("zoom");
        for (int turns = 0; turns < 4; ++turns) {
            QTest::addRow("%d turns at 1.5 from the scan", turns)
                << turns << QSize(900, 750) << 1.5;
            QTest::addRow("%d turns at 3 from the half copy", turns)
                << turns << QSize(1800, 1500) << 3.0;
        }
        QTest::newRow("an odd width at 1.4") << 0 << QSize(847, 700) << 1.4;
    }
    void averagedPixelsAreTheMeansOfTheNearestFour()
    {
        QFETCH(int, turns);
        QFETCH(QSize, scan);
        QFETCH(double, zoom);
        const QImage image = noise(scan.width(), scan.height(), 11);
        const Rows rows(image);
        const AveragedCopies copies(rows.plane);
        QImage turned = image.transformed(QTransform().rotate(90.0 * turns))
                            .convertToFormat(QImage::Format_RGB32);
        const QSize view = (QSizeF(turned.size()) / zoom).toSize();
        const QImage frame = render({rows.plane, &copies, turns, nullptr}, turned.rect(), view);
        // Past 2 the frame is expected from the half copy, so the reference is halved as well,
        // which leaves a step of 1.5 at zoom 3. Halving after the turn gives the same pixels as
        // turning a halved image, since the sizes are even and a mean does not depend on the order
        // of its four pixels.
        if (zoom > 2)
            turned = halved(turned);
        const QImage expected = averagedReference(turned, view);
        for (int y = 0; y < view.height(); ++y)
            for (int x = 0; x < view.width(); ++x)
                if (frame.pixel(x, y) != expected.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3 instead of %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(frame.pixel(x, y), 8, 16)
                                         .arg(expected.pixel(x, y), 8, 16)));
    }

    void stripesStaySharpAtOneAndCloser_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("1") << 1.0;
        QTest::newRow("0.5") << 0.5;
    }
    void stripesStaySharpAtOneAndCloser()
    {
        QFETCH(double, zoom);
        const Rows rows(stripes(80, 60, false));
        const AveragedCopies copies(rows.plane);
        const QSize view(40, 30);
        const QImage frame = render({rows.plane, &copies, 0, nullptr},
                                    QRect(0, 0, int(40 * zoom), int(30 * zoom)), view);
        // The stripes run down, so one row stands for the others. At 0.5 each image pixel fills
        // two frame pixels: x = 3 gives int(1.5) = 1, a white stripe, and x = 4 gives 2, a black
        // one.
        for (int x = 0; x < view.width(); ++x)
            QCOMPARE(frame.pixel(x, 7), int(x * zoom) % 2 ? 0xffffffffu : 0xff000000u);
    }

    void copiesHalveWithRoundedMeans()
    {
        QImage image(131, 129, QImage::Format_RGB32);
        image.fill(qRgb(10, 20, 30));
        image.setPixel(0, 0, qRgb(13, 20, 30)); // (13 + 3 x 10 + 2) / 4 = 11
        // The odd last column and row average with themselves.
        image.setPixel(130, 128, qRgb(200, 20, 30));
        const Rows rows(image);
        const AveragedCopies copies(rows.plane);
        QCOMPARE(copies.count(), 1); // the next copy's longer side would be below 64
        const ScanPlane &half = copies.copy(1);
        QCOMPARE(QSize(half.width, half.height), QSize(66, 65));
        QCOMPARE(half.rows[2], uchar(11));
        QCOMPARE(half.rows[1], uchar(20));
        // The last pixel of the 66 x 65 copy. Image pixel 130, 128 has no neighbour to the right
        // or below, so its red survives: (4 x 200 + 2) / 4 = 200.
        const uchar *corner = half.rows + 64 * half.bytesPerLine + 65 * 3;
        QCOMPARE(corner[2], uchar(200));
        QCOMPARE(copies.bytes(), half.bytesPerLine * 65 + 4);
    }

    // Each turn shows exactly what the image turned by Qt shows, at zoom 1 and closer.
    void turnsMatchTheTurnedImage_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("padded");
        QTest::addColumn<double>("zoom");
        for (int turns = 0; turns < 4; ++turns) {
            QTest::addRow("%d turns, rows without padding", turns) << turns << false << 1.0;
            QTest::addRow("%d turns, padded rows", turns) << turns << true << 1.0;
            QTest::addRow("%d turns at 0.5", turns) << turns << false << 0.5;
        }
    }
    void turnsMatchTheTurnedImage()
    {
        QFETCH(int, turns);
        QFETCH(bool, padded);
        QFETCH(double, zoom);
        // The sides differ, so an odd turn has to give 22 x 36 and mixed-up width and height
        // cannot pass.
        const QImage image = noise(36, 22, 7); // 108-byte rows: no padding of their own
        const Rows rows(image, padded);
        const QImage turned = image.transformed(QTransform().rotate(90.0 * turns))
                                  .convertToFormat(QImage::Format_RGB32);
        const QSize view(int(turned.width() / zoom), int(turned.height() / zoom));
        const QImage frame = render({rows.plane, nullptr, turns, nullptr}, turned.rect(), view);
        for (int y = 0; y < view.height(); ++y)
            for (int x = 0; x < view.width(); ++x)
                QCOMPARE(frame.pixel(x, y), turned.pixel(int(x * zoom), int(y * zoom)));
    }

    // Averaged drawing reaches the last row and column of every turn without reading past
    // the rows (the sanitizer build checks), and a flat scan stays flat.
    void averagedTurnsReachTheEdges_data()
    {
        QTest::addColumn<int>("turns");
        for (int turns = 0; turns < 4; ++turns)
            QTest::addRow("%d turns", turns) << turns;
    }
    void averagedTurnsReachTheEdges()
    {
        QFETCH(int, turns);
        QImage image(40, 28, QImage::Format_RGB32);
        image.fill(qRgb(90, 140, 190));
        const Rows rows(image);
        const QSize turned = turns % 2 ? QSize(28, 40) : QSize(40, 28);
        // The view size rounds to 27 x 19, or 19 x 27, so the step is slightly under 1.5. No
        // copies are given, so the averaging reads the scan's own rows, right up to their ends.
        const QImage frame = render({rows.plane, nullptr, turns, nullptr},
                                    QRect(QPoint(0, 0), turned), turned / 1.5);
        const auto [low, high] = channelRange(frame);
        QCOMPARE(low, 90);
        QCOMPARE(high, 190);
        // Green lies between the two limits, so the range cannot vouch for it; the corner pixel
        // checks all three channels and their order.
        QCOMPARE(frame.pixel(frame.width() - 1, frame.height() - 1), qRgb(90, 140, 190));
    }

    void lookTables_data()
    {
        QTest::addColumn<ImageAdjustments>("adjustments");
        QTest::addColumn<QRgb>("pixel");
        QTest::addColumn<QRgb>("shown");
        ImageAdjustments negative;
        negative.negative = true;
        ImageAdjustments brightest;
        brightest.brightness = 100;
        ImageAdjustments darkest;
        darkest.brightness = -100;
        ImageAdjustments brighter;
        brighter.brightness = 20; // 51 levels
        ImageAdjustments grey;
        grey.greyscale = true;
        ImageAdjustments greyNegative = grey;
        greyNegative.negative = true;
        ImageAdjustments contrast;
        contrast.contrast = 25; // the square root of 2 as steep about the middle
        ImageAdjustments gamma;
        gamma.gamma = 100; // exponent 1/3
        QTest::newRow("negative") << negative << qRgb(10, 20, 250) << qRgb(245, 235, 5);
        QTest::newRow("brightest is white") << brightest << qRgb(0, 1, 128) << qRgb(255, 255, 255);
        QTest::newRow("darkest is black") << darkest << qRgb(255, 254, 128) << qRgb(0, 0, 0);
        // 250 + 51 would be 301 and is held at 255, while 100 and 0 become 151 and 51.
        QTest::newRow("brighter stops at white")
            << brighter << qRgb(250, 100, 0) << qRgb(255, 151, 51);
        QTest::newRow("greyscale") << grey << qRgb(255, 0, 0) << qRgb(77, 77, 77);
        QTest::newRow("greyscale, then negative")
            << greyNegative << qRgb(0, 0, 255) << qRgb(226, 226, 226);
        // 60 lies 68 below 128, and 68 x 1.414 is about 96, which gives 32; 200 lies 72 above and
        // moves to 230. The middle itself stays.
        QTest::newRow("contrast about the middle")
            << contrast << qRgb(60, 128, 200) << qRgb(32, 128, 230);
        // 255 x (32 / 255)^(1/3) is about 128, while 0 and 255 stay where they are under any
        // exponent above zero.
        QTest::newRow("gamma lifts the shadows") << gamma << qRgb(0, 32, 255) << qRgb(0, 128, 255);
    }
    void lookTables()
    {
        QFETCH(ImageAdjustments, adjustments);
        QFETCH(QRgb, pixel);
        QFETCH(QRgb, shown);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(pixel);
        const Rows rows(image);
        const PixelLook look(adjustments);
        // Zoom 1 is drawn sharp and zoom 2 averaged, and the look has to act the same on both. The
        // image is flat, so averaging cannot change the expected colour. The views are 8 x 8 and 4
        // x 4, and pixel 1, 1 lies inside either.
        for (const double zoom : {1.0, 2.0}) {
            const QImage frame =
                render({rows.plane, nullptr, 0, &look}, QRect(0, 0, 8, 8), QSize(8, 8) / zoom);
            QCOMPARE(QColor(frame.pixel(1, 1)), QColor(shown));
        }
    }

    void neutralAdjustmentsChangeNothing()
    {
        const std::array<std::uint8_t, 256> table = ImageAdjustments().lookupTable();
        for (int value = 0; value < 256; ++value)
            QCOMPARE(int(table[size_t(value)]), value);
        QVERIFY(ImageAdjustments().isNeutral());
        // Greyscale mixes three channels, which a table indexed by a single channel value cannot
        // express, so isNeutral() has to take that setting into account as well.
        ImageAdjustments grey;
        grey.greyscale = true;
        QVERIFY(!grey.isNeutral());
    }
};

// QImage and QColor work without a window system, so a core application is enough here.
QTEST_GUILESS_MAIN(TestDrawing)
#include "tst_drawing.moc"

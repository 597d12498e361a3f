// Repainting a full-HD view of a 48-megapixel scan with the reading aids: averaged at 2.75
// and through the image fixes at 1.0, beside the plain repaints of the same run.
#include "viewer/AveragedCopies.h"
#include "viewer/FrameRenderer.h"
#include "viewer/ImageAdjustments.h"
#include "viewer/ScanImage.h"
#include "viewer/ScanView.h"
#include "viewer/Viewport.h"

#include "Figures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 21;

// Paper with dark strokes of one to three pixels and sensor noise, as a page photograph.
void writePage(const QString &path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(48);
    image.fill(QColor(214, 200, 172));
    {
        QPainter painter(&image);
        for (int y = height / 40; y < height; y += height / 45) {
            for (int x = width / 30; x < width - 200; x += 40 + int(random.bounded(60))) {
                painter.setPen(QPen(QColor(52, 40, 30), 1 + random.bounded(3)));
                painter.drawLine(x, y, x + 20 + int(random.bounded(30)),
                                 y - int(random.bounded(60)));
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.generate() % 25) - 12;
            const QRgb p = row[x];
            row[x] = qRgb(qBound(0, qRed(p) + noise, 255), qBound(0, qGreen(p) + noise, 255),
                          qBound(0, qBlue(p) + noise, 255));
        }
    }
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    if (!writer.write(image))
        qFatal("cannot write %s", qPrintable(path));
}

// Repaint of a 1920 x 1080 view from the middle of the scan.
double repaintMilliseconds(const ScanImage &scan, double zoom, const PixelLook *look)
{
    ScanView view;
    view.resize(1920, 1080);
    double panX = scan.width() / 3.0;
    double panY = scan.height() / 3.0;
    int paints = 0;
    QObject::connect(&view, &ScanView::painting, &view, [&](QPainter &painter) {
        Viewport::clampPan(panX, panY, zoom, scan.width(), scan.height(), view.size());
        view.drawScan(painter, scan, Viewport::sourceRect(panX, panY, zoom, view.size()), 0, look);
        ++paints;
    });
    view.show();
    while (!view.windowHandle() || !view.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    view.repaint();
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i)
        runs.push_back(milliseconds([&] { view.repaint(); }));
    if (paints < kRuns)
        qFatal("the view was not painted");
    return median(runs);
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit()); // no user settings touched
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("48.jpg"));
    writePage(path, 8000, 6000);
    ScanImage scan;
    if (!scan.load(path))
        qFatal("cannot load %s", qPrintable(path));

    // The plain repaints first, while the scan has no averaged copies.
    const double plain100 = repaintMilliseconds(scan, 1.0, nullptr);
    const double unaveraged275 = repaintMilliseconds(scan, 2.75, nullptr);

    const double copying = milliseconds([&] { scan.makeAveragedCopies(); });
    const double averaged275 = repaintMilliseconds(scan, 2.75, nullptr);
    ImageAdjustments adjustments;
    adjustments.brightness = 20;
    adjustments.contrast = 30;
    adjustments.negative = true;
    const PixelLook look(adjustments);
    const double adjusted = repaintMilliseconds(scan, 1.0, &look);

    print("repaint_1080p_z275_averaged_ms", averaged275, "ms");
    print("repaint_1080p_z275_from_scan_ms", unaveraged275, "ms");
    print("repaint_1080p_adjusted_ms", adjusted, "ms");
    print("repaint_1080p_z100_plain_ms", plain100, "ms");
    print("repaint_adjusted_vs_plain", adjusted / plain100, "x");
    print("averaged_copies_48mp_ms", copying, "ms");
    print("averaged_copies_48mp_mb", scan.averagedCopies()->bytes() / 1e6, "MB");
    print("scan_48mp_decoded_mb", 8000.0 * 6000.0 * 3 / 1e6, "MB");
    return 0;
}

// Repainting a full-HD view of a 48-megapixel scan with the reading aids: averaged at 2.75
// and through the image fixes at 1.0, beside the plain repaints of the same run.
#include "viewer/AveragedCopies.h"
#include "viewer/FrameRenderer.h"
#include "viewer/ImageAdjustments.h"
#include "viewer/ScanImage.h"

#include "Figures.h"
#include "ScanPages.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

constexpr int kRuns = 21;

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit()); // no user settings touched
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("48.jpg"));
    writePhoto(path, 8000, 6000, 48);
    ScanImage scan;
    if (!scan.load(path))
        qFatal("cannot load %s", qPrintable(path));

    // The plain repaints first, while the scan has no averaged copies.
    const double plain100 = repaintMilliseconds(scan, 1.0, nullptr, kRuns);
    const double unaveraged275 = repaintMilliseconds(scan, 2.75, nullptr, kRuns);

    const double copying = milliseconds([&] { scan.makeAveragedCopies(); });
    const double averaged275 = repaintMilliseconds(scan, 2.75, nullptr, kRuns);
    ImageAdjustments adjustments;
    adjustments.brightness = 20;
    adjustments.contrast = 30;
    adjustments.negative = true;
    const PixelLook look(adjustments);
    const double adjusted = repaintMilliseconds(scan, 1.0, &look, kRuns);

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

// Scan switching, repainting and memory of the scan viewer, beside libjpeg-turbo's own
// decoder (djpeg) on the same files in the same run.
#include "FixedPrompter.h"

#include "app/MainWindow.h"
#include "viewer/ScanImage.h"
#include "viewer/ScanTree.h"
#include "viewer/ScanView.h"
#include "viewer/ScanViewer.h"
#include "viewer/Viewport.h"

#include "Figures.h"
#include "ScanPages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 7;

// djpeg at full size, or at 1/`scale` through its own DCT scaling.
double djpegMilliseconds(const QString &path, int scale = 1)
{
    QStringList arguments{QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path};
    if (scale > 1)
        arguments =
            QStringList{QStringLiteral("-scale"), QStringLiteral("1/%1").arg(scale)} + arguments;
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        runs.push_back(milliseconds([&] {
            QProcess djpeg;
            djpeg.start(QStringLiteral("djpeg"), arguments);
            if (!djpeg.waitForFinished(-1) || djpeg.exitCode() != 0)
                qFatal("djpeg failed on %s", qPrintable(path));
        }));
    }
    return median(runs);
}

// Copies of one photograph, so that every scan of the folder costs the same to decode.
QStringList copiesOf(const QString &photo, const QString &folder, int count)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths << QStringLiteral("%1/%2.jpg").arg(folder).arg(QChar('a' + i));
        if (!QFile::copy(photo, paths.last()))
            qFatal("cannot copy %s", qPrintable(photo));
    }
    return paths;
}

// Until the full scan selected is shown (the benchmarks' scans all decode).
void waitForFullScan(ScanViewer &viewer)
{
    while (viewer.scan().isNull() || viewer.scan().reduction() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Until the worker has decoded the neighbours of the full scan shown and its copies are made.
void settle(ScanViewer &viewer)
{
    while (viewer.scans().isBusy() || (!viewer.scan().isNull() && !viewer.scan().averagedCopies()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void selectScan(ScanTree &tree, const QString &path)
{
    const QModelIndex folder = tree.model()->index(0, 0);
    for (int row = 0; row < tree.model()->rowCount(folder); ++row)
        if (const QModelIndex entry = tree.model()->index(row, 0, folder);
            entry.data().toString() == QFileInfo(path).fileName()) {
            tree.setCurrentIndex(entry);
            return;
        }
    qFatal("%s is not in the tree", qPrintable(path));
}

struct SwitchTimes {
    double firstFrame = 0; // until the first frame, reduced or full, is drawn
    double full = 0;       // until the full scan is drawn
    int reduction = 0;     // of the first frames
};

// Selection change to the frames drawn, for a scan the viewer does not hold: round the first,
// fourth and seventh of seven, none of them the other's neighbour.
SwitchTimes scanSwitchMilliseconds(MainWindow &form, const QStringList &scans)
{
    ScanViewer &viewer = form.viewer();
    viewer.tree()->showScansFolder(QFileInfo(scans.first()).path());
    viewer.panel()->show();
    std::vector<double> firstFrames;
    std::vector<double> fulls;
    SwitchTimes times;
    for (int i = 0; i <= kRuns; ++i) {
        settle(viewer);
        const QString &next = scans[(i % 3) * 3];
        if (viewer.scans().holds(next))
            qFatal("%s was held", qPrintable(next));
        QElapsedTimer timer;
        timer.start();
        selectScan(*viewer.tree(), next);
        double firstFrame = -1;
        for (;;) {
            const ScanImage &shown = viewer.scan();
            if (!shown.isNull() && firstFrame < 0) {
                firstFrame = timer.nsecsElapsed() / 1e6;
                times.reduction = std::max(times.reduction, shown.reduction());
            }
            if (!shown.isNull() && shown.reduction() == 0)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        if (i > 0) { // the first one warms up
            firstFrames.push_back(firstFrame);
            fulls.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    times.firstFrame = median(firstFrames);
    times.full = median(fulls);
    return times;
}

// Ctrl+Down and Ctrl+Up between neighbours, each decoded by the worker beforehand.
double prefetchedSwitchMilliseconds(MainWindow &form, const QStringList &scans)
{
    ScanViewer &viewer = form.viewer();
    viewer.tree()->showScansFolder(QFileInfo(scans.first()).path());
    viewer.panel()->show();
    ScanTree &tree = *viewer.tree();
    selectScan(tree, scans[2]);
    waitForFullScan(viewer);
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        settle(viewer);
        const bool down = i % 2 == 0;
        if (!viewer.scans().holds(scans[down ? 3 : 2]))
            qFatal("the neighbour was not prefetched");
        runs.push_back(milliseconds([&] {
            if (down)
                tree.selectNextEntry();
            else
                tree.selectPreviousEntry();
        }));
        if (viewer.scan().isNull())
            qFatal("scan not loaded");
    }
    return median(runs);
}

qint64 statusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (!refs.open(QIODevice::WriteOnly) || refs.write("5") != 1)
        qFatal("cannot reset the peak memory figure");
}

// Peak growth over loading and showing one scan and then switching to another.
double scanPeakGrowthMegabytes(MainWindow &form, const QString &folder)
{
    form.viewer().tree()->showScansFolder(folder);
    form.viewer().panel()->show();
    form.viewer().DrawView();
    resetPeakMemory();
    const qint64 before = statusKilobytes("VmRSS:");
    ScanTree &tree = *form.viewer().tree();
    tree.setCurrentIndex(tree.model()->index(0, 0, tree.model()->index(0, 0)));
    waitForFullScan(form.viewer());
    tree.selectNextEntry();
    waitForFullScan(form.viewer());
    return (statusKilobytes("VmHWM:") - before) * 1024 / 1e6;
}

// Peak growth over a walk forward and back through five scans, each shown scan with its
// averaged copies and its neighbours prefetched, until three scans with copies are held.
double prefetchPeakGrowthMegabytes(MainWindow &form, const QStringList &scans)
{
    ScanViewer &viewer = form.viewer();
    viewer.tree()->showScansFolder(QFileInfo(scans.first()).path());
    viewer.panel()->show();
    viewer.DrawView();
    resetPeakMemory();
    const qint64 before = statusKilobytes("VmRSS:");
    for (const int shown : {1, 2, 3, 2}) {
        selectScan(*viewer.tree(), scans[shown]);
        waitForFullScan(viewer);
        settle(viewer);
    }
    return (statusKilobytes("VmHWM:") - before) * 1024 / 1e6;
}

// A 1920 x 1080 view from the middle of the scan at the zoom, drawn by a painter on an image
// of the ratio as a window's backing store on a scaled screen is: at the image's own pixels.
double repaintAtRatioMilliseconds(const ScanImage &scan, double zoom, double ratio)
{
    ScanView view;
    view.resize(1920, 1080);
    QImage window(view.size() * ratio, QImage::Format_RGB32);
    window.setDevicePixelRatio(ratio);
    double panX = scan.width() / 3.0;
    double panY = scan.height() / 3.0;
    Viewport::clampPan(panX, panY, zoom, scan.width(), scan.height(), view.size());
    const QRect source = Viewport::sourceRect(panX, panY, zoom, view.size());
    std::vector<double> runs;
    for (int i = 0; i <= 3 * kRuns; ++i) {
        const double ms = milliseconds([&] {
            QPainter painter(&window);
            view.drawScan(painter, scan, source);
        });
        if (i > 0) // the first one warms up
            runs.push_back(ms);
    }
    return median(runs);
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit()); // no user settings touched
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const QString photo24 = dir.filePath(QStringLiteral("24.jpg"));
    const QString photo48 = dir.filePath(QStringLiteral("48.jpg"));
    const QString scan12 = dir.filePath(QStringLiteral("12.jpg"));
    writePhoto(photo24, 6000, 4000, 1);
    writePhoto(photo48, 8000, 6000, 3);
    writePhoto(scan12, 4000, 3000, 5);
    const QStringList scans24 = copiesOf(photo24, dir.filePath(QStringLiteral("24")), 7);
    const QStringList scans48 = copiesOf(photo48, dir.filePath(QStringLiteral("48")), 7);

    FixedPrompter prompter;
    const double decoded48 = 8000.0 * 6000.0 * 3 / 1e6;
    {
        // Measured first, before any scan has been in this process.
        MainWindow form(prompter);
        form.show();
        print("scan_48mp_peak_growth_mb",
              scanPeakGrowthMegabytes(form, QFileInfo(scans48.first()).path()), "MB");
        print("scan_48mp_decoded_mb", decoded48, "MB");
    }
    {
        MainWindow form(prompter);
        form.show();
        const double peak = prefetchPeakGrowthMegabytes(form, scans48);
        print("prefetch_peak_mb_48mp", peak, "MB");
        print("prefetch_peak_vs_decoded_48mp", peak / decoded48, "x");
    }
    {
        MainWindow form(prompter);
        form.show();
        const SwitchTimes switch24 = scanSwitchMilliseconds(form, scans24);
        const double prefetched24 = prefetchedSwitchMilliseconds(form, scans24);
        const double djpeg24 = djpegMilliseconds(photo24);
        const int firstScale = 1 << switch24.reduction;
        const double djpegScaled24 = djpegMilliseconds(photo24, firstScale);
        const SwitchTimes switch48 = scanSwitchMilliseconds(form, scans48);
        const double djpeg48 = djpegMilliseconds(photo48);
        print("scan_switch_prefetched_24mp_ms", prefetched24, "ms");
        print("scan_switch_24mp_ms", switch24.full, "ms");
        print("djpeg_24mp_ms", djpeg24, "ms");
        print("scan_switch_48mp_ms", switch48.full, "ms");
        print("djpeg_48mp_ms", djpeg48, "ms");
        print("scan_switch_24mp_vs_djpeg", switch24.full / djpeg24, "x");
        print("scan_switch_48mp_vs_djpeg", switch48.full / djpeg48, "x");
        print("scan_first_frame_24mp_ms", switch24.firstFrame, "ms");
        print("scan_first_frame_24mp_scale", 1.0 / firstScale, "of the side");
        print("djpeg_scaled_24mp_ms", djpegScaled24, "ms");
        print("scan_first_frame_24mp_vs_djpeg_scaled", switch24.firstFrame / djpegScaled24, "x");
        print("scan_first_frame_24mp_vs_djpeg", switch24.firstFrame / djpeg24, "x");
    }
    const auto repaint = [](const QString &path, double zoom) {
        ScanImage scan;
        if (!scan.load(path))
            qFatal("cannot load %s", qPrintable(path));
        return repaintMilliseconds(scan, zoom, nullptr, 3 * kRuns);
    };
    print("repaint_1080p_z100_ms", repaint(photo48, 1.0), "ms");
    print("repaint_1080p_z275_ms", repaint(photo48, 2.75), "ms");
    const double repaint12 = repaint(scan12, 1.0);
    const double repaint48 = repaint(photo48, 1.0);
    print("repaint_12mp_ms", repaint12, "ms");
    print("repaint_48mp_ms", repaint48, "ms");
    print("repaint_48mp_vs_12mp", repaint48 / repaint12, "x");
    {
        ScanImage scan;
        if (!scan.load(photo48))
            qFatal("cannot load %s", qPrintable(photo48));
        scan.makeAveragedCopies();
        print("repaint_1080p_dpr1_averaged_ms", repaintAtRatioMilliseconds(scan, 2.75, 1.0), "ms");
        print("repaint_1080p_dpr2_averaged_ms", repaintAtRatioMilliseconds(scan, 2.75, 2.0), "ms");
    }
    return 0;
}

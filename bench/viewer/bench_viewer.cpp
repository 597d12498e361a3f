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

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 7;

// A page photograph: paper with lines of handwriting-like text, and sensor noise.
void writePhoto(const QString &path, int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    {
        QPainter painter(&image);
        QLinearGradient paper(0, 0, width, height);
        paper.setColorAt(0, QColor(226, 214, 188));
        paper.setColorAt(1, QColor(198, 184, 156));
        painter.fillRect(image.rect(), paper);
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(height / 60);
        painter.setFont(font);
        painter.setPen(QColor(52, 40, 30));
        const QString words =
            QStringLiteral("Roku Pańskiego tysiąc osiemset czterdziestego ochrzczono dziecię "
                           "imieniem Józef syn Jana i Marianny z Kowalskich we wsi Zalesie ");
        for (int y = height / 40; y < height; y += height / 45) {
            const int shift = int(random.bounded(words.size()));
            painter.drawText(width / 30, y, (words.mid(shift) + words).repeated(3));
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

double djpegMilliseconds(const QString &path)
{
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        runs.push_back(milliseconds([&] {
            QProcess djpeg;
            djpeg.start(QStringLiteral("djpeg"),
                        {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path});
            if (!djpeg.waitForFinished(-1) || djpeg.exitCode() != 0)
                qFatal("djpeg failed on %s", qPrintable(path));
        }));
    }
    return median(runs);
}

// Selection change to the frame drawn, alternating between two scans after a warm-up.
double scanSwitchMilliseconds(MainWindow &form, const QString &folder)
{
    form.viewer().tree()->showScansFolder(folder);
    form.viewer().panel()->show();
    ScanTree &tree = *form.viewer().tree();
    tree.setCurrentIndex(tree.model()->index(0, 0, tree.model()->index(0, 0))); // a.jpg
    tree.selectNextEntry();
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        runs.push_back(milliseconds([&] {
            if (i % 2 == 0)
                tree.selectPreviousEntry();
            else
                tree.selectNextEntry();
        }));
        if (form.viewer().scan().isNull())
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
    tree.selectNextEntry();
    return (statusKilobytes("VmHWM:") - before) * 1024 / 1e6;
}

// Repaint of a 1920 x 1080 view of the scan at a zoom, from the middle of the scan.
double repaintMilliseconds(const QString &path, double zoom)
{
    ScanImage scan;
    if (!scan.load(path))
        qFatal("cannot load %s", qPrintable(path));
    ScanView view;
    view.resize(1920, 1080);
    double panX = scan.width() / 3.0;
    double panY = scan.height() / 3.0;
    int paints = 0;
    QObject::connect(&view, &ScanView::painting, &view, [&](QPainter &painter) {
        Viewport::clampPan(panX, panY, zoom, scan.width(), scan.height(), view.size());
        view.drawScan(painter, scan, Viewport::sourceRect(panX, panY, zoom, view.size()));
        ++paints;
    });
    view.show();
    while (!view.windowHandle() || !view.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    view.repaint();
    std::vector<double> runs;
    for (int i = 0; i < 3 * kRuns; ++i)
        runs.push_back(milliseconds([&] { view.repaint(); }));
    if (paints < 3 * kRuns)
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
    const QString folder24 = dir.filePath(QStringLiteral("24"));
    const QString folder48 = dir.filePath(QStringLiteral("48"));
    QDir().mkpath(folder24);
    QDir().mkpath(folder48);
    writePhoto(folder24 + QStringLiteral("/a.jpg"), 6000, 4000, 1);
    writePhoto(folder24 + QStringLiteral("/b.jpg"), 6000, 4000, 2);
    writePhoto(folder48 + QStringLiteral("/a.jpg"), 8000, 6000, 3);
    writePhoto(folder48 + QStringLiteral("/b.jpg"), 8000, 6000, 4);
    const QString scan12 = dir.filePath(QStringLiteral("12.jpg"));
    writePhoto(scan12, 4000, 3000, 5);

    FixedPrompter prompter;
    {
        // Measured first, before any scan has been in this process.
        MainWindow form(prompter);
        form.show();
        print("scan_48mp_peak_growth_mb", scanPeakGrowthMegabytes(form, folder48), "MB");
        print("scan_48mp_decoded_mb", 8000.0 * 6000.0 * 3 / 1e6, "MB");
    }
    {
        MainWindow form(prompter);
        form.show();
        const double switch24 = scanSwitchMilliseconds(form, folder24);
        const double djpeg24 = djpegMilliseconds(folder24 + QStringLiteral("/a.jpg"));
        const double switch48 = scanSwitchMilliseconds(form, folder48);
        const double djpeg48 = djpegMilliseconds(folder48 + QStringLiteral("/a.jpg"));
        print("scan_switch_24mp_ms", switch24, "ms");
        print("djpeg_24mp_ms", djpeg24, "ms");
        print("scan_switch_48mp_ms", switch48, "ms");
        print("djpeg_48mp_ms", djpeg48, "ms");
        print("scan_switch_24mp_vs_djpeg", switch24 / djpeg24, "x");
        print("scan_switch_48mp_vs_djpeg", switch48 / djpeg48, "x");
    }
    const QString scan48 = folder48 + QStringLiteral("/a.jpg");
    print("repaint_1080p_z100_ms", repaintMilliseconds(scan48, 1.0), "ms");
    print("repaint_1080p_z275_ms", repaintMilliseconds(scan48, 2.75), "ms");
    const double repaint12 = repaintMilliseconds(scan12, 1.0);
    const double repaint48 = repaintMilliseconds(scan48, 1.0);
    print("repaint_12mp_ms", repaint12, "ms");
    print("repaint_48mp_ms", repaint48, "ms");
    print("repaint_48mp_vs_12mp", repaint48 / repaint12, "x");
    return 0;
}

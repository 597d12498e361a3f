/*
 * Makes page pictures and times how fast a view redraws a scan. A picture is painted as gradient
 * and text, then roughened pixel by pixel and encoded; one seeded generator gives first the text
 * shifts and then the noise, so the order of its calls shapes the picture. The timing shows a view
 * of its own, whose painting signal draws the scan.
 */
#include "ScanPages.h"

#include "Figures.h"

#include "viewer/ImageAdjustments.h"
#include "viewer/ScanImage.h"
#include "viewer/ScanView.h"
#include "viewer/Viewport.h"

#include <QCoreApplication>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QWindow>

void writePhoto(const QString &path, int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    {
        // The painter must end with this block, before the pixels are written directly below.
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
        // A height of 4000 puts the first baseline at 100 and the next ones 88 apart.
        for (int y = height / 40; y < height; y += height / 45) {
            const int shift = int(random.bounded(words.size()));
            painter.drawText(width / 30, y, (words.mid(shift) + words).repeated(3));
        }
    }
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // From -12 to 12, the same for all three channels, so brightness varies rather than
            // hue.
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

double repaintMilliseconds(const ScanImage &scan, double zoom, const PixelLook *look, int runs)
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
    // Nothing is painted before the window is exposed.
    while (!view.windowHandle() || !view.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // One untimed repaint first, to warm up.
    view.repaint();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(milliseconds([&] { view.repaint(); }));
    if (paints < runs)
        qFatal("the view was not painted");
    return median(times);
}

// On a screen scaled to 125, 150 or 200 per cent the scan is drawn at the screen's own
// pixels: one-pixel stripes shown at one scan pixel per screen pixel stay black and white,
// where a frame drawn at the view's size would average them to grey and be stretched by Qt.
// The test runs at a device pixel ratio of 2 throughout (QT_SCALE_FACTOR, set in main).
#include "ScanFixtures.h"
#include "ScanTreeClicks.h"
#include "app/MainWindow.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSettings.h"
#include "viewer/ScanImage.h"
#include "viewer/ScanView.h"
#include "viewer/ScanViewer.h"
#include "viewer/Viewport.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace ScanFixtures;

namespace {

// One-pixel black and white columns, as a PNG file: its pixels come back exactly.
QString writeStripes(const QTemporaryDir &dir, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, x % 2 ? 0xffffffffu : 0xff000000u);
    const QString path = dir.filePath(QStringLiteral("pasy.png"));
    writeBytes(path, pngBytes(image));
    return path;
}

// The first pixel in the area that is not its stripe's black or white (column `firstColumn`
// of the scan at the area's left edge), described; empty when all are.
QString brokenStripe(const QImage &shown, const QRect &area, int firstColumn = 0)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb want = (firstColumn + x - area.left()) % 2 ? 0xffffffffu : 0xff000000u;
            if ((shown.pixel(x, y) | 0xff000000u) != want)
                return QStringLiteral("(%1, %2) is %3")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(shown.pixel(x, y)).name());
        }
    }
    return {};
}

} // namespace

class TestDevicePixels : public QObject {
    Q_OBJECT
private slots:
    // The view drawn by a painter on a target of the ratio: an image, as a window's backing
    // store is, and a pixmap, as a grab of the view is.
    void stripesStaySharpAtTheDevicesPixels_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("pixmap");
        for (const double ratio : {1.25, 1.5, 2.0}) {
            QTest::addRow("%d%% on an image", int(ratio * 100)) << ratio << false;
            QTest::addRow("%d%% on a pixmap", int(ratio * 100)) << ratio << true;
        }
    }
    void stripesStaySharpAtTheDevicesPixels()
    {
        QFETCH(double, ratio);
        QFETCH(bool, pixmap);
        QTemporaryDir dir;
        ScanImage scan;
        QVERIFY(scan.load(writeStripes(dir, QSize(600, 400))));
        ScanView view;
        view.resize(160, 96);
        // One scan pixel per device pixel: the zoom step equal to the ratio.
        const QRect source = Viewport::sourceRect(0.0, 0.0, ratio, view.size());
        const QSize device = view.size() * ratio;
        QImage shown;
        if (pixmap) {
            QPixmap target(device);
            target.setDevicePixelRatio(ratio);
            target.fill(Qt::magenta);
            QPainter painter(&target);
            view.drawScan(painter, scan, source);
            painter.end();
            shown = target.toImage();
        } else {
            shown = QImage(device, QImage::Format_RGB32);
            shown.setDevicePixelRatio(ratio);
            shown.fill(Qt::magenta);
            QPainter painter(&shown);
            view.drawScan(painter, scan, source);
        }
        QCOMPARE(shown.size(), device);
        const QString broken = brokenStripe(shown, shown.rect());
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
    }

    // The viewer in a window at ratio 2, zoomed with its "-" button to two scan pixels per
    // view pixel: the window shows every scan column, and so does a grab of the view.
    void viewerInAScaledWindow()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.devicePixelRatio(), 2.0);
        QTemporaryDir dir;
        writeStripes(dir, QSize(4000, 3000));
        prompter.answerFile(dir.path());
        form.findChild<QAction *>(QStringLiteral("openScansFolder"))->trigger();
        ScanViewer &viewer = form.viewer();
        ScanTreeClicks::clickEntry(*viewer.tree(), QStringLiteral("pasy.png"));
        QTRY_COMPARE(viewer.scan().width(), 4000u);
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(viewer.zoomOutButton(), Qt::LeftButton);
        QCOMPARE(viewer.zoomFactor(), 2.0);

        ScanView *view = viewer.view();
        view->repaint();
        auto *window = dynamic_cast<QImage *>(form.backingStore()->paintDevice());
        QVERIFY(window);
        const QRect inWindow(view->mapTo(&form, QPoint(0, 0)) * 2, view->size() * 2);
        QString broken = brokenStripe(*window, inWindow);
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
        const QImage grabbed = view->grab().toImage();
        QCOMPARE(grabbed.size(), view->size() * 2);
        broken = brokenStripe(grabbed, grabbed.rect());
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
    }
};

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestDevicePixels test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_devicepixels.moc"

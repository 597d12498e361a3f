#include "entry/IndexWindow.h"
#include "viewer/ScanFixtures.h"
#include "viewer/ScanTree.h"
#include "viewer/ScanView.h"
#include "viewer/ScanViewer.h"

#include <QFile>
#include <QTest>

using namespace ScanFixtures;

namespace {

QString scanPath(const QString &folder, const QString &name)
{
    return folder + u'/' + name;
}

// What the view shows at its top-left corner: for a scan larger than the view, shown from its
// top-left corner, the scan's first tile; else the background.
QColor cornerShown(IndexWindow &window)
{
    return window.form.viewer().view()->grab().toImage().pixelColor(4, 4);
}

} // namespace

// The scans next to the one shown are decoded in the background, so that Ctrl+Down and
// Ctrl+Up show them without decoding on the GUI thread.
class TestPrefetch : public QObject {
    Q_OBJECT
private slots:
    void ctrlDownShowsThePrefetchedScan()
    {
        IndexWindow window;
        const QString folder = window.makeScans({{"a.jpg", QSize(600, 400)}});
        writeBytes(scanPath(folder, "b.png"), pngBytes(tiledScan(620, 420)));
        writeBytes(scanPath(folder, "c.tif"), tiffBytes({tiledScan(640, 440)}));
        window.openScans(folder);
        window.clickCell("1 imię", 1);
        window.clickScan("a.jpg");
        const ScanViewer &viewer = window.form.viewer();
        QTRY_VERIFY(viewer.scans().holds(scanPath(folder, "b.png")));

        int decodedHere = ScanImage::decodesOnThisThread();
        window.run("Ctrl+Down");
        QCOMPARE(window.selectedScan(), "b.png");
        QCOMPARE(viewer.scan().width(), 620u);
        QCOMPARE(ScanImage::decodesOnThisThread(), decodedHere);
        QVERIFY(isTileColour(cornerShown(window), 4, 4));

        // Both neighbours of b.png: c.tif ahead, a.jpg (shown before) behind.
        QTRY_VERIFY(!viewer.scans().isBusy());
        QVERIFY(viewer.scans().holds(scanPath(folder, "c.tif")));
        window.run("Ctrl+Down");
        QCOMPARE(viewer.scan().width(), 640u);
        window.run("Ctrl+Up Ctrl+Up");
        QCOMPARE(viewer.scan().width(), 600u);
        QCOMPARE(ScanImage::decodesOnThisThread(), decodedHere);
        QVERIFY(ScanImage::decodedCount() <= 3);
    }

    // A damaged scan next in the tree is found out in the background: stepping onto it
    // empties the view at once, and stepping on shows the scan after it.
    void damagedNextScan()
    {
        IndexWindow window;
        const QString folder =
            window.makeScans({{"a.jpg", QSize(300, 200)}, {"c.jpg", QSize(340, 260)}});
        writeBytes(scanPath(folder, "b.jpg"), jpegBytes(tiledScan(320, 240)).left(300));
        window.openScans(folder);
        window.clickCell("1 imię", 1);
        window.clickScan("a.jpg");
        const ScanViewer &viewer = window.form.viewer();
        QTRY_VERIFY(viewer.scans().holds(scanPath(folder, "b.jpg")));

        const int decodedHere = ScanImage::decodesOnThisThread();
        window.run("Ctrl+Down");
        QCOMPARE(window.selectedScan(), "b.jpg");
        QVERIFY(viewer.scan().isNull());
        QCOMPARE(cornerShown(window), viewer.view()->palette().color(QPalette::Window));
        QTRY_VERIFY(viewer.scans().holds(scanPath(folder, "c.jpg")));
        window.run("Ctrl+Down");
        QCOMPARE(viewer.scan().width(), 340u);
        QCOMPARE(ScanImage::decodesOnThisThread(), decodedHere);
    }

    // Keys faster than the decoding: none waits for a decode, the last one's scan is shown,
    // and no more than three decoded scans ever exist; other files between scans are stepped
    // over by the prefetch.
    void switchingFasterThanDecoding()
    {
        IndexWindow window;
        QList<std::pair<QString, QSize>> files;
        for (int i = 0; i < 6; ++i)
            files.append({QStringLiteral("%1.jpg").arg(i), QSize(600 + 10 * i, 900)});
        const QString folder = window.makeScans(files);
        writeBytes(scanPath(folder, "4a.txt"), "notatka"); // between 4.jpg and 5.jpg
        window.openScans(folder);
        window.clickCell("1 imię", 1);
        window.clickScan("0.jpg");
        const ScanViewer &viewer = window.form.viewer();
        for (int step = 1; step <= 4; ++step) {
            window.run("Ctrl+Down");
            QVERIFY(ScanImage::decodedCount() <= 3);
        }
        QTRY_VERIFY(!viewer.awaitsScan());
        QCOMPARE(viewer.scan().width(), 640u);
        QVERIFY(ScanImage::decodedCount() <= 3);
        QTRY_VERIFY(!viewer.scans().isBusy());
        QVERIFY(viewer.scans().holds(scanPath(folder, "5.jpg")));
        QVERIFY(viewer.scans().holds(scanPath(folder, "3.jpg")));
        QVERIFY(ScanImage::decodedCount() <= 3);

        const int decodedHere = ScanImage::decodesOnThisThread();
        window.run("Ctrl+Down");
        QCOMPARE(window.selectedScan(), "4a.txt");
        QCOMPARE(viewer.scan().width(), 640u);
        window.run("Ctrl+Down");
        QCOMPARE(viewer.scan().width(), 650u);
        QCOMPARE(ScanImage::decodesOnThisThread(), decodedHere);
    }
};

QTEST_MAIN(TestPrefetch)
#include "tst_prefetch.moc"

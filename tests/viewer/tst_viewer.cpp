/*
 * Drives the main window's scan viewer with simulated clicks and drags, then checks its geometry,
 * pan, zoom and painted pixels. Most tests write tiled JPEG scans into a temporary folder, have
 * the Viewer fixture choose that folder through a scripted prompt, click a tree entry to load a
 * scan and read the state back from the viewer. Two tests bypass the window and connect a bare
 * ScanView's painting signal to drawScan, so that the source rectangle is exactly known. Tile
 * colours depend on image position, which lets compareShownPixels tell a wrong offset or scale
 * from a right one.
 */
#include "ScanFixtures.h"
#include "ScanTreeClicks.h"
#include "app/MainWindow.h"
#include "grid/IndexGrid.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSettings.h"
#include "viewer/ScanImage.h"
#include "viewer/ScanTree.h"
#include "viewer/ScanView.h"
#include "viewer/ScanViewer.h"
#include "viewer/Viewport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace ScanFixtures;
using namespace ScanTreeClicks;

namespace {

// Members are built in this order and destroyed in reverse: the window takes a reference to the
// prompter, so the prompter must come first and outlive it. The connection below captures this, so
// a Viewer has to stay where it was built; the tests keep it as a local.
struct Viewer {
    TestSettings settings;
    ScriptedPrompter prompter;
    MainWindow form{prompter};
    int paints = 0;

    Viewer()
    {
        // Counts the view's painting signals, so a test can take the difference around an action
        // and see both that it repainted and how often.
        QObject::connect(form.viewer().view(), &ScanView::painting, &form, [this] { ++paints; });
        form.show();
        // A failure here is only recorded: qFail does not leave the constructor, and the test body
        // still runs.
        if (!QTest::qWaitForWindowExposed(&form))
            QTest::qFail("window not shown", __FILE__, __LINE__);
    }

    // Runs the real menu action with a prepared answer; std::nullopt is the answer without a
    // folder. The wait at the end returns only from this helper when it times out, so the caller
    // carries on with the failure recorded.
    void chooseFolder(const std::optional<QString> &folder)
    {
        // The answer has to be queued before the trigger, because the action asks for it while it
        // runs.
        prompter.answerFile(folder);
        form.findChild<QAction *>(QStringLiteral("openScansFolder"))->trigger();
        // The splitter places its handle beside the panel once events run.
        if (form.viewer().panel()->isVisible())
            QTRY_COMPARE(
                form.viewer().view()->x(),
                form.viewer().panel()->width() +
                    form.findChild<QSplitter *>(QStringLiteral("viewerSplitter"))->handleWidth());
    }
    QSize scanSize() const
    {
        return QSize(int(form.viewer().scan().width()), int(form.viewer().scan().height()));
    }
    QPointF pan() const { return QPointF(form.viewer().panX(), form.viewer().panY()); }
    // With times at 0 nothing is clicked, which the data rows that keep zoom 1.0 rely on.
    void clickButton(QToolButton *button, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(button, Qt::LeftButton);
    }
};

// Tallies of pixels that were really compared. Callers check them, since a comparison that skipped
// every pixel would otherwise pass.
struct PixelCounts {
    int inside = 0;  // pixels that showed their tile's colour
    int outside = 0; // pixels that showed the background
};

// Paints the view and compares every step-th pixel with the tiled scan's pixel that the
// source rectangle, scaled onto the whole view, puts there: its tile's colour inside the
// scan, the background well outside it. Pixels near tile edges are left out, where
// rounding and JPEG coding blur the colours.
void compareShownPixels(ScanView *view, const QRect &source, QSize scan, int step,
                        PixelCounts &counts)
{
    const QImage shown = view->grab().toImage();
    const int w = view->width();
    const int h = view->height();
    const QColor background = view->palette().color(QPalette::Window);
    for (int vy = 1; vy < h; vy += step) {
        for (int vx = 1; vx < w; vx += step) {
            // The half addresses the middle of the view pixel. With a source starting at 0 and 100
            // image pixels spread over 200 view columns, column 1 maps to (1 + 0.5) * 100 / 200 =
            // 0.75, inside image column 0.
            const double ix = source.left() + (vx + 0.5) * source.width() / w;
            const double iy = source.top() + (vy + 0.5) * source.height() / h;
            const QColor got = shown.pixelColor(vx, vy);
            // Tested before the tile position matters: fmod keeps the sign of its first argument,
            // so a position left of or above the scan gives no usable place within a tile.
            const bool inX = ix >= 0 && ix < scan.width();
            const bool inY = iy >= 0 && iy < scan.height();
            const double tx = std::fmod(ix, kTile);
            const double ty = std::fmod(iy, kTile);
            if (inX && inY && tx > 3 && tx < 13 && ty > 3 && ty < 13) {
                // QFAIL and QCOMPARE return from this helper only. Callers therefore test
                // currentTestFailed() before they look at the counts.
                if (!isTileColour(got, int(ix), int(iy)))
                    QFAIL(qPrintable(QStringLiteral("view %1,%2 shows %3 for image %4,%5")
                                         .arg(vx)
                                         .arg(vy)
                                         .arg(got.name())
                                         .arg(ix)
                                         .arg(iy)));
                ++counts.inside;
            } else if ((ix < -3 || iy < -3) && !(inX && inY)) {
                // Only background to the left of or above the scan is compared. That is where it
                // appears for a clamped pan, which puts a scan smaller than the view against the
                // right and bottom edges.
                QCOMPARE(got, background);
                ++counts.outside;
            }
        }
    }
}

} // namespace

class TestViewer : public QObject {
    Q_OBJECT
private slots:
    void folderChoiceShowsThePanel()
    {
        // Declared before the window, so the folder is removed only after the window using it is
        // gone.
        QTemporaryDir dir;
        Viewer viewer;
        MainWindow &form = viewer.form;
        // An answer without a folder must change nothing: the panel stays hidden and the tree has
        // no root entry.
        viewer.chooseFolder(std::nullopt);
        QVERIFY(form.viewer().panel()->isHidden());
        QCOMPARE(form.viewer().tree()->model()->rowCount(), 0);

        viewer.chooseFolder(dir.path());
        QVERIFY(form.viewer().panel()->isVisible());
        QCOMPARE(form.viewer().tree()->model()->index(0, 0).data().toString(), dir.path());
        QCOMPARE(form.viewer().panel()->width(), 170);
        QCOMPARE(form.viewer().tree()->geometry().top(), 0);
        // QRect::bottom() is top + height - 1, hence the + 1 to get the first row below the tree,
        // where the zoom buttons have to begin without a gap.
        QCOMPARE(form.viewer().tree()->geometry().bottom() + 1,
                 form.findChild<QWidget *>(QStringLiteral("zoomButtons"))->y());
        // The strip of image fixes lies under the zoom buttons, at the panel's bottom.
        const QWidget *fixes = form.findChild<QWidget *>(QStringLiteral("imageFixes"));
        QCOMPARE(fixes->geometry().bottom() + 1, form.viewer().panel()->height());
        QCOMPARE(form.findChild<QWidget *>(QStringLiteral("zoomButtons"))->geometry(),
                 QRect(0, fixes->y() - 50, 170, 50));
        QCOMPARE(form.viewer().zoomInButton()->text(), "+");
        QCOMPARE(form.viewer().zoomOutButton()->text(), "-");
        // Each button drawn from the shipped vector icons, sharp at any size, and naming its
        // key.
        const char *buttons[] = {"fitPageButton", "fitWidthButton", "actualSizeButton", "zoomIn",
                                 "zoomOut"};
        for (const char *name : buttons) {
            const auto *button = form.findChild<QToolButton *>(QLatin1String(name));
            QVERIFY2(button && !button->icon().isNull(), name);
            // A QIcon made of pixmaps does not scale them up, so getting the full 96 x 96 back
            // shows that the icon can be drawn at that size.
            QCOMPARE(button->icon().pixmap(QSize(96, 96)).size(), QSize(96, 96));
            QVERIFY2(button->toolTip().contains("Alt"), name);
        }
        QCOMPARE(form.viewer().zoomInButton()->geometry(), QRect(87, 7, 32, 32));
        QCOMPARE(form.viewer().zoomOutButton()->geometry(), QRect(127, 7, 32, 32));
        // 170 for the panel and 5 for the splitter handle. The wait is needed because the splitter
        // moves its children once events run.
        QTRY_COMPARE(form.viewer().view()->x(), 175);
        QCOMPARE(form.viewer().panel()->width(), 170);

        // Dragging the splitter widens the panel; the buttons keep to its right edge.
        QWidget *handle = form.findChild<QSplitter *>(QStringLiteral("viewerSplitter"))->handle(1);
        // The press, move and release are given in the handle's own coordinates; moving 80 to the
        // right of the grip asks for a panel of 170 + 80 = 250.
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(80, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(80, 0));
        QTRY_COMPARE(form.viewer().panel()->width(), 250);
        // Both buttons moved by the same 80 as the panel's edge: 87 to 167 and 127 to 207. Their
        // right sides stay 51 and 11 pixels from that edge.
        QCOMPARE(form.viewer().zoomInButton()->geometry(), QRect(167, 7, 32, 32));
        QCOMPARE(form.viewer().zoomOutButton()->geometry(), QRect(207, 7, 32, 32));
    }

    void entriesLoadScansAsTheirNamesSay()
    {
        QTemporaryDir dir;
        writeJpeg(dir.filePath("a.jpg"), tiledScan(900, 1200));
        // The upper-case extension must load as well; it is clicked below as an ordinary scan.
        writeJpeg(dir.filePath("b.JPG"), tiledScan(1000, 1000));
        QVERIFY(tiledScan(320, 240).save(dir.filePath("c.bmp"), "bmp"));
        writeJpeg(dir.filePath("zepsuty.jpg"), tiledScan(320, 240));
        // Cut to its first 100 bytes, the file keeps a JPEG name and beginning but can no longer
        // be decoded.
        QVERIFY(QFile::resize(dir.filePath("zepsuty.jpg"), 100));
        // PNG data under a .jpg name: the name lets it through to loading, the content then has to
        // be refused.
        QVERIFY(tiledScan(320, 240).save(dir.filePath("png.jpg"), "png"));
        QVERIFY(QDir(dir.path()).mkdir("podfolder"));
        writeBytes(dir.filePath("notatki.txt"), "skan 1");

        Viewer viewer;
        MainWindow &form = viewer.form;
        viewer.chooseFolder(dir.path());
        ScanTree &tree = *form.viewer().tree();

        clickEntry(tree, "a.jpg");
        QCOMPARE(viewer.scanSize(), QSize(900, 1200));
        viewer.clickButton(form.viewer().zoomOutButton()); // zoom 1.25
        QTest::mousePress(form.viewer().view(), Qt::LeftButton, {}, QPoint(200, 200));
        QTest::mouseMove(form.viewer().view(), QPoint(160, 176));
        QTest::mouseRelease(form.viewer().view(), Qt::LeftButton, {}, QPoint(160, 176));
        // The pan is in image pixels and a drag in view pixels, so the distance is multiplied by
        // the zoom: 40 * 1.25 = 50 across and 24 * 1.25 = 30 down. Dragging left and up increases
        // the pan.
        QCOMPARE(viewer.pan(), QPointF(50, 30));

        // A new scan is shown from its corner at the zoom in force.
        clickEntry(tree, "b.JPG");
        QCOMPARE(viewer.scanSize(), QSize(1000, 1000));
        QCOMPARE(viewer.pan(), QPointF(0, 0));
        QCOMPARE(form.viewer().zoomFactor(), 1.25);

        // Moves the pan off the corner, by 8 * 1.25 = 10 and 4 * 1.25 = 5, so that the loop below
        // would notice a reset to 0,0.
        QTest::mousePress(form.viewer().view(), Qt::LeftButton, {}, QPoint(200, 200));
        QTest::mouseMove(form.viewer().view(), QPoint(192, 196));
        QTest::mouseRelease(form.viewer().view(), Qt::LeftButton, {}, QPoint(192, 196));
        QCOMPARE(viewer.pan(), QPointF(10, 5));
        // Folders, the root entry and other files leave the scan and its place alone.
        for (const QString &entry : {QStringLiteral("podfolder"), dir.path(),
                                     QStringLiteral("c.bmp"), QStringLiteral("notatki.txt")}) {
            clickEntry(tree, entry);
            // The click did select the entry, so the unchanged scan is not merely a click that
            // missed.
            QCOMPARE(tree.selectedEntryName(), entry);
            QCOMPARE(viewer.scanSize(), QSize(1000, 1000));
            QCOMPARE(viewer.pan(), QPointF(10, 5));
        }

        // What does not decode as JPEG leaves the view empty.
        for (const QString &entry : {QStringLiteral("png.jpg"), QStringLiteral("zepsuty.jpg")}) {
            // A good scan is loaded before each bad file. Without it the second bad file would
            // find the view already empty and prove nothing.
            clickEntry(tree, "a.jpg");
            QCOMPARE(viewer.scanSize(), QSize(900, 1200));
            clickEntry(tree, entry);
            QVERIFY(form.viewer().scan().isNull());
            const QImage shown = form.viewer().view()->grab().toImage();
            QCOMPARE(shown.pixelColor(shown.rect().center()),
                     form.viewer().view()->palette().color(QPalette::Window));
        }

        // A new folder shows nothing selected and keeps the scan shown.
        clickEntry(tree, "b.JPG");
        QTemporaryDir other;
        viewer.chooseFolder(other.path());
        QCOMPARE(tree.selectedEntryName(), std::nullopt);
        QCOMPARE(viewer.scanSize(), QSize(1000, 1000));
    }

    void zoomButtonsStepWithinTheLimits()
    {
        QTemporaryDir dir;
        Viewer viewer;
        MainWindow &form = viewer.form;
        viewer.chooseFolder(dir.path());
        QCOMPARE(form.viewer().zoomFactor(), 1.0);
        // Three clicks go from 1.0 through 0.75 and 0.5 to 0.25; the fourth finds the lower limit
        // and must leave the zoom there. "+" lowers the factor because it counts image pixels per
        // view pixel.
        viewer.clickButton(form.viewer().zoomInButton(), 4);
        QCOMPARE(form.viewer().zoomFactor(), 0.25);
        viewer.clickButton(form.viewer().zoomInButton());
        QCOMPARE(form.viewer().zoomFactor(), 0.25);
        // Ten steps of 0.25 lead from 0.25 to 2.75, and the eleventh must stop at the upper limit.
        viewer.clickButton(form.viewer().zoomOutButton(), 11);
        QCOMPARE(form.viewer().zoomFactor(), 2.75);

        // Clicked by the program as well, and the view is drawn before the click returns.
        const int paints = viewer.paints;
        form.viewer().zoomInButton()->click();
        QCOMPARE(form.viewer().zoomFactor(), 2.5);
        // No events are processed between the click and this check, so a repaint merely scheduled
        // would not be counted yet. Exactly one is allowed: a second would mean the view is drawn
        // twice per click.
        QCOMPARE(viewer.paints, paints + 1);
    }

    void pixelsLandWherePanAndZoomSay_data()
    {
        QTest::addColumn<QSize>("scan");
        QTest::addColumn<int>("zoomSteps"); // negative: "+" clicks, positive: "-" clicks
        QTest::addColumn<QPointF>("pan");
        QTest::newRow("zoom 1.0 from the corner") << QSize(1000, 700) << 0 << QPointF(0, 0);
        // Fractional pans show that the drawn rectangle starts at whole pixels: 100.6 and 50.2
        // begin at 100 and 50. Three "+" clicks from 1.0 make the zoom 0.25.
        QTest::newRow("zoom 0.25 moved") << QSize(1000, 700) << -3 << QPointF(100.6, 50.2);
        QTest::newRow("zoom 1.75 moved") << QSize(1000, 700) << 3 << QPointF(123.4, 87.9);
        // Seven steps of 0.25 above 1.0 give 2.75, where the view spans more image pixels than the
        // scan is wide. The requested pan 0,0 then turns negative.
        QTest::newRow("zoom 2.75 past the image") << QSize(1000, 700) << 7 << QPointF(0, 0);
        QTest::newRow("scan smaller than the view") << QSize(240, 160) << 0 << QPointF(5, 5);
    }
    void pixelsLandWherePanAndZoomSay()
    {
        QFETCH(QSize, scan);
        QFETCH(int, zoomSteps);
        QFETCH(QPointF, pan);
        QTemporaryDir dir;
        writeJpeg(dir.filePath("skan.jpg"), tiledScan(scan.width(), scan.height()));
        Viewer viewer;
        MainWindow &form = viewer.form;
        viewer.chooseFolder(dir.path());
        // The scan has to be loaded before the pan is set, since loading one puts the pan back to
        // the corner.
        clickEntry(*form.viewer().tree(), "skan.jpg");
        viewer.clickButton(zoomSteps < 0 ? form.viewer().zoomInButton()
                                         : form.viewer().zoomOutButton(),
                           std::abs(zoomSteps));
        form.viewer().setPan(pan.x(), pan.y());
        form.viewer().DrawView();

        const int w = form.viewer().view()->width();
        const int h = form.viewer().view()->height();
        const double z = form.viewer().zoomFactor();
        // The expected rectangle is worked out here instead of calling Viewport::sourceRect, so a
        // mistake there cannot hide itself. The pan is read back after DrawView, because the
        // requested one may have been clamped.
        const QRect source(int(std::trunc(form.viewer().panX())),
                           int(std::trunc(form.viewer().panY())), int(w * z), int(h * z));
        PixelCounts counts;
        compareShownPixels(form.viewer().view(), source, scan, 7, counts);
        if (QTest::currentTestFailed())
            return;
        // Guards against a comparison that passed because hardly any pixel qualified.
        QVERIFY(counts.inside > 100);
        if (scan.width() < w * z)
            QVERIFY(counts.outside > 100); // the scan sits against the right and bottom edges
    }

    // Where several view columns and rows show the scan's last pixel, each is drawn from
    // that pixel alone: nothing is read past the scan's rows, even without row padding.
    void scanEdgesShownAtCloseZooms_data()
    {
        QTest::addColumn<QSize>("scan");
        QTest::addColumn<double>("zoom");
        for (const double zoom : {0.25, 0.5, 0.75}) {
            // Rows of 3 x 40 and 3 x 408 bytes: no padding after the last pixel.
            QTest::addRow("whole scan at %.2f", zoom) << QSize(40, 24) << zoom;
            // Both widths give rows whose length is a multiple of four bytes: 3 * 40 = 120 and 3 *
            // 408 = 1224. The larger scan exceeds the view's source at all three zooms, so only
            // its far corner is shown.
            QTest::addRow("far corner at %.2f", zoom) << QSize(408, 280) << zoom;
        }
        // 3 * 42 = 126 bytes is not a multiple of four, the opposite case to the rows above.
        QTest::newRow("rows with padding") << QSize(42, 26) << 0.5;
    }
    void scanEdgesShownAtCloseZooms()
    {
        QFETCH(QSize, scan);
        QFETCH(double, zoom);
        QTemporaryDir dir;
        writeJpeg(dir.filePath("skan.jpg"), tiledScan(scan.width(), scan.height()));
        ScanImage image;
        QVERIFY(image.load(dir.filePath("skan.jpg")));
        ScanView view;
        // At 0.25, 0.5 and 0.75 the source measures 50 x 37, 100 x 74 and 150 x 111. With nothing
        // cut off by truncation, the source can end exactly on the scan's last pixel.
        view.resize(200, 148); // whole image pixels across and down at these zooms
        // Panned as far right and down as the scan goes.
        double panX = 1e6;
        double panY = 1e6;
        // Changes panX and panY in place. For the 408 x 280 scan at 0.25 they become 408 - 50 =
        // 358 and 280 - 37 = 243; for the 40 x 24 scan, -10 and -13.
        Viewport::clampPan(panX, panY, zoom, image.width(), image.height(), view.size());
        const QRect source = Viewport::sourceRect(panX, panY, zoom, view.size());
        // QRect::right() is the last column inside the rectangle, 358 + 50 - 1 = 407 in that
        // example, so this confirms that the scan's last column and row are really on show.
        QCOMPARE(source.right(), scan.width() - 1);
        QCOMPARE(source.bottom(), scan.height() - 1);
        // A bare ScanView leaves the drawing to whoever is connected to painting. The image and
        // the source are captured by reference and must live until the last grab.
        QObject::connect(&view, &ScanView::painting, &view,
                         [&](QPainter &painter) { view.drawScan(painter, image, source); });

        PixelCounts counts;
        // A step of 1 compares neighbouring columns and rows too, as the repeated last pixels are
        // only a few view pixels wide.
        compareShownPixels(&view, source, scan, 1, counts);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(counts.inside > 100);
        // Only the scans smaller than the source start below zero and show background; the
        // far-corner rows fill the view.
        if (source.left() < 0)
            QVERIFY(counts.outside > 100);
    }

    // The frame is written straight into 32-bit images the painter draws on one to one, and
    // into any other image through a copy: both show the same pixels, at the painter's offset
    // and nowhere outside its clip.
    void framesDrawnStraightOrCopiedAlike()
    {
        QTemporaryDir dir;
        writeJpeg(dir.filePath("skan.jpg"), tiledScan(900, 700));
        ScanImage image;
        QVERIFY(image.load(dir.filePath("skan.jpg")));
        ScanView view;
        view.resize(300, 200);
        // Partly off the scan, so that the background is drawn around the frame.
        const QRect source = Viewport::sourceRect(-50, 20, 1.75, view.size());
        QObject::connect(&view, &ScanView::painting, &view,
                         [&](QPainter &painter) { view.drawScan(painter, image, source); });

        QImage copied(view.size(), QImage::Format_RGB888); // not one the frame is written into
        view.render(&copied);
        // Converted back so that both images hold the same pixel format and can be compared value
        // by value.
        copied = copied.convertToFormat(QImage::Format_RGB32);

        const QPoint offset(17, 9);
        // An L shape: the left half at full height plus the bottom 50 rows at full width. It is
        // not one rectangle, so drawing to the clip's bounding box alone would spill into the
        // upper right part.
        const QRegion clip = QRegion(0, 0, 150, 200) + QRegion(0, 150, 300, 50);
        // The target is 40 wider and 30 taller than the view. With the offset 17,9 a border
        // remains on all four sides, and magenta there reveals a write outside the frame.
        QImage straight(view.size() + QSize(40, 30), QImage::Format_RGB32);
        straight.fill(Qt::magenta);
        view.render(&straight, offset, clip);
        for (int y = 0; y < straight.height(); ++y) {
            for (int x = 0; x < straight.width(); ++x) {
                // The clip is in view coordinates, so the offset is taken off first: image pixel
                // 17,9 is view pixel 0,0.
                const QPoint at = QPoint(x, y) - offset;
                // The clip lies within the view, so asking it first also keeps copied.pixel() from
                // being called with a point outside the image.
                const QRgb expected =
                    clip.contains(at) ? copied.pixel(at) : QColor(Qt::magenta).rgb();
                if (straight.pixel(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3 instead of %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(straight.pixel(x, y), 8, 16)
                                         .arg(expected, 8, 16)));
            }
        }
    }

    void dragMovesTheScanAndStopsAtItsEdges()
    {
        QTemporaryDir dir;
        writeJpeg(dir.filePath("skan.jpg"), tiledScan(2000, 2000));
        Viewer viewer;
        MainWindow &form = viewer.form;
        viewer.chooseFolder(dir.path());
        clickEntry(*form.viewer().tree(), "skan.jpg");
        viewer.clickButton(form.viewer().zoomOutButton(), 7); // zoom 2.75
        ScanView *view = form.viewer().view();
        // The largest pan across: beyond it the view's 2.75 * width image pixels would reach past
        // the scan's last column.
        const double rightEdge = 2000 - view->width() * 2.75;

        QTest::mousePress(view, Qt::RightButton, {}, QPoint(300, 200));
        // Taken after the press, so that only the pointer moves are counted.
        const int paints = viewer.paints;
        QTest::mouseMove(view, QPoint(280, 190));
        // 20 view pixels left and 10 up, times 2.75, give 55 and 27.5. The right button drags just
        // like the left.
        QCOMPARE(viewer.pan(), QPointF(55, 27.5));
        QTest::mouseMove(view, QPoint(2, 190));
        QCOMPARE(viewer.pan(), QPointF(rightEdge, 27.5));
        // The clamped pan was kept, so the way back starts at once.
        QTest::mouseMove(view, QPoint(12, 186));
        // Ten pixels back take 27.5 off the clamped pan, and four up add 11 to 27.5. Had the
        // excess beyond the edge been remembered, the scan would not have moved sideways yet.
        QCOMPARE(viewer.pan(), QPointF(rightEdge - 27.5, 38.5));
        // The move stopped by the edge counts as well, and the repaint has happened by the time
        // each move returns.
        QCOMPARE(viewer.paints, paints + 3); // one repaint per pointer move
        QTest::mouseRelease(view, Qt::RightButton, {}, QPoint(12, 186));
        QTest::mouseMove(view, QPoint(100, 100));
        QCOMPARE(viewer.pan(), QPointF(rightEdge - 27.5, 38.5));

        // Leaving the view ends a drag, also while the button is held.
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(300, 200));
        QTest::mouseMove(view, QPoint(-4, 200));
        // The move that leaves the view is still applied, up to the right edge, and only then does
        // the drag end.
        QCOMPARE(viewer.pan(), QPointF(rightEdge, 38.5));
        QTest::mouseMove(view, QPoint(300, 100));
        // A drag still alive would have taken the pan far to the left here, and changed its
        // vertical part too.
        QCOMPARE(viewer.pan(), QPointF(rightEdge, 38.5));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(300, 100));
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(300, 200));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(view, &leave);
        QTest::mouseMove(view, QPoint(200, 100));
        // The vertical part is what tells: moving left only pushes against the right edge already
        // reached, while 100 pixels up would have raised 38.5.
        QCOMPARE(viewer.pan(), QPointF(rightEdge, 38.5));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(200, 100));

        // A press elsewhere followed by a move over the view does not drag.
        QWidget *tree = form.viewer().tree()->viewport();
        QTest::mousePress(tree, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(view, QPoint(10, 10));
        QTest::mouseRelease(tree, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(viewer.pan(), QPointF(rightEdge, 38.5));
        QVERIFY(!form.viewer().isDragging());
    }

    void enlargingTheWindowMovesThePanLeft()
    {
        QTemporaryDir dir;
        writeJpeg(dir.filePath("skan.jpg"), tiledScan(1000, 700));
        Viewer viewer;
        MainWindow &form = viewer.form;
        viewer.chooseFolder(dir.path());
        clickEntry(*form.viewer().tree(), "skan.jpg");
        form.viewer().setPan(5000, form.viewer().panY());
        form.viewer().DrawView();
        // At zoom 1.0 the largest pan is the scan's width less the view's, so 5000 is brought down
        // to that.
        QCOMPARE(form.viewer().panX(), 1000.0 - form.viewer().view()->width());

        const int before = form.viewer().view()->width();
        form.resize(form.width() + 200, form.height());
        // All of the extra 200 goes to the view and none to the panel. The wait is for the layout
        // to settle.
        QTRY_COMPARE(form.viewer().view()->width(), before + 200);
        // No DrawView is called here: the resize itself must clamp the pan again, 200 lower than
        // before, to keep the scan's right edge at the view's.
        QTRY_COMPARE(form.viewer().panX(), 1000.0 - form.viewer().view()->width());
    }

    void pressOnViewOrButtonsEndsEditing()
    {
        QTemporaryDir dir;
        Viewer viewer;
        MainWindow &form = viewer.form;
        viewer.chooseFolder(dir.path());
        form.grid().show();
        form.activateWindow();
        // Keyboard focus is given only in an active window, so the focus checks below depend on
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QSignalSpy done(&form.grid(), &IndexGrid::editingDone);

        form.grid().setFocus();
        QTRY_VERIFY(form.grid().hasFocus());
        QTest::mouseClick(form.viewer().view(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(form.viewer().zoomInButton(), Qt::LeftButton);
        QTest::mouseClick(form.viewer().zoomOutButton(), Qt::LeftButton);
        // One signal for each of the three clicks, although none of them takes the focus from the
        // grid.
        QCOMPARE(done.count(), 3);
        QVERIFY(form.grid().hasFocus()); // the focus stays where the indexer types

        form.viewer().tree()->setFocus(); // the grid reports its loss of focus itself
        QTRY_VERIFY(form.viewer().tree()->hasFocus());
        // Drops what the grid sent when it lost the focus, so the next count covers the clicks
        // alone.
        done.clear();
        QTest::mouseClick(form.viewer().view(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(form.viewer().zoomInButton(), Qt::LeftButton);
        // With the focus elsewhere there is no editing to end, and a click must not announce it a
        // second time.
        QCOMPARE(done.count(), 0);
    }
};

// Widgets need a full application object, which this macro creates before running the slots.
QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"

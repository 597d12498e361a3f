/*
 * Checks the viewer's pan and zoom arithmetic on plain numbers, without a window. Zoom is the
 * number of image pixels per view pixel, so a larger zoom shows more of the scan, and pan is the
 * image position at the view's top left corner. The functions build on one another: fitZoom is
 * judged by the rectangle sourceRect makes of its result, and visiblePart takes such a rectangle
 * and splits it into what to read and where to draw it. Most slots run once per row of the _data
 * slot with the same name.
 */
#include "viewer/Viewport.h"

#include <QTest>

#include <cmath>
#include <limits>

// The slots share no state, so rows can be added or reordered freely.
class TestViewport : public QObject {
    Q_OBJECT
private slots:
    void zoomSteps_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<double>("zoom");
        QTest::newRow("four + from the start stop at 0.25") << 1.0 << "++++" << 0.25;
        QTest::newRow("+ at 0.25 stays") << 0.25 << "+" << 0.25;
        QTest::newRow("- at 2.75 stays") << 2.75 << "-" << 2.75;
        QTest::newRow("seven - from the start stop at 2.75") << 1.0 << "-------" << 2.75;
        QTest::newRow("three - give 1.75") << 1.0 << "---" << 1.75;
        // Surplus clicks at a limit are not saved up: the zoom rests at 0.25 and five steps up
        // give 0.25 + 5 * 0.25 = 1.5.
        QTest::newRow("ten + then five - give 1.5") << 1.0 << "++++++++++-----" << 1.5;
        QTest::newRow("from the top back down") << 2.75 << "++++++++++" << 0.25;
        // A fitted zoom may lie outside the steps' range. Moving further out leaves it alone,
        // while moving back lands on the nearest limit.
        QTest::newRow("fitted beyond 2.75: - stays") << 4.2 << "-" << 4.2;
        QTest::newRow("fitted beyond 2.75: + to 2.75") << 4.2 << "+" << 2.75;
        QTest::newRow("fitted below 0.25: + stays") << 0.1 << "+" << 0.1;
        QTest::newRow("fitted below 0.25: - to 0.25") << 0.1 << "-" << 0.25;
        // Off the steps, a click goes to the neighbouring multiple of 0.25 and does not add or
        // take 0.25: 1.6 becomes 1.5 or 1.75, never 1.35 or 1.85.
        QTest::newRow("fitted between steps: + to the step below") << 1.6 << "+" << 1.5;
        QTest::newRow("fitted between steps: - to the step above") << 1.6 << "-" << 1.75;
        // No tolerance is applied: "+" goes down to 1.0 and "-" from there to 1.25. Had the start
        // been taken for 1.0 itself, the pair would have ended at 1.0.
        QTest::newRow("fitted just above a step") << 1.0000001 << "+-" << 1.25;
    }
    void zoomSteps()
    {
        QFETCH(double, start);
        QFETCH(QString, clicks);
        QFETCH(double, zoom);
        double z = start;
        for (QChar c : clicks)
            z = c == u'+' ? Viewport::zoomIn(z) : Viewport::zoomOut(z);
        QCOMPARE(z, zoom);
    }

    void fitZoom_data()
    {
        QTest::addColumn<int>("fit");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("view");
        QTest::addColumn<double>("near"); // the zoom, give or take the last bits
        const int page = int(Viewport::Fit::Page);
        const int width = int(Viewport::Fit::Width);
        // A page takes the larger of the two ratios, so that both sides fit: 8000 / 400 = 20
        // against 2000 / 536, about 3.7.
        QTest::newRow("tall page by its height")
            << page << QSize(2000, 8000) << QSize(536, 400) << 20.0;
        QTest::newRow("wide page by its width")
            << page << QSize(6000, 1000) << QSize(600, 400) << 10.0;
        QTest::newRow("small scan brought closer")
            << page << QSize(120, 80) << QSize(600, 400) << 0.2;
        QTest::newRow("width of a tall page")
            << width << QSize(2000, 8000) << QSize(500, 400) << 4.0;
        // Only the width counts here, 100 / 400 = 0.25, however far the height runs past the view.
        QTest::newRow("width of a narrow scan")
            << width << QSize(100, 3000) << QSize(400, 300) << 0.25;
        // 100 / 334 * 334 rounds to just under 100.
        QTest::newRow("division rounding down")
            << width << QSize(100, 50) << QSize(334, 200) << 100.0 / 334;
        QTest::newRow("same for a page")
            << page << QSize(50, 100) << QSize(200, 334) << 100.0 / 334;
    }
    void fitZoom()
    {
        QFETCH(int, fit);
        QFETCH(QSize, image);
        QFETCH(QSize, view);
        QFETCH(double, near);
        const std::optional<double> zoom = Viewport::fitZoom(Viewport::Fit(fit), image, view);
        // Must precede the dereference: fitZoom returns no value when there is nothing to fit.
        QVERIFY(zoom);
        // Loose enough for an adjustment in the last bits, far too tight for a wrong ratio.
        QVERIFY(std::abs(*zoom - near) < 1e-12);
        // The drawn rectangle reaches the last column (and for a page the last row)...
        const QRect source = Viewport::sourceRect(0, 0, *zoom, view);
        QVERIFY(source.width() >= image.width());
        if (Viewport::Fit(fit) == Viewport::Fit::Page)
            QVERIFY(source.height() >= image.height());
        // ...and the next zoom closer no longer does.
        const QRect closer = Viewport::sourceRect(0, 0, std::nextafter(*zoom, 0.0), view);
        QVERIFY(closer.width() < image.width() ||
                (Viewport::Fit(fit) == Viewport::Fit::Page && closer.height() < image.height()));
    }

    void fitZoomNeedsAScanAndAView()
    {
        // An empty image, an empty view and Fit::None each give no zoom at all, so a caller has to
        // check before using the result.
        QCOMPARE(Viewport::fitZoom(Viewport::Fit::Page, QSize(0, 0), QSize(500, 400)),
                 std::nullopt);
        QCOMPARE(Viewport::fitZoom(Viewport::Fit::Width, QSize(100, 100), QSize(0, 0)),
                 std::nullopt);
        QCOMPARE(Viewport::fitZoom(Viewport::Fit::None, QSize(100, 100), QSize(500, 400)),
                 std::nullopt);
    }

    void zoomAboutKeepsThePointUnderThePointer_data()
    {
        QTest::addColumn<QPointF>("pan");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("closer") << QPointF(100, 200) << QPointF(300, 150) << 1.0 << 0.75;
        QTest::newRow("further") << QPointF(0, 0) << QPointF(10, 20) << 1.25 << 1.5;
        // Starts from a negative pan and a zoom that is not one of the steps, as a fit can leave
        // them.
        QTest::newRow("from a fit") << QPointF(-40, 0) << QPointF(250, 399) << 7.3 << 2.75;
    }
    void zoomAboutKeepsThePointUnderThePointer()
    {
        QFETCH(QPointF, pan);
        QFETCH(QPointF, at);
        QFETCH(double, from);
        QFETCH(double, to);
        const QPointF moved = Viewport::panZoomedAbout(pan, at, from, to);
        // The image point under the pointer is pan + at * zoom. In the first row it is 100 + 300 *
        // 1.0 = 400, so at 0.75 the pan must become 400 - 225 = 175. The result is not clamped:
        // the second row yields -2.5 across.
        const QPointF before = pan + at * from;
        const QPointF after = moved + at * to;
        QVERIFY(std::abs(before.x() - after.x()) < 1e-9);
        QVERIFY(std::abs(before.y() - after.y()) < 1e-9);
    }

    // The second argument counts quarter turns; odd counts swap width and height.
    void turnedSize()
    {
        QCOMPARE(Viewport::turnedSize(QSize(30, 20), 0), QSize(30, 20));
        QCOMPARE(Viewport::turnedSize(QSize(30, 20), 1), QSize(20, 30));
        QCOMPARE(Viewport::turnedSize(QSize(30, 20), 2), QSize(30, 20));
        QCOMPARE(Viewport::turnedSize(QSize(30, 20), 3), QSize(20, 30));
    }

    void clampPan_data()
    {
        QTest::addColumn<double>("panX");
        QTest::addColumn<double>("panY");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("view");
        QTest::addColumn<double>("clampedX");
        QTest::addColumn<double>("clampedY");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const QSize scan(4000, 3000);
        const QSize view(536, 247);
        QTest::newRow("inside stays") << 100.5 << 200.25 << 1.0 << scan << view << 100.5 << 200.25;
        QTest::newRow("negative goes to 0") << -30.0 << -0.5 << 1.0 << scan << view << 0.0 << 0.0;
        // NaN compares false with everything, so plain range checks would let it through into the
        // pan.
        QTest::newRow("not a number goes to 0") << nan << nan << 1.0 << scan << view << 0.0 << 0.0;
        // The limit is the image size less the view size times the zoom: 4000 - 536 = 3464 and
        // 3000 - 247 = 2753.
        QTest::newRow("past the right and bottom edges")
            << 3900.0 << 2900.0 << 1.0 << scan << view << 3464.0 << 2753.0;
        // The limit keeps its fraction: 3000 - 247 * 2.75 = 2320.75.
        QTest::newRow("edges at zoom 2.75")
            << 5000.0 << 5000.0 << 2.75 << scan << view << 2526.0 << 2320.75;
        QTest::newRow("exactly at the edge stays")
            << 3464.0 << 2753.0 << 1.0 << scan << view << 3464.0 << 2753.0;
        // The upper limit wins over zero: 436 - 536 = -100 and 200 - 247 = -47. The negative pan
        // is what sets a small scan against the right and bottom edges.
        QTest::newRow("smaller than the footprint goes negative")
            << 10.0 << 10.0 << 1.0 << QSize(436, 200) << view << -100.0 << -47.0;
        QTest::newRow("smaller at zoom 0.25")
            << 0.0 << 0.0 << 0.25 << QSize(100, 50) << view << -34.0 << -11.75;
        // An image of size 0 follows the same formula, -536 * 1.5 = -804, and needs no special
        // case from the caller.
        QTest::newRow("no scan: the footprint below zero")
            << 12.0 << -3.0 << 1.5 << QSize(0, 0) << view << -804.0 << -370.5;
    }
    void clampPan()
    {
        QFETCH(double, panX);
        QFETCH(double, panY);
        QFETCH(double, zoom);
        QFETCH(QSize, image);
        QFETCH(QSize, view);
        QFETCH(double, clampedX);
        QFETCH(double, clampedY);
        // The pans are passed by reference and overwritten with the clamped values.
        Viewport::clampPan(panX, panY, zoom, quint32(image.width()), quint32(image.height()), view);
        QCOMPARE(panX, clampedX);
        QCOMPARE(panY, clampedY);
    }

    void centreFitted_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<double>("centredX");
        QTest::addColumn<double>("centredY");
        const QSize view(536, 247);
        // A tall page fitted: its width has room to spare, its height fills the view.
        QTest::newRow("tall page") << 4.0 << QSize(1000, 988) << -572.0 << -7.0;
        QTest::newRow("wide page") << 2.0 << QSize(1072, 300) << -7.0 << -97.0;
        // 536 * 1.001 leaves only 0.536 to spare, such as a fit's last bits may produce, and that
        // must not shift the scan.
        QTest::newRow("less than a pixel spare keeps the pan")
            << 1.001 << QSize(536, 247) << -7.0 << -7.0;
        QTest::newRow("larger image keeps the pan") << 1.0 << QSize(4000, 3000) << -7.0 << -7.0;
    }
    void centreFitted()
    {
        QFETCH(double, zoom);
        QFETCH(QSize, image);
        QFETCH(double, centredX);
        QFETCH(double, centredY);
        // A starting pan that no row's centring yields, so an axis left untouched can be told from
        // one that was centred.
        double panX = -7.0;
        double panY = -7.0;
        Viewport::centreFitted(panX, panY, zoom, image, QSize(536, 247));
        QCOMPARE(panX, centredX);
        QCOMPARE(panY, centredY);
    }

    void sourceRect_data()
    {
        QTest::addColumn<double>("panX");
        QTest::addColumn<double>("panY");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QRect>("source");
        QTest::newRow("zoom 1.0 from the corner") << 0.0 << 0.0 << 1.0 << QRect(0, 0, 536, 247);
        // 247 * 1.75 = 432.25 becomes 432; the width, 938, is exact.
        QTest::newRow("zoom 1.75 truncates the height")
            << 0.0 << 0.0 << 1.75 << QRect(0, 0, 938, 432);
        QTest::newRow("fractional pans truncate")
            << 10.9 << 20.99 << 0.25 << QRect(10, 20, 134, 61);
        // -100.75 becomes -100, where rounding down would give -101 and shift the scan by a pixel.
        QTest::newRow("negative pans truncate toward zero")
            << -100.75 << -47.5 << 1.0 << QRect(-100, -47, 536, 247);
        QTest::newRow("zoom 2.75") << 3.0 << 4.0 << 2.75 << QRect(3, 4, 1474, 679);
    }
    void sourceRect()
    {
        QFETCH(double, panX);
        QFETCH(double, panY);
        QFETCH(double, zoom);
        QFETCH(QRect, source);
        QCOMPARE(Viewport::sourceRect(panX, panY, zoom, QSize(536, 247)), source);
    }

    void visiblePart_data()
    {
        QTest::addColumn<QRect>("source");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("view");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QRect>("drawnSource");
        QTest::addColumn<QRectF>("target");
        QTest::newRow("inside fills the view")
            << QRect(5, 7, 938, 432) << QSize(4000, 3000) << QSize(536, 247) << true
            << QRect(5, 7, 938, 432) << QRectF(0, 0, 536, 247);
        QTest::newRow("narrow image sits against the right edge")
            << QRect(-100, 0, 536, 247) << QSize(436, 3000) << QSize(536, 247) << true
            << QRect(0, 0, 436, 247) << QRectF(100, 0, 436, 247);
        // The source is shown at two view pixels per image pixel. Skipping 18 columns and 23 rows
        // of background puts the target at 36,46, and its 500 x 200 ends exactly at the view's 536
        // x 246.
        QTest::newRow("small image at zoom 0.5 against right and bottom")
            << QRect(-18, -23, 268, 123) << QSize(250, 100) << QSize(536, 246) << true
            << QRect(0, 0, 250, 100) << QRectF(36, 46, 500, 200);
        QTest::newRow("no image") << QRect(-536, -247, 536, 247) << QSize(0, 0) << QSize(536, 247)
                                  << false << QRect() << QRectF();
        // The source is empty as well, so there is no scale to derive, and no part may be
        // reported.
        QTest::newRow("view of no size")
            << QRect(0, 0, 0, 0) << QSize(100, 100) << QSize(0, 0) << false << QRect() << QRectF();
    }
    void visiblePart()
    {
        QFETCH(QRect, source);
        QFETCH(QSize, image);
        QFETCH(QSize, view);
        QFETCH(bool, visible);
        QFETCH(QRect, drawnSource);
        QFETCH(QRectF, target);
        const std::optional<Viewport::VisiblePart> part =
            Viewport::visiblePart(source, image, view);
        QCOMPARE(part.has_value(), visible);
        // Rows expecting nothing stop here; a missing part where one was expected has already
        // failed above.
        if (part) {
            QCOMPARE(part->source, drawnSource);
            QCOMPARE(part->target, target);
        }
    }
};

// Runs without a GUI application, which is enough as only sizes, points and rectangles are
// handled.
QTEST_GUILESS_MAIN(TestViewport)
#include "tst_viewport.moc"

// The viewer's reading aids through real events on the real window: fitting the page, the
// wheel, averaged drawing, the image fixes, turning and the ruler.
#include "ScanFixtures.h"
#include "entry/IndexWindow.h"
#include "grid/CellEditor.h"
#include "grid/IndexGrid.h"
#include "viewer/AveragedCopies.h"
#include "viewer/ImageFixStrip.h"
#include "viewer/ScanTree.h"
#include "viewer/ScanView.h"
#include "viewer/ScanViewer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

using namespace ScanFixtures;

namespace {

const QColor kRed(220, 30, 30);
const QColor kBlue(30, 30, 220);
const QColor kPaper(250, 250, 250);

// Paper with a red block in the top-left corner and a blue one in the bottom-right, each an
// eighth of the scan across and down: whether both are drawn shows the whole page is.
QImage markedScan(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kPaper);
    QPainter painter(&image);
    const QSize block(size.width() / 8, size.height() / 8);
    painter.fillRect(QRect(QPoint(0, 0), block), kRed);
    painter.fillRect(
        QRect(QPoint(size.width() - block.width(), size.height() - block.height()), block), kBlue);
    return image;
}

bool near(QColor got, QColor expected, int tolerance = 16)
{
    return std::abs(got.red() - expected.red()) <= tolerance &&
           std::abs(got.green() - expected.green()) <= tolerance &&
           std::abs(got.blue() - expected.blue()) <= tolerance;
}

struct Reader {
    IndexWindow window;
    ScanViewer &viewer = window.form.viewer();
    ScanView *view = viewer.view();
    QString folder = window.dir.filePath(QStringLiteral("skany"));

    Reader() { QDir().mkpath(folder); }

    void write(const QString &name, const QImage &image) { writeJpeg(folder + u'/' + name, image); }
    void open(const QString &first)
    {
        window.openScans(folder);
        window.clickScan(first);
    }
    void key(QWidget *from, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::AltModifier)
    {
        QTest::keyClick(from, key, modifiers);
    }
    void gridKey(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::AltModifier)
    {
        key(&window.grid(), k, modifiers);
    }
    QPointF pan() const { return QPointF(viewer.panX(), viewer.panY()); }
    QColor shown(QPoint at) const { return view->grab().toImage().pixelColor(at); }
    void wheel(QPoint at, QPoint angleDelta, Qt::KeyboardModifiers modifiers = {})
    {
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    }
    QToolButton *button(const char *name) const
    {
        return window.form.findChild<QToolButton *>(QLatin1String(name));
    }
};

// Names a colour in a failure message.
QByteArray named(QColor colour)
{
    return QStringLiteral("(%1, %2, %3)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .toUtf8();
}

// Where a fitted page of `page` pixels is drawn: in the middle of the view.
QRect fittedPage(QSize view, QSize page, double zoom)
{
    const QSize shown(int(page.width() / zoom), int(page.height() / zoom));
    return QRect(QPoint((view.width() - shown.width()) / 2, (view.height() - shown.height()) / 2),
                 shown);
}

} // namespace

class TestReadingAids : public QObject {
    Q_OBJECT
private slots:
    void fitPageDrawsBothCorners_data()
    {
        QTest::addColumn<QSize>("scan");
        QTest::addColumn<QSize>("window");
        QTest::newRow("tall page") << QSize(600, 3000) << QSize();
        QTest::newRow("wide page") << QSize(3000, 500) << QSize();
        QTest::newRow("small scan") << QSize(120, 80) << QSize();
        QTest::newRow("tall page, wide window") << QSize(600, 3000) << QSize(1000, 520);
        QTest::newRow("wide page, tall window") << QSize(3000, 500) << QSize(420, 800);
    }
    void fitPageDrawsBothCorners()
    {
        QFETCH(QSize, scan);
        QFETCH(QSize, window);
        Reader reader;
        if (window.isValid()) {
            reader.window.form.resize(window);
            QTRY_COMPARE(reader.window.form.size(), window);
            QCoreApplication::processEvents(); // the splitters lay out the view
        }
        reader.write(QStringLiteral("strona.jpg"), markedScan(scan));
        reader.open(QStringLiteral("strona.jpg"));
        reader.gridKey(Qt::Key_0);
        QCOMPARE(reader.viewer.fit(), Viewport::Fit::Page);

        const double zoom = reader.viewer.zoomFactor();
        const QSize view = reader.view->size();
        QVERIFY(view.width() * zoom >= scan.width() && view.height() * zoom >= scan.height());
        // One side fills the view, and the page sits in the middle of the other.
        QVERIFY(std::trunc(view.width() * zoom) == scan.width() ||
                std::trunc(view.height() * zoom) == scan.height());
        const QRect page = fittedPage(view, scan, zoom);
        const QColor first = reader.shown(page.topLeft() + QPoint(1, 1));
        const QColor last = reader.shown(page.bottomRight() - QPoint(1, 1));
        QVERIFY2(near(first, kRed), named(first));
        QVERIFY2(near(last, kBlue), named(last));
    }

    void fitWidthShowsTheTopAcross()
    {
        Reader reader;
        reader.write(QStringLiteral("strona.jpg"), markedScan(QSize(600, 3000)));
        reader.open(QStringLiteral("strona.jpg"));
        reader.viewer.setPan(100, 900);
        reader.gridKey(Qt::Key_9);
        QCOMPARE(reader.viewer.fit(), Viewport::Fit::Width);
        QCOMPARE(reader.pan(), QPointF(0, 0));
        const QSize view = reader.view->size();
        QCOMPARE(std::trunc(view.width() * reader.viewer.zoomFactor()), 600.0);
        QVERIFY(near(reader.shown(QPoint(1, 1)), kRed));
        QVERIFY(near(reader.shown(QPoint(view.width() - 2, 1)), kPaper));
        // The bottom of the page is further down.
        QVERIFY(near(reader.shown(QPoint(view.width() - 2, view.height() - 2)), kPaper));
    }

    // From the grid (its editor included), the tree and the view, and as buttons.
    void fitKeysWorkFromAnywhereInTheWindow()
    {
        Reader reader;
        reader.write(QStringLiteral("strona.jpg"), markedScan(QSize(600, 3000)));
        reader.open(QStringLiteral("strona.jpg"));
        reader.window.grid().editCurrentCell();
        QWidget *editor = reader.window.grid().cellEditor();
        QTRY_VERIFY(editor && editor->hasFocus());
        reader.key(editor, Qt::Key_9);
        QCOMPARE(reader.viewer.fit(), Viewport::Fit::Width);
        reader.key(reader.viewer.tree(), Qt::Key_0);
        QCOMPARE(reader.viewer.fit(), Viewport::Fit::Page);
        reader.key(reader.view, Qt::Key_1);
        QCOMPARE(reader.viewer.fit(), Viewport::Fit::None);
        QCOMPARE(reader.viewer.zoomFactor(), 1.0);

        QTest::mouseClick(reader.button("fitWidthButton"), Qt::LeftButton);
        QCOMPARE(reader.viewer.fit(), Viewport::Fit::Width);
        QTest::mouseClick(reader.button("fitPageButton"), Qt::LeftButton);
        QCOMPARE(reader.viewer.fit(), Viewport::Fit::Page);
        QTest::mouseClick(reader.button("actualSizeButton"), Qt::LeftButton);
        QCOMPARE(reader.viewer.zoomFactor(), 1.0);
        // The buttons sit left of "+" and "-", which keep their places.
        QCOMPARE(reader.button("actualSizeButton")->geometry().right() + 9,
                 reader.viewer.zoomInButton()->x());
        QCOMPARE(reader.viewer.zoomInButton()->geometry(), QRect(87, 7, 32, 32));
    }

    void fitHoldsForEachScanUntilAZoomStep()
    {
        Reader reader;
        reader.write(QStringLiteral("a.jpg"), markedScan(QSize(600, 3000)));
        reader.write(QStringLiteral("b.jpg"), markedScan(QSize(3000, 500)));
        reader.open(QStringLiteral("a.jpg"));
        reader.gridKey(Qt::Key_0);
        const QSize view = reader.view->size();
        QCOMPARE(reader.viewer.zoomFactor(),
                 *Viewport::fitZoom(Viewport::Fit::Page, QSize(600, 3000), view));
        reader.gridKey(Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(reader.window.selectedScan(), QStringLiteral("b.jpg"));
        // A scan not held yet is decoded in the background: the fit comes with it.
        QTRY_COMPARE(reader.viewer.zoomFactor(),
                     *Viewport::fitZoom(Viewport::Fit::Page, QSize(3000, 500), view));
        QCOMPARE(reader.pan().x(), 0.0);

        // Fitted beyond 2.75: "-" goes no further and the fit stays; "+" steps to 2.75.
        const double fitted = reader.viewer.zoomFactor();
        QVERIFY(fitted > 2.75);
        reader.gridKey(Qt::Key_Minus);
        QCOMPARE(reader.viewer.zoomFactor(), fitted);
        QCOMPARE(reader.viewer.fit(), Viewport::Fit::Page);
        QTest::mouseClick(reader.viewer.zoomInButton(), Qt::LeftButton);
        QCOMPARE(reader.viewer.zoomFactor(), 2.75);
        QCOMPARE(reader.viewer.fit(), Viewport::Fit::None);
        reader.gridKey(Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(reader.viewer.zoomFactor(), 2.75);
    }

    void wheelPansAndZoomsAboutThePointer()
    {
        Reader reader;
        reader.write(QStringLiteral("skan.jpg"), tiledScan(2000, 2000));
        reader.open(QStringLiteral("skan.jpg"));
        const QSize view = reader.view->size();
        reader.wheel(QPoint(100, 100), QPoint(0, -120));
        QCOMPARE(reader.pan(), QPointF(0, view.height() / 8.0));
        reader.wheel(QPoint(100, 100), QPoint(0, -240));
        QCOMPARE(reader.pan(), QPointF(0, 3 * view.height() / 8.0));
        reader.wheel(QPoint(100, 100), QPoint(0, -120), Qt::ShiftModifier);
        QCOMPARE(reader.pan(), QPointF(view.width() / 8.0, 3 * view.height() / 8.0));
        // Clamped as the drag is.
        reader.wheel(QPoint(100, 100), QPoint(0, 120 * 20));
        QCOMPARE(reader.pan().y(), 0.0);
        reader.wheel(QPoint(100, 100), QPoint(0, -120 * 200));
        QCOMPARE(reader.pan().y(), 2000.0 - view.height());
        reader.wheel(QPoint(100, 100), QPoint(0, 120 * 20), Qt::ShiftModifier);
        QCOMPARE(reader.pan().x(), 0.0);

        // Ctrl+wheel keeps the image point under the pointer where it is.
        reader.viewer.setPan(500, 600);
        const QPoint at(200, 150);
        const QPointF under = reader.pan() + QPointF(at) * reader.viewer.zoomFactor();
        reader.wheel(at, QPoint(0, 120), Qt::ControlModifier);
        QCOMPARE(reader.viewer.zoomFactor(), 0.75);
        QCOMPARE(reader.pan() + QPointF(at) * 0.75, under);
        // Half notches add up to one step.
        reader.wheel(at, QPoint(0, -60), Qt::ControlModifier);
        QCOMPARE(reader.viewer.zoomFactor(), 0.75);
        reader.wheel(at, QPoint(0, -60), Qt::ControlModifier);
        QCOMPARE(reader.viewer.zoomFactor(), 1.0);
        QCOMPARE(reader.pan() + QPointF(at), under);
    }

    // One-pixel stripes at 2.75 come out mid-grey; at 1.0 they stay sharp.
    void farZoomIsAveraged()
    {
        // Wider and taller than the view's footprint at 2.75.
        QImage stripes(3000, 1500, QImage::Format_RGB32);
        for (int x = 0; x < stripes.width(); ++x)
            for (int y = 0; y < stripes.height(); ++y)
                stripes.setPixel(x, y, x % 2 ? 0xffffffffu : 0xff000000u);
        Reader reader;
        reader.write(QStringLiteral("kreski.jpg"), stripes);
        reader.open(QStringLiteral("kreski.jpg"));
        QImage frame = reader.view->grab().toImage();
        QVERIFY(std::abs(frame.pixelColor(10, 10).value() - frame.pixelColor(11, 10).value()) >
                150);

        for (int i = 0; i < 7; ++i)
            QTest::mouseClick(reader.viewer.zoomOutButton(), Qt::LeftButton);
        QCOMPARE(reader.viewer.zoomFactor(), 2.75);
        QTRY_VERIFY(reader.viewer.scan().averagedCopies() != nullptr);
        frame = reader.view->grab().toImage();
        for (int y = 0; y < frame.height(); y += 3)
            for (int x = 0; x < frame.width(); x += 3)
                QVERIFY2(std::abs(frame.pixelColor(x, y).value() - 128) < 24,
                         named(frame.pixelColor(x, y)));
    }

    void imageFixesHoldForTheFolder()
    {
        Reader reader;
        QImage flat(300, 200, QImage::Format_RGB32);
        flat.fill(QColor(60, 120, 180));
        reader.write(QStringLiteral("a.jpg"), flat);
        reader.write(QStringLiteral("b.jpg"), flat);
        reader.open(QStringLiteral("a.jpg"));
        const QPoint inside(reader.view->width() - 20, reader.view->height() - 20);
        QVERIFY(near(reader.shown(inside), QColor(60, 120, 180), 4));

        reader.gridKey(Qt::Key_I);
        QVERIFY(reader.viewer.adjustments().negative);
        QVERIFY(near(reader.shown(inside), QColor(195, 135, 75), 4));
        QVERIFY(reader.button("negativeButton")->isChecked());
        QVERIFY(reader.viewer.viewerActions()[int(ViewerCommand::Negative)]->isChecked());

        // Kept for the next scan of the folder.
        reader.gridKey(Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(reader.window.selectedScan(), QStringLiteral("b.jpg"));
        QVERIFY(near(reader.shown(inside), QColor(195, 135, 75), 4));

        // The slider's end makes everything white, negative or not.
        QTest::mouseClick(reader.button("negativeButton"), Qt::LeftButton);
        auto *brightness = reader.window.form.findChild<QSlider *>(QStringLiteral("brightness"));
        brightness->setValue(100);
        QCOMPARE(reader.viewer.adjustments().brightness, 100);
        QCOMPARE(reader.shown(inside), QColor(255, 255, 255));
        reader.gridKey(Qt::Key_J, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(brightness->value(), 90);

        reader.gridKey(Qt::Key_W);
        QVERIFY(reader.viewer.adjustments().greyscale);
        QTest::mouseClick(reader.button("resetImageButton"), Qt::LeftButton);
        QVERIFY(reader.viewer.adjustments().isNeutral());
        QCOMPARE(brightness->value(), 0);
        QVERIFY(near(reader.shown(inside), QColor(60, 120, 180), 4));

        // Another folder starts from the scans as they are.
        reader.gridKey(Qt::Key_K);
        QCOMPARE(reader.viewer.adjustments().contrast, 10);
        QTemporaryDir other;
        reader.window.openScans(other.path());
        QVERIFY(reader.viewer.adjustments().isNeutral());
    }

    void turningKeepsPanZoomAndFitInTheTurnedView()
    {
        Reader reader;
        reader.write(QStringLiteral("a.jpg"), markedScan(QSize(1000, 400)));
        reader.write(QStringLiteral("b.jpg"), markedScan(QSize(1000, 400)));
        reader.open(QStringLiteral("a.jpg"));
        reader.gridKey(Qt::Key_BracketRight);
        QCOMPARE(reader.viewer.quarterTurns(), 1);

        // Clamped to the turned scan, 400 across and 1000 down.
        const QSize view = reader.view->size();
        reader.viewer.setPan(5000, 5000);
        reader.viewer.DrawView();
        QCOMPARE(reader.pan(), QPointF(400.0 - view.width(), 1000.0 - view.height()));
        // The drag moves the turned scan.
        reader.viewer.setPan(0, 100);
        QTest::mousePress(reader.view, Qt::LeftButton, {}, QPoint(200, 200));
        QTest::mouseMove(reader.view, QPoint(200, 150));
        QTest::mouseRelease(reader.view, Qt::LeftButton, {}, QPoint(200, 150));
        QCOMPARE(reader.pan().y(), 150.0);

        // Fitted, the turned page shows its red corner top right and its blue one bottom left.
        reader.gridKey(Qt::Key_0);
        const double zoom = reader.viewer.zoomFactor();
        QCOMPARE(zoom, *Viewport::fitZoom(Viewport::Fit::Page, QSize(400, 1000), view));
        const QRect page = fittedPage(view, QSize(400, 1000), zoom);
        QVERIFY(near(reader.shown(QPoint(page.right() - 1, page.top() + 1)), kRed));
        QVERIFY(near(reader.shown(QPoint(page.left() + 1, page.bottom() - 1)), kBlue));
        QVERIFY(near(reader.shown(page.topLeft() + QPoint(1, 1)), kPaper));

        // Kept per scan.
        reader.gridKey(Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(reader.viewer.quarterTurns(), 0);
        reader.gridKey(Qt::Key_BracketLeft);
        QCOMPARE(reader.viewer.quarterTurns(), 3);
        reader.gridKey(Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(reader.viewer.quarterTurns(), 1);
    }

    // A phone photograph taken on its side comes from the prefetch upright, is drawn so at
    // far zooms too, and the indexer's own turn comes on top of it.
    void photographOnItsSideStandsUpright()
    {
        Reader reader;
        reader.write(QStringLiteral("a.jpg"), markedScan(QSize(300, 200)));
        // Stored 1000 across and 400 down; the camera says a quarter turn clockwise.
        writeBytes(reader.folder + QStringLiteral("/b.jpg"),
                   withExif(jpegBytes(markedScan(QSize(1000, 400))), 6));
        reader.open(QStringLiteral("a.jpg"));
        const QString sideways = reader.folder + QStringLiteral("/b.jpg");
        QTRY_VERIFY(reader.viewer.scans().holds(sideways));
        reader.gridKey(Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(reader.viewer.scan().width(), 400u);
        QCOMPARE(reader.viewer.scan().height(), 1000u);

        // Fitted, upright: the red corner top right, the blue one bottom left.
        reader.gridKey(Qt::Key_0);
        const QSize view = reader.view->size();
        double zoom = reader.viewer.zoomFactor();
        QRect page = fittedPage(view, QSize(400, 1000), zoom);
        QVERIFY(near(reader.shown(QPoint(page.right() - 1, page.top() + 1)), kRed));
        QVERIFY(near(reader.shown(QPoint(page.left() + 1, page.bottom() - 1)), kBlue));
        // The averaged copies are of the upright picture.
        QTRY_VERIFY(reader.viewer.scan().averagedCopies() != nullptr);
        QCOMPARE(reader.viewer.scan().averagedCopies()->copy(1).width, 200);
        QCOMPARE(reader.viewer.scan().averagedCopies()->copy(1).height, 500);

        // Alt+] turns it a quarter more: lying again, the red corner bottom right.
        reader.gridKey(Qt::Key_BracketRight);
        QCOMPARE(reader.viewer.quarterTurns(), 1);
        zoom = reader.viewer.zoomFactor();
        page = fittedPage(view, QSize(1000, 400), zoom);
        QVERIFY(near(reader.shown(page.bottomRight() - QPoint(1, 1)), kRed));
        QVERIFY(near(reader.shown(page.topLeft() + QPoint(1, 1)), kBlue));
    }

    void rulerMovesLineByLineAndStaysWithItsScan()
    {
        Reader reader;
        reader.write(QStringLiteral("a.jpg"), markedScan(QSize(1000, 3000)));
        reader.write(QStringLiteral("b.jpg"), markedScan(QSize(1000, 3000)));
        reader.open(QStringLiteral("a.jpg"));
        const int viewHeight = reader.view->height();
        const QPoint probe(reader.view->width() / 2, 5);
        const QColor plain = reader.shown(probe);

        const int row = reader.window.grid().currentRow();
        reader.gridKey(Qt::Key_M);
        QVERIFY(reader.viewer.ruler().shown);
        QCOMPARE(reader.viewer.ruler().top, 0.0);
        const double band = viewHeight / 12.0;
        QCOMPARE(reader.viewer.ruler().height, band);
        // Tinted yellow, yet not hidden.
        const QColor tinted = reader.shown(probe);
        QVERIFY2(tinted.blue() < plain.blue() - 30, named(tinted));
        QVERIFY2(tinted.red() >= plain.red() - 10 && tinted.green() >= plain.green() - 30,
                 named(tinted));

        reader.gridKey(Qt::Key_PageDown);
        QCOMPARE(reader.viewer.ruler().top, band);
        QCOMPARE(reader.pan().y(), 0.0);
        // Past the view's bottom the scan follows the ruler.
        for (int i = 0; i < 12; ++i)
            reader.gridKey(Qt::Key_PageDown);
        QCOMPARE(reader.viewer.ruler().top, 13 * band);
        QCOMPARE(reader.pan().y(), 14 * band - viewHeight);
        reader.gridKey(Qt::Key_PageUp);
        QCOMPARE(reader.viewer.ruler().top, 12 * band);
        // The grid kept its current cell.
        QCOMPARE(reader.window.grid().currentRow(), row);

        // Shift+click centres it on the line clicked; Shift+drag sets its height.
        reader.viewer.setPan(0, 1000);
        QTest::mouseClick(reader.view, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 200));
        QCOMPARE(reader.viewer.ruler().top, 1200 - band / 2);
        QTest::mousePress(reader.view, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 160));
        QTest::mouseMove(reader.view, QPoint(50, 100));
        QTest::mouseRelease(reader.view, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 100));
        QCOMPARE(reader.viewer.ruler().top, 1100.0);
        QCOMPARE(reader.viewer.ruler().height, 60.0);
        QCOMPARE(reader.pan().y(), 1000.0); // no drag of the scan

        // Kept per scan.
        reader.gridKey(Qt::Key_Down, Qt::ControlModifier);
        QVERIFY(!reader.viewer.ruler().shown);
        reader.gridKey(Qt::Key_Up, Qt::ControlModifier);
        QVERIFY(reader.viewer.ruler().shown);
        QCOMPARE(reader.viewer.ruler().top, 1100.0);
        reader.gridKey(Qt::Key_M);
        QVERIFY(!reader.viewer.ruler().shown);
    }
};

QTEST_MAIN(TestReadingAids)
#include "tst_readingaids.moc"

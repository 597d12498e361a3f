// A scan not yet held shows a reduced first frame at once, then the full decode in its place,
// the view not moving; the window answers the mouse and keys meanwhile.
#include "ScanFixtures.h"
#include "ScanTreeClicks.h"
#include "support/ScriptedPrompter.h"
#include "viewer/ScanCache.h"
#include "viewer/ScanTree.h"
#include "viewer/ScanView.h"
#include "viewer/ScanViewer.h"

#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <condition_variable>
#include <mutex>

using namespace ScanFixtures;

namespace {

// Blocks of 64 x 64 pixels, each coloured after its place: colours that an eighth-size frame
// still shows in the blocks' middles.
constexpr int kBlock = 64;

QColor blockColour(int x, int y)
{
    const int bx = x / kBlock;
    const int by = y / kBlock;
    return QColor(30 + (bx * 47) % 200, 30 + (by * 89) % 200, 30 + ((bx + 2 * by) * 61) % 200);
}

QImage blockScan(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, blockColour(x, y));
    return image;
}

bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
           std::abs(a.blue() - b.blue()) <= 12;
}

// The cache's decoder, holding a.jpg back until the test lets it go: its first frame is seen
// first.
class HeldDecoder {
public:
    ScanImage decode(const QString &path)
    {
        if (!path.endsWith(QStringLiteral("/a.jpg")))
            return ScanCache::decodeFile(path);
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
        lock.unlock();
        return ScanCache::decodeFile(path);
    }
    void letGo()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// What the view shows around its centre, where the image point under a pixel lies well
// inside a block: that block's colour, or a description of the first pixel that is not.
QString showsPlaceAroundCentre(const ScanViewer &viewer, const QImage &shown)
{
    const QSize view = viewer.view()->size();
    int compared = 0;
    for (int vy = view.height() / 2 - 12; vy <= view.height() / 2 + 12; ++vy) {
        for (int vx = view.width() / 2 - 12; vx <= view.width() / 2 + 12; ++vx) {
            const int ix = int(viewer.panX() + (vx + 0.5) * viewer.zoomFactor());
            const int iy = int(viewer.panY() + (vy + 0.5) * viewer.zoomFactor());
            const int margin = 20;
            if (ix % kBlock < margin || ix % kBlock >= kBlock - margin || iy % kBlock < margin ||
                iy % kBlock >= kBlock - margin)
                continue;
            ++compared;
            if (!near(shown.pixelColor(vx, vy), blockColour(ix, iy)))
                return QStringLiteral("view %1,%2 shows %3, not %4 of image %5,%6")
                    .arg(vx)
                    .arg(vy)
                    .arg(shown.pixelColor(vx, vy).name(), blockColour(ix, iy).name())
                    .arg(ix)
                    .arg(iy);
        }
    }
    return compared > 0 ? QString() : QStringLiteral("no pixel well inside a block");
}

} // namespace

class TestFirstFrame : public QObject {
    Q_OBJECT
private slots:
    void reducedThenFullInPlace_data()
    {
        QTest::addColumn<bool>("fitPage");
        QTest::addColumn<int>("reduction");
        QTest::newRow("zoom 1: a half") << false << 1;
        QTest::newRow("page fitted at 8 scan pixels a view pixel: an eighth") << true << 3;
    }
    void reducedThenFullInPlace()
    {
        QFETCH(bool, fitPage);
        QFETCH(int, reduction);
        QTemporaryDir dir;
        const QImage blocks = blockScan(2560, 1920);
        writeJpeg(dir.filePath("0.jpg"), blocks, 95);
        writeJpeg(dir.filePath("a.jpg"), blocks, 95);
        HeldDecoder held;
        ScriptedPrompter prompter;
        QWidget window;
        window.resize(500, 240);
        ScanViewer viewer(prompter, &window,
                          [&held](const QString &path) { return held.decode(path); });
        viewer.panel()->setGeometry(0, 0, 170, 240);
        viewer.view()->setGeometry(180, 0, 320, 240);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        viewer.showScansFolder(dir.path());
        // The scan before, of the same size, sets the zoom the first frame is made for.
        ScanTreeClicks::clickEntry(*viewer.tree(), QStringLiteral("0.jpg"));
        QTRY_VERIFY(!viewer.scan().isNull() && viewer.scan().reduction() == 0);
        if (fitPage)
            QTest::mouseClick(window.findChild<QToolButton *>("fitPageButton"), Qt::LeftButton);

        // Clicked without waiting for the scan, which the decoder holds back.
        ScanTree &tree = *viewer.tree();
        QTest::mouseClick(
            tree.viewport(), Qt::LeftButton, {},
            tree.visualRect(ScanTreeClicks::findEntry(tree.model(), "a.jpg")).center());
        QVERIFY(viewer.awaitsScan());
        QTRY_VERIFY(!viewer.scan().isNull());
        QCOMPARE(viewer.scan().reduction(), reduction);
        QCOMPARE(viewer.scan().width(), 2560u);
        if (!fitPage) {
            // The mouse moves the first frame as it would the scan.
            ScanView *view = viewer.view();
            QTest::mousePress(view, Qt::LeftButton, {}, QPoint(300, 200));
            QTest::mouseMove(view, QPoint(40, 30));
            QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(40, 30));
            QCOMPARE(QPointF(viewer.panX(), viewer.panY()), QPointF(260, 170));
        }
        const QPointF pan(viewer.panX(), viewer.panY());
        const double zoom = viewer.zoomFactor();
        QString wrong = showsPlaceAroundCentre(viewer, viewer.view()->grab().toImage());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

        held.letGo();
        QTRY_VERIFY(!viewer.awaitsScan());
        QCOMPARE(viewer.scan().reduction(), 0);
        QCOMPARE(QPointF(viewer.panX(), viewer.panY()), pan);
        QCOMPARE(viewer.zoomFactor(), zoom);
        wrong = showsPlaceAroundCentre(viewer, viewer.view()->grab().toImage());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
};

QTEST_MAIN(TestFirstFrame)
#include "tst_firstframe.moc"

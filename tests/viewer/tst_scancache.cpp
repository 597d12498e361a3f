#include "ScanFixtures.h"
#include "viewer/ScanCache.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace ScanFixtures;

namespace {

// Decodes the real files, each only once the test lets it through, and records what was
// decoded where and how many decoded scans existed at any moment, those being decoded
// included.
struct Decodes {
    std::mutex mutex;
    std::condition_variable opened;
    QSet<QString> held;      // file names that wait until let through
    QStringList names;       // in the order the decodes started
    QStringList onGuiThread; // those decoded by the test's own thread
    std::atomic<int> running = 0;
    std::atomic<int> mostAtOnce = 0;

    void note()
    {
        const int now = ScanImage::decodedCount() + running;
        for (int most = mostAtOnce; now > most && !mostAtOnce.compare_exchange_weak(most, now);)
            ;
    }
    ScanCache::Decoder decoder(Qt::HANDLE guiThread)
    {
        return [this, guiThread](const QString &path) {
            const QString name = path.section(u'/', -1);
            {
                std::unique_lock lock(mutex);
                names << name;
                if (QThread::currentThreadId() == guiThread)
                    onGuiThread << name;
                ++running;
                note();
                opened.wait(lock, [&] { return !held.contains(name); });
            }
            const ScanImage scan = ScanCache::decodeFile(path);
            --running;
            note();
            return scan;
        };
    }
    void hold(const QString &name)
    {
        const std::lock_guard lock(mutex);
        held << name;
    }
    void letThrough(const QString &name)
    {
        {
            const std::lock_guard lock(mutex);
            held.remove(name);
        }
        opened.notify_all();
    }
    bool started(const QString &name)
    {
        const std::lock_guard lock(mutex);
        return names.contains(name);
    }
    int count(const QString &name)
    {
        const std::lock_guard lock(mutex);
        return int(names.count(name));
    }
};

// Scans "0.jpg", "1.jpg"... each of its own width (100 + 10 x its number), so that a scan
// tells which file it came from.
struct Folder {
    QTemporaryDir dir;
    explicit Folder(int scans)
    {
        for (int i = 0; i < scans; ++i)
            writeJpeg(path(i), tiledScan(width(i), 48));
    }
    QString path(int i) const { return dir.filePath(QStringLiteral("%1.jpg").arg(i)); }
    static quint32 width(int i) { return quint32(100 + 10 * i); }
};

} // namespace

class TestScanCache : public QObject {
    Q_OBJECT
private slots:
    void prefetchedScanIsTakenWithoutADecode()
    {
        Folder folder(3);
        Decodes decodes;
        ScanCache cache(decodes.decoder(QThread::currentThreadId()));
        QCOMPARE(cache.take(folder.path(1)).width(), Folder::width(1));
        cache.prefetch({folder.path(2), folder.path(0)});
        QTRY_VERIFY(!cache.isBusy());
        QVERIFY(cache.holds(folder.path(2)));
        QVERIFY(cache.holds(folder.path(0)));

        const ScanImage next = cache.take(folder.path(2));
        QCOMPARE(next.width(), Folder::width(2));
        QCOMPARE(decodes.names, (QStringList{"1.jpg", "2.jpg", "0.jpg"}));
        QCOMPARE(decodes.onGuiThread, QStringList{"1.jpg"});
        // Back again: the scan shown before is still held.
        QCOMPARE(cache.take(folder.path(1)).width(), Folder::width(1));
        QCOMPARE(decodes.names.size(), 3);
    }

    // Asked for the very scan the worker is decoding, the GUI thread takes the worker's
    // result instead of decoding the file a second time.
    void theScanBeingDecodedIsTakenFromTheWorker()
    {
        Folder folder(2);
        Decodes decodes;
        ScanCache cache(decodes.decoder(QThread::currentThreadId()));
        cache.take(folder.path(0));
        decodes.hold("1.jpg");
        cache.prefetch({folder.path(1)});
        QTRY_VERIFY(decodes.started("1.jpg"));
        std::thread opener([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            decodes.letThrough("1.jpg");
        });
        const ScanImage taken = cache.take(folder.path(1));
        opener.join();
        QCOMPARE(taken.width(), Folder::width(1));
        QCOMPARE(decodes.count("1.jpg"), 1);
        QCOMPARE(decodes.onGuiThread, QStringList{"0.jpg"});
    }

    // The worker stuck on a slow scan: another scan asked for is decoded at once, without
    // waiting, and the slow one is dropped when it is done, as nobody wants it any more.
    void otherScansDoNotWaitForTheWorker()
    {
        Folder folder(4);
        Decodes decodes;
        ScanCache cache(decodes.decoder(QThread::currentThreadId()));
        cache.take(folder.path(0));
        decodes.hold("1.jpg");
        cache.prefetch({folder.path(1)});
        QTRY_VERIFY(decodes.started("1.jpg"));

        QCOMPARE(cache.take(folder.path(3)).width(), Folder::width(3));
        QVERIFY(cache.isBusy()); // still held up: the take did not wait for it
        decodes.letThrough("1.jpg");
        QTRY_VERIFY(!cache.isBusy());
        QVERIFY(!cache.holds(folder.path(1)));
        QVERIFY(cache.holds(folder.path(3)));
        QCOMPARE(decodes.onGuiThread, (QStringList{"0.jpg", "3.jpg"}));
    }

    // A damaged neighbour is found out in the background; stepping to it then decodes
    // nothing, and a file written anew since it was decoded is decoded again.
    void damagedAndChangedFiles()
    {
        Folder folder(3);
        QVERIFY(QFile::resize(folder.path(1), 200));
        Decodes decodes;
        ScanCache cache(decodes.decoder(QThread::currentThreadId()));
        cache.take(folder.path(0));
        cache.prefetch({folder.path(1), folder.path(2)});
        QTRY_VERIFY(!cache.isBusy());
        QVERIFY(cache.holds(folder.path(1)));
        QVERIFY(cache.take(folder.path(1)).isNull());
        QCOMPARE(decodes.count("1.jpg"), 1);

        writeJpeg(folder.path(1), tiledScan(77, 33));
        QVERIFY(!cache.holds(folder.path(1)));
        QCOMPARE(cache.take(folder.path(1)).width(), 77u);
        QCOMPARE(decodes.count("1.jpg"), 2);
    }

    // Stepping on before the neighbours are decoded, far jumps included: whatever the order,
    // each step shows its own scan and never more than three decoded scans exist.
    void switchingFasterThanDecoding_data()
    {
        QTest::addColumn<bool>("waitForTheWorker");
        QTest::addColumn<QList<int>>("steps");
        const QList<int> forwardAndBack{0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1, 0};
        QTest::newRow("one by one, neighbours decoded") << true << forwardAndBack;
        QTest::newRow("one by one, at once") << false << forwardAndBack;
        QTest::newRow("jumps, neighbours decoded") << true << QList<int>{0, 7, 3, 4, 0, 5, 6, 2};
        QTest::newRow("jumps, at once") << false << QList<int>{0, 7, 3, 4, 0, 5, 6, 2};
    }
    void switchingFasterThanDecoding()
    {
        QFETCH(bool, waitForTheWorker);
        QFETCH(QList<int>, steps);
        constexpr int kScans = 8;
        Folder folder(kScans);
        Decodes decodes;
        {
            ScanCache cache(decodes.decoder(QThread::currentThreadId()));
            ScanImage shown;
            for (const int step : steps) {
                shown.release(); // as the viewer does, before the next is decoded
                shown = cache.take(folder.path(step));
                QCOMPARE(shown.width(), Folder::width(step));
                QStringList neighbours;
                for (const int n : {step + 1, step - 1})
                    if (n >= 0 && n < kScans)
                        neighbours << folder.path(n);
                cache.prefetch(neighbours);
                if (waitForTheWorker)
                    QTRY_VERIFY(!cache.isBusy());
                QVERIFY(ScanImage::decodedCount() <= 3);
            }
            QTRY_VERIFY(!cache.isBusy());
        }
        QCOMPARE(ScanImage::decodedCount(), 0);
        QVERIFY2(decodes.mostAtOnce <= 3, qPrintable(QString::number(decodes.mostAtOnce)));
        if (waitForTheWorker && steps[1] == 1) // every step after the first was prefetched
            QCOMPARE(decodes.onGuiThread, QStringList{"0.jpg"});
    }
};

QTEST_GUILESS_MAIN(TestScanCache)
#include "tst_scancache.moc"

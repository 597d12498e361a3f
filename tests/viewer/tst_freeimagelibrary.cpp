// FreeImage loaded at run time: a scan decodes through the library found, and without it
// decoding fails with the library named instead of the program failing to start.
#include "ScanFixtures.h"
#include "viewer/FreeImageLibrary.h"
#include "viewer/ScanImage.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ScanFixtures;

class TestFreeImageLibrary : public QObject {
    Q_OBJECT
private slots:
    void missingLibraryDecodesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("skan.jpg"));
        writeJpeg(path, tiledScan(64, 48));

        const FreeImageLibrary missing(QStringLiteral("wpisownik-brak-dekodera"), 3);
        QVERIFY(!missing.functions());
        QVERIFY(missing.missingText().contains(QStringLiteral("libwpisownik-brak-dekodera.so.3")));
        QVERIFY(!missing.loadError().isEmpty());

        const int decodedBefore = ScanImage::decodedCount();
        ScanImage scan;
        QVERIFY(!scan.load(path, missing));
        QVERIFY(scan.isNull());
        QCOMPARE(scan.width(), 0u);
        QCOMPARE(ScanImage::decodedCount(), decodedBefore);

        // The same file with the program's library: what failed was the library alone.
        QVERIFY(FreeImageLibrary::instance().functions());
        QVERIFY(scan.load(path));
        QCOMPARE(scan.width(), 64u);
        QCOMPARE(scan.height(), 48u);
    }
};

QTEST_GUILESS_MAIN(TestFreeImageLibrary)
#include "tst_freeimagelibrary.moc"

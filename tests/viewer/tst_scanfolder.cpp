/*
 * Runs three functions, scanNameLess, listScanFolder and scanFormatOf, against tables of names and
 * a real directory tree. The _data slots fill rows that Qt Test feeds one by one to the slot of
 * the same name. The name rows pin down the ordering by itself, and the listing test then shows it
 * at work, after folders have been put before files. No slot leaves anything for another, so they
 * can run in any order.
 */
#include "viewer/ScanFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestScanFolder : public QObject {
    Q_OBJECT
private slots:
    void nameOrder_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<bool>("equal");
        QTest::newRow("letters fold to upper case")
            << QByteArray("A.JPG") << QByteArray("b.jpg") << false;
        QTest::newRow("lower case before upper")
            << QByteArray("a.jpg") << QByteArray("B.JPG") << false;
        // There is no numeric sorting: '1' is 0x31 and '2' is 0x32, so "10.jpg" comes before
        // "2.jpg".
        QTest::newRow("digits compare as bytes")
            << QByteArray("10.jpg") << QByteArray("2.jpg") << false;
        QTest::newRow("digits before letters")
            << QByteArray("9.jpg") << QByteArray("a.jpg") << false;
        // This tells folding up from folding down: 'z' becomes 'Z' (0x5A), below '_' (0x5F), while
        // an unfolded 'z' (0x7A) would sort after it.
        QTest::newRow("underscore after the letters")
            << QByteArray("zz.jpg") << QByteArray("_x.jpg") << false;
        QTest::newRow("underscore after capitals too")
            << QByteArray("Z") << QByteArray("_") << false;
        QTest::newRow("non-ASCII after underscore")
            << QByteArray("_x.jpg") << QByteArray("ą.jpg") << false;
        // In UTF-8 the two letters are C4 84 and C4 85, so only the last byte decides.
        QTest::newRow("non-ASCII letters not folded")
            << QByteArray("Ą") << QByteArray("ą") << false;
        QTest::newRow("prefix first") << QByteArray("skan") << QByteArray("SKAN1") << false;
        QTest::newRow("equal but for case")
            << QByteArray("Skan.JPG") << QByteArray("sKAN.jpg") << true;
    }
    void nameOrder()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(bool, equal);
        // Both directions are asked, since a sort needs a strict order: names equal but for case
        // must give false both ways.
        QCOMPARE(scanNameLess(first, second), !equal);
        QCOMPARE(scanNameLess(second, first), false);
    }

    void listsFoldersFirstWithoutHiddenEntries()
    {
        QTemporaryDir dir;
        QDir root(dir.path());
        // The folder "x.jpg" must be listed as a folder despite its scan-like name.
        for (const char *folder : {"zdjęcia", "Alfa", "beta", ".ukryty", "x.jpg"})
            QVERIFY(root.mkdir(QString::fromUtf8(folder)));
        for (const char *file :
             {"b.jpg", "A.JPG", "_x.jpg", "ą.jpg", "10.jpg", "2.jpg", ".ukryty.jpg", "opis.txt"}) {
            QFile f(root.filePath(QString::fromUtf8(file)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A link to a folder counts as a folder; the next one, whose target does not exist, is
        // still listed, but among the files.
        QVERIFY(QFile::link(root.filePath("Alfa"), root.filePath("dowiązanie")));
        QVERIFY(QFile::link(root.filePath("nie-ma"), root.filePath("link")));

        QStringList listed;
        // The added slash puts the folder flag into the compared text, so one comparison checks
        // names, kinds and order.
        for (const ScanFolderEntry &entry : listScanFolder(dir.path()))
            listed << (entry.isFolder ? entry.name + u'/' : entry.name);
        QCOMPARE(listed,
                 (QStringList{"Alfa/", "beta/", "dowiązanie/", "x.jpg/", "zdjęcia/", "10.jpg",
                              "2.jpg", "A.JPG", "b.jpg", "link", "opis.txt", "_x.jpg", "ą.jpg"}));
    }

    void missingFolderListsNothing()
    {
        QTemporaryDir dir;
        QVERIFY(listScanFolder(dir.filePath("nie-ma")).empty());
    }

    void scanFormat_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<ScanFormat>("format");
        QTest::newRow("jpg") << "/skany/a.jpg" << ScanFormat::Jpeg;
        QTest::newRow("capitals") << "/skany/A.JPG" << ScanFormat::Jpeg;
        QTest::newRow("mixed case") << "/skany/a.JpG" << ScanFormat::Jpeg;
        QTest::newRow("jpeg") << "/skany/a.jpeg" << ScanFormat::Jpeg;
        QTest::newRow("JPEG") << "/skany/a.JPEG" << ScanFormat::Jpeg;
        QTest::newRow("png") << "/skany/a.png" << ScanFormat::Png;
        QTest::newRow("PNG") << "/skany/a.PNG" << ScanFormat::Png;
        QTest::newRow("tif") << "/skany/a.tif" << ScanFormat::Tiff;
        QTest::newRow("tiff") << "/skany/a.TiFf" << ScanFormat::Tiff;
        // Unlike the folder listing, the format check does not mind a leading dot.
        QTest::newRow("whole name is the extension") << "/skany/.jpg" << ScanFormat::Jpeg;
        // No file exists at these paths, so the answer comes from the text alone.
        QTest::newRow("folder named like a scan") << "/skany/x.png" << ScanFormat::Png;
        QTest::newRow("backup") << "/skany/a.jpg.bak" << ScanFormat::None;
        QTest::newRow("no dot") << "/skany/ajpg" << ScanFormat::None;
        QTest::newRow("bmp") << "/skany/a.bmp" << ScanFormat::None;
        QTest::newRow("jpe") << "/skany/a.jpe" << ScanFormat::None;
        QTest::newRow("dot only in a folder") << "/skany.jpg/a" << ScanFormat::None;
        // The closing slash leaves an empty last part, so the extension of the folder before it
        // must not count.
        QTest::newRow("root entry path") << "/skany.tif/" << ScanFormat::None;
        QTest::newRow("longer extension") << "/skany/a.tiffx" << ScanFormat::None;
    }
    void scanFormat()
    {
        QFETCH(QString, path);
        QFETCH(ScanFormat, format);
        QCOMPARE(scanFormatOf(path), format);
    }
};

QTEST_GUILESS_MAIN(TestScanFolder)
#include "tst_scanfolder.moc"

// "Skan bieżącego wiersza" through real keys: moving to another row selects and shows the
// scan its scan-file cell names, searched depth first in folders not read yet; a row without
// a name takes the nearest one above; a name the tree lacks, or the option off, leaves the
// scan shown; a scans folder too large to list at once leaves the grid answering keys; the
// option is stored and comes back from the store.
#include "entry/IndexWindow.h"

#include "app/RowScanFollower.h"
#include "grid/IndexGrid.h"
#include "support/TestSettings.h"
#include "viewer/ScanTree.h"
#include "viewer/ScanViewer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>

namespace {

// Each scan has its own width, so the one decoded tells which file is shown.
const QList<std::pair<QString, QSize>> kScans = {
    {"a.jpg", {100, 40}},
    {"b.jpg", {120, 40}},
    {"rok1851/c.jpg", {140, 40}},
    {"rok1851/wtórne/d.jpg", {160, 40}},
};

// Rows 1 to 5 name a.jpg, d.jpg (two folders down, neither read), nothing, a file the tree
// lacks and c.jpg.
void fillRows(IndexWindow &window)
{
    const QStringList names = {"a.jpg", "d.jpg", "", "brak.jpg", "c.jpg"};
    for (int row = 1; row <= names.size(); ++row) {
        if (row > 1)
            window.grid().insertRow(row);
        window.setCell("akt", row, QString::number(row));
        window.setCell("plik", row, names[row - 1]);
    }
}

int shownWidth(IndexWindow &window)
{
    return int(window.form.viewer().scan().width());
}

} // namespace

class TestScanFollow : public QObject {
    Q_OBJECT
private slots:
    void scanFollowsTheRow_data();
    void scanFollowsTheRow();
    void gridAnswersWhileALargeScansFolderIsListed();
    void optionIsStoredAndLoaded();
};

void TestScanFollow::scanFollowsTheRow_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("keys"); // from row 1, where b.jpg is shown
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("width");

    QTest::newRow("in a folder not read yet") << true << "Down"
                                              << "d.jpg" << 160;
    QTest::newRow("back up to an earlier row") << true << "Down Down Down Down Up Up Up Up"
                                               << "a.jpg" << 100;
    QTest::newRow("row without a name") << true << "Down Down"
                                        << "d.jpg" << 160;
    QTest::newRow("name not in the tree") << true << "Down Down Down"
                                          << "d.jpg" << 160;
    QTest::newRow("same row, another column") << true << "Tab"
                                              << "b.jpg" << 120;
    QTest::newRow("switched on with Ctrl+J") << false << "Ctrl+J"
                                             << "a.jpg" << 100;
    QTest::newRow("off") << false << "Down Down Down Down"
                         << "b.jpg" << 120;
    QTest::newRow("switched off with Ctrl+J") << true << "Ctrl+J Down"
                                              << "b.jpg" << 120;
}

void TestScanFollow::scanFollowsTheRow()
{
    QFETCH(bool, on);
    QFETCH(QString, keys);
    QFETCH(QString, selected);
    QFETCH(int, width);

    IndexWindow window;
    window.form.scanFollower().action()->setChecked(on);
    window.openScans(window.makeScans(kScans));
    fillRows(window);
    window.clickCell("akt", 1);
    window.clickScan("b.jpg");
    QTRY_COMPARE(shownWidth(window), 120);

    window.run(keys);
    QTRY_COMPARE(window.selectedScan(), selected);
    QTRY_COMPARE(shownWidth(window), width);
}

void TestScanFollow::gridAnswersWhileALargeScansFolderIsListed()
{
    // The scans folder holds too many entries to be listed at once, and its lister is held
    // up until the test lets it go.
    QSemaphore letGo;
    IndexWindow window;
    const auto releaseLister = qScopeGuard([&letGo] { letGo.release(); });
    window.form.scanFollower().action()->setChecked(true);
    const QString folder = window.makeScans(kScans);
    for (int other = 0; other < 600; ++other) {
        QFile file(folder + QStringLiteral("/opis%1.txt").arg(other));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    static_cast<ScanTreeModel *>(window.form.viewer().tree()->model())
        ->setLister([&letGo, root = QDir(folder)](const QString &listed) {
            if (QDir(listed) == root)
                letGo.acquire();
            return listScanFolder(listed);
        });
    window.openScans(folder);
    fillRows(window);
    window.clickCell("akt", 1);

    window.run("Down Down Down Down");
    QCOMPARE(window.cursor(), "akt,5");
    QCOMPARE(window.selectedScan(), "");

    letGo.release();
    QTRY_COMPARE(window.selectedScan(), "c.jpg");
    QTRY_COMPARE(shownWidth(window), 140);
}

void TestScanFollow::optionIsStoredAndLoaded()
{
    {
        IndexWindow window;
        QVERIFY(!window.form.scanFollower().action()->isChecked());
        window.run("Ctrl+J");
        QVERIFY(TestSettings::contents().contains("SkanZaWierszem=1"));
        window.run("Ctrl+J");
        QVERIFY(TestSettings::contents().contains("SkanZaWierszem=0"));
    }
    TestSettings settings;
    TestSettings::put({{"SkanZaWierszem", 1}});
    ScriptedPrompter prompter;
    MainWindow form(prompter);
    form.show();
    QVERIFY(form.scanFollower().action()->isChecked());
    QVERIFY(form.configuration().scanFollowsRow());
}

QTEST_MAIN(TestScanFollow)
#include "tst_scanfollow.moc"

// Row anchors in the window, through real keys: a finished row takes the line being read and
// the ruler steps on by the page's pitch; places come back after a save and a reopening, follow
// the index under "Zapisz indeks jako...", are left as they were by a save that fails and are
// shown by every route that brings a row's scan up; undo and redo of typed, pasted, removed
// and renumbered rows keep each row's place; a side file that does not fit its index is set
// aside or refused, and the index opens; the check panel lists rows without a place and the
// grid marks those with one; a killed program's recovery keeps them.
#include "entry/IndexWindow.h"

#include "anchors/AnchorBook.h"
#include "app/AnchorCommands.h"
#include "app/RowScanFollower.h"
#include "checks/CheckPanel.h"
#include "checks/IndexChecker.h"
#include "files/IndexRecovery.h"
#include "files/JournalFolder.h"
#include "grid/IndexGrid.h"
#include "viewer/ScanView.h"
#include "viewer/ScanViewer.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTest>

namespace {

const QList<std::pair<QString, QSize>> kScans = {
    {"a.jpg", {300, 1600}},
    {"rok1851/c.jpg", {400, 1600}},
};

// The scans folder open, c.jpg shown and the ruler on at the view's top.
void showRuledScan(IndexWindow &window)
{
    window.openScans(window.makeScans(kScans));
    window.expandScanFolder("rok1851");
    window.clickScan("c.jpg");
    QTRY_COMPARE(window.form.viewer().scan().width(), 400u);
    window.run("click:akt,1 Alt+M");
    QVERIFY(window.form.viewer().ruler().shown);
}

const AnchorBook &book(IndexWindow &window)
{
    return window.form.anchors().book();
}

// The anchors' tops from `origin` in ruler heights, as "0 2 4"; "-" for a row without one.
QString anchorTops(IndexWindow &window, double origin, double height)
{
    QStringList tops;
    for (int row = 0; row < window.form.document().rowCount(); ++row) {
        const RowAnchor *anchor = book(window).anchor(row);
        tops << (anchor ? QString::number(std::round((anchor->top - origin) / height))
                        : QStringLiteral("-"));
    }
    return tops.join(u' ');
}

// The ruler lies where the place says, and the view shows it whole.
void verifyLineShown(IndexWindow &window, const Ruler &place)
{
    const ScanViewer &viewer = window.form.viewer();
    QTRY_COMPARE(window.selectedScan(), "c.jpg");
    QVERIFY(viewer.ruler().shown);
    QVERIFY(std::abs(viewer.ruler().top - place.top) < 0.01);
    QVERIFY(std::abs(viewer.ruler().height - place.height) < 0.01);
    const double footprint = viewer.view()->height() * viewer.zoomFactor();
    QVERIFY(viewer.panY() <= place.top);
    QVERIFY(place.top + place.height <= viewer.panY() + footprint);
}

void reopen(IndexWindow &window, const QString &path)
{
    window.prompter.answer(Prompter::Button::No); // no save before opening
    window.prompter.answerFile(path);
    window.form.findChild<QAction *>(QStringLiteral("openIndex"))->trigger();
}

} // namespace

class TestAnchors : public QObject {
    Q_OBJECT
private slots:
    void rulerStepsByTheLearnedPitch_data();
    void rulerStepsByTheLearnedPitch();
    void placesComeBackAfterReopening();
    void withoutRulerTheViewsCentreAndAltEnter();
    void saveAsTakesThePlacesAlong();
    void failedSaveLeavesTheSideFile_data();
    void failedSaveLeavesTheSideFile();
    void undoOfRemovalBringsThePlaceBack();
    void placesFollowUndoAndRedo_data();
    void placesFollowUndoAndRedo();
    void joinedRowsBringTheirOwnPlaces();
    void everyRouteShowsTheRowsPlace_data();
    void everyRouteShowsTheRowsPlace();
    void unfitSideFileIsNotApplied_data();
    void unfitSideFileIsNotApplied();
    void checkPanelListsRowsWithoutPlace();
    void killedProgramKeepsPlaces();
};

void TestAnchors::rulerStepsByTheLearnedPitch_data()
{
    QTest::addColumn<QString>("keys"); // from row 1, the ruler at its first place
    QTest::addColumn<QString>("tops"); // of the rows' anchors, in ruler heights from there
    QTest::addColumn<int>("ruler");    // where the ruler ends, likewise

    QTest::newRow("by its height until two rows") << "type:1 Down"
                                                  << "0 -" << 1;
    QTest::newRow("a hand move teaches the pitch") << "type:1 Down Alt+PgDown type:2 Down"
                                                   << "0 2 -" << 4;
    QTest::newRow("the pitch holds") << "type:1 Down Alt+PgDown type:2 Down type:3 Down"
                                     << "0 2 4 -" << 6;
    QTest::newRow("a row left unchanged takes no place") << "Down Up"
                                                         << "-" << 0;
    QTest::newRow("a corrected row keeps its place") << "type:1 Down type:2 Up type:9 Down"
                                                     << "0 1" << 2;
}

void TestAnchors::rulerStepsByTheLearnedPitch()
{
    QFETCH(QString, keys);
    QFETCH(QString, tops);
    QFETCH(int, ruler);
    IndexWindow window;
    showRuledScan(window);
    const Ruler start = window.form.viewer().ruler();
    window.run(keys);
    QCOMPARE(anchorTops(window, start.top, start.height), tops);
    QCOMPARE(std::round((window.form.viewer().ruler().top - start.top) / start.height), ruler);
}

void TestAnchors::placesComeBackAfterReopening()
{
    IndexWindow window;
    showRuledScan(window);
    window.run("Alt+PgDown Alt+PgDown");
    const Ruler first = window.form.viewer().ruler();
    window.run("type:1 Down Alt+PgDown Alt+PgDown Alt+PgDown");
    const Ruler second = window.form.viewer().ruler();
    window.run("type:2 Up Ctrl+S");
    const QString path = window.dir.filePath("index.b.csv");
    QVERIFY(QFile::exists(path + ".miejsca"));

    reopen(window, path);
    QCOMPARE(window.form.document().rowCount(), 2);
    QCOMPARE(book(window).anchoredCount(), 2);
    // The scan follows the row; another scan is shown meanwhile.
    window.form.scanFollower().action()->setChecked(true);
    window.clickScan("a.jpg");
    QTRY_COMPARE(window.form.viewer().scan().width(), 300u);
    window.run("click:akt,2");
    verifyLineShown(window, second);
    window.run("Up");
    verifyLineShown(window, first);
    window.run("Down");
    verifyLineShown(window, second);
    // A row whose scan-file cell names another scan is brought up by that name.
    window.setCell("plik", 2, "a.jpg");
    window.run("Up Down");
    QTRY_COMPARE(window.selectedScan(), "a.jpg");
    QVERIFY(window.prompter.allConsumed());
    QCOMPARE(window.prompter.questions.size(), 1); // only whether to save before opening
}

void TestAnchors::withoutRulerTheViewsCentreAndAltEnter()
{
    IndexWindow window;
    showRuledScan(window);
    window.run("Alt+M type:1 Down");
    const ScanViewer &viewer = window.form.viewer();
    const RowAnchor *centre = book(window).anchor(0);
    QVERIFY(centre);
    QCOMPARE(centre->scan, "rok1851/c.jpg");
    const double footprint = viewer.view()->height() * viewer.zoomFactor();
    QVERIFY(std::abs(centre->top + centre->height / 2 - (viewer.panY() + footprint / 2)) < 0.01);
    QVERIFY(!viewer.ruler().shown); // nothing stepped or showed it

    // Alt+Enter sets the current row's place at the ruler, over the one it had.
    window.run("Up Alt+M Alt+PgDown Alt+PgDown");
    const Ruler ruler = viewer.ruler();
    window.run("type:7 Alt+Return");
    QCOMPARE(*book(window).anchor(0), (RowAnchor{"rok1851/c.jpg", ruler.top, ruler.height}));
    QCOMPARE(window.cell("akt", 1), "7"); // the editor's text is kept
    QVERIFY(std::abs(viewer.ruler().top - ruler.top) < 0.01);
}

void TestAnchors::saveAsTakesThePlacesAlong()
{
    IndexWindow window;
    showRuledScan(window);
    window.run("type:1 Down type:2 Up Ctrl+S");
    const std::vector<RowAnchor> saved = book(window).all();
    window.run("Alt+PgDown Alt+PgDown Alt+PgDown Alt+Return");
    const std::vector<RowAnchor> moved = book(window).all();
    QVERIFY(moved != saved);
    const QString copy = window.dir.filePath("kopia.b.csv");
    window.prompter.answerFile(copy);
    window.run("Ctrl+Shift+S");
    QVERIFY(QFile::exists(copy + ".miejsca"));

    // Each file has its own places: the old one as it was saved.
    reopen(window, window.dir.filePath("index.b.csv"));
    QCOMPARE(book(window).all(), saved);
    reopen(window, copy);
    QCOMPARE(book(window).all(), moved);
    QVERIFY(window.prompter.allConsumed());
}

void TestAnchors::failedSaveLeavesTheSideFile_data()
{
    QTest::addColumn<QString>("saveAs"); // the new name, in the temporary folder; empty: Ctrl+S

    QTest::newRow("Zapisz indeks") << "";
    QTest::newRow("Zapisz indeks jako...") << "brak/kopia.b.csv";
}

// A save that fails writes no places: the side file stays as the index file it belongs to.
void TestAnchors::failedSaveLeavesTheSideFile()
{
    QFETCH(QString, saveAs);
    IndexWindow window;
    showRuledScan(window);
    window.run("type:1 Down type:2 Up Ctrl+S");
    const QString path = window.dir.filePath("index.b.csv");
    QFile side(path + ".miejsca");
    QVERIFY(side.open(QIODevice::ReadOnly));
    const QByteArray saved = side.readAll();
    side.close();
    window.run("Alt+PgDown Alt+PgDown Alt+PgDown Alt+Return");
    const std::vector<RowAnchor> moved = book(window).all();

    if (saveAs.isEmpty()) {
        // A folder where the index was: the file cannot be written.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));
        window.prompter.answer(Prompter::Button::Replace); // what is there
        window.prompter.answer(Prompter::Button::Cancel);  // no second try
        window.run("Ctrl+S");
    } else {
        window.prompter.answer(Prompter::Button::Cancel); // no second try
        window.prompter.answerFile(window.dir.filePath(saveAs));
        window.run("Ctrl+Shift+S");
        QVERIFY(!QFileInfo::exists(window.dir.filePath(saveAs) + ".miejsca"));
    }
    QVERIFY(window.prompter.allConsumed());
    QCOMPARE(window.prompter.questions.last().caption, "Błąd zapisu");
    QVERIFY(side.open(QIODevice::ReadOnly));
    QCOMPARE(side.readAll(), saved);
    QCOMPARE(book(window).all(), moved);
}

void TestAnchors::undoOfRemovalBringsThePlaceBack()
{
    IndexWindow window;
    showRuledScan(window);
    const Ruler start = window.form.viewer().ruler();
    window.run("type:1 Down type:2 Down type:3 Up");
    QCOMPARE(anchorTops(window, start.top, start.height), "0 1 2");
    window.run("click:akt,2 Ctrl+Delete");
    QCOMPARE(anchorTops(window, start.top, start.height), "0 2");
    window.run("Ctrl+Z");
    QCOMPARE(window.cell("akt", 2), "2");
    QCOMPARE(anchorTops(window, start.top, start.height), "0 1 2");
    window.run("Ctrl+Y");
    QCOMPARE(anchorTops(window, start.top, start.height), "0 2");
}

void TestAnchors::placesFollowUndoAndRedo_data()
{
    QTest::addColumn<QString>("keys");    // from row 1, the ruler at its first place
    QTest::addColumn<QString>("command"); // the menu item then chosen, if any
    QTest::addColumn<int>("steps");       // undone with Ctrl+Z, then redone with Ctrl+Y
    QTest::addColumn<QString>("undone");  // the places between, as anchorTops gives them

    QTest::newRow("typed row") << "type:1 Down type:2 Down type:3 Up"
                               << "" << 4 << "0";
    QTest::newRow("row typed with Ctrl+D") << "type:1 Down Ctrl+D Up"
                                           << "" << 2 << "0";
    // The row the paste appended is given its place by hand.
    QTest::newRow("pasted rows") << "type:1 Down type:2 Up Shift+Down Ctrl+C Down Ctrl+V Down "
                                    "Alt+Return"
                                 << "" << 1 << "0 1 2";
    QTest::newRow("removed rows") << "type:1 Down type:2 Down type:3 Up click:akt,1 Shift+Down "
                                     "Ctrl+Delete"
                                  << "" << 1 << "0 1 2";
    QTest::newRow("renumbered") << "type:1 Down type:2 Up"
                                << "renumber" << 1 << "0 1";
}

// Every step undone and redone, and undone again, leaves each row with the place it had.
void TestAnchors::placesFollowUndoAndRedo()
{
    QFETCH(QString, keys);
    QFETCH(QString, command);
    QFETCH(int, steps);
    QFETCH(QString, undone);
    IndexWindow window;
    showRuledScan(window);
    const Ruler start = window.form.viewer().ruler();
    window.run(keys);
    if (!command.isEmpty())
        window.form.findChild<QAction *>(command)->trigger();
    const auto shown = [&] {
        QStringList rows;
        for (int row = 1; row <= window.form.document().rowCount(); ++row)
            rows << window.cell("akt", row);
        return rows.join(u',') + u'|' + anchorTops(window, start.top, start.height);
    };
    const QString done = shown();
    const QString undoes = QStringList(steps, QStringLiteral("Ctrl+Z")).join(u' ');
    const QString redoes = QStringList(steps, QStringLiteral("Ctrl+Y")).join(u' ');
    window.run(undoes);
    const QString before = shown();
    QCOMPARE(before.section(u'|', 1), undone);
    window.run(redoes);
    QCOMPARE(shown(), done);
    window.run(undoes);
    QCOMPARE(shown(), before);
}

// "Dołącz indeks...": the joined file's rows come with the places of its side file, and with
// none without one, even when rows like them were removed with places of their own.
void TestAnchors::joinedRowsBringTheirOwnPlaces()
{
    IndexWindow window;
    showRuledScan(window);
    window.run("type:1 Down type:2 Up Ctrl+S");
    const std::vector<RowAnchor> placed = book(window).all();
    const QString path = window.dir.filePath("index.b.csv");
    const QString withoutPlaces = window.dir.filePath("bez.b.csv");
    QVERIFY(QFile::copy(path, withoutPlaces));
    window.prompter.answer(Prompter::Button::No); // saved already
    window.prompter.answerFile(window.dir.filePath("nowy.b.csv"));
    window.form.findChild<QAction *>(QStringLiteral("newBirthsIndex"))->trigger();
    QCOMPARE(window.form.document().rowCount(), 1);

    const auto join = [&window](const QString &file) {
        window.prompter.answerFile(file);
        window.prompter.answer(Prompter::Button::No); // no renumbering
        window.form.findChild<QAction *>(QStringLiteral("joinIndex"))->trigger();
    };
    const auto joinedPlaces = [&window] {
        const std::vector<RowAnchor> &all = book(window).all();
        return std::vector<RowAnchor>(all.begin() + 1, all.end());
    };
    join(path);
    QCOMPARE(joinedPlaces(), placed);
    // The first row, begun on the scan shown but never typed, was left without a place.
    QVERIFY(!book(window).hasAnchor(0));
    window.backToGrid();
    window.run("Ctrl+Z");
    QCOMPARE(window.form.document().rowCount(), 1);
    window.run("Ctrl+Y");
    QCOMPARE(joinedPlaces(), placed);

    window.run("click:akt,2 Shift+Down Ctrl+Delete");
    QCOMPARE(window.form.document().rowCount(), 1);
    join(withoutPlaces);
    QCOMPARE(window.form.document().rowCount(), 3);
    QCOMPARE(joinedPlaces(), std::vector<RowAnchor>(2));
    QVERIFY(window.prompter.allConsumed());
}

void TestAnchors::everyRouteShowsTheRowsPlace_data()
{
    QTest::addColumn<QString>("route");     // to row 3 from row 1; "panel": its problem chosen
    QTest::addColumn<QString>("firstScan"); // of rows 1 and 2, shown before the route

    const QList<std::pair<QString, QString>> routes = {
        {"Skan bieżącego wiersza", "click:akt,3 Ctrl+J"},
        {"row by row", "Down Down"},
        {"Następny niezweryfikowany", "Ctrl+U"},
        {"Zatwierdź wiersz", "Ctrl+Return"},
        {"next problem", "F8"},
        {"previous problem", "Shift+F8"},
        {"check panel", "panel"},
        {"find", "Ctrl+F type:zapis Return"},
        {"go to row", "Ctrl+G"},
    };
    for (const auto &[name, route] : routes) {
        QTest::addRow("%s, from another scan", qPrintable(name)) << route << "a.jpg";
        QTest::addRow("%s, on the same scan", qPrintable(name)) << route << "rok1851/c.jpg";
    }
}

// Wherever a row's scan is brought up, it comes at the row's place, the line in sight, at the
// zoom the indexer has.
void TestAnchors::everyRouteShowsTheRowsPlace()
{
    QFETCH(QString, route);
    QFETCH(QString, firstScan);
    IndexWindow window;
    window.form.configuration().setIndexerId("57");
    showRuledScan(window);
    window.run("type:1 Down type:2 Down type:3 Up Up");
    window.setCell("ID weryfikującego", 2, "12");
    window.setCell("płeć", 3, "x");
    window.setCell("uwagi", 3, "zapis");
    AnchorBook &places = window.form.anchors().book();
    const QString firstName = firstScan.section(u'/', -1);
    for (int row = 1; row <= 2; ++row) {
        window.setCell("plik", row, firstName);
        places.setAnchor(row - 1, {firstScan, 100.0 * row, 40.0});
    }
    // Low on its page, out of sight of the scan shown at the other rows' places.
    const Ruler place{true, 1300.0, 40.0};
    places.setAnchor(2, {"rok1851/c.jpg", place.top, place.height});
    window.clickScan(firstName);
    window.run("Alt+Minus");
    const double zoom = window.form.viewer().zoomFactor();
    window.form.checker().showPanel();
    window.form.scanFollower().action()->setChecked(!route.contains("Ctrl+J"));
    window.run("click:akt,1");
    QCOMPARE(window.selectedScan(), firstName);
    const ScanViewer &viewer = window.form.viewer();
    QVERIFY(viewer.panY() + viewer.view()->height() * viewer.zoomFactor() < place.top);

    if (route == "panel") {
        QTableView &list = *window.form.checker().panel()->list();
        QCOMPARE(list.model()->rowCount(), 1);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualRect(list.model()->index(0, 0)).center());
    } else {
        if (route == "Ctrl+G")
            window.prompter.answerText("3"); // "Idź do wiersza" asks for the row
        window.run(route);
    }
    QCOMPARE(window.grid().currentRow(), 3);
    verifyLineShown(window, place);
    QCOMPARE(viewer.zoomFactor(), zoom);
    QVERIFY(window.prompter.allConsumed());
}

void TestAnchors::unfitSideFileIsNotApplied_data()
{
    QTest::addColumn<QByteArray>("indexAppended"); // by another program, after the save
    QTest::addColumn<QByteArray>("sideFile");      // written over the saved one; empty: kept
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("setAside");

    QTest::newRow("index changed by another program")
        << QByteArray("3;1851;3;;;;;;;;;;;;;;;;\r\n") << QByteArray() << "zapisano z inną treścią"
        << true;
    QTest::newRow("damaged") << QByteArray()
                             << QByteArray("KRQ Wpisownik: miejsca wierszy, wersja 1\nindeks x\n")
                             << "jest uszkodzony lub obcy" << false;
    QTest::newRow("foreign") << QByteArray() << QByteArray("\x89PNG\r\n") << "uszkodzony lub obcy"
                             << false;
}

void TestAnchors::unfitSideFileIsNotApplied()
{
    QFETCH(QByteArray, indexAppended);
    QFETCH(QByteArray, sideFile);
    QFETCH(QString, told);
    QFETCH(bool, setAside);
    IndexWindow window;
    showRuledScan(window);
    window.run("type:1 Down type:2 Up Ctrl+S");
    const QString path = window.dir.filePath("index.b.csv");
    const QString side = path + ".miejsca";
    if (!indexAppended.isEmpty()) {
        QFile index(path);
        QVERIFY(index.open(QIODevice::Append));
        index.write(indexAppended);
    }
    if (!sideFile.isEmpty()) {
        QFile file(side);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(sideFile);
    }

    window.prompter.answer(Prompter::Button::Ok);
    reopen(window, path);
    QCOMPARE(window.form.document().rowCount(), indexAppended.isEmpty() ? 2 : 3);
    QCOMPARE(book(window).anchoredCount(), 0);
    QCOMPARE(window.prompter.questions.size(), 2);
    QVERIFY2(window.prompter.questions.last().text.contains(told),
             qPrintable(window.prompter.questions.last().text));
    QCOMPARE(QFile::exists(side), !setAside);
    QCOMPARE(QFile::exists(side + ".odlozone"), setAside);
}

void TestAnchors::checkPanelListsRowsWithoutPlace()
{
    IndexWindow window;
    window.run("click:akt,1 type:1 Down type:2 Down type:3 Up"); // no scan shown: no place
    showRuledScan(window);
    window.run("click:akt,2 Alt+Return");
    window.form.checker().showPanel();
    CheckPanel &panel = *window.form.checker().panel();
    QComboBox &filter = *panel.levelFilter();
    filter.setFocus();
    QTest::keyClick(&filter, Qt::Key_End);
    QCOMPARE(filter.currentText(), "Wiersze bez miejsca na skanie");
    const auto listedRows = [&panel] {
        QStringList rows;
        const QAbstractItemModel &model = *panel.list()->model();
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.index(row, 0).data().toString();
        return rows.join(u' ');
    };
    QCOMPARE(listedRows(), "1 3");
    window.run("click:akt,3 Alt+Return");
    QCOMPARE(listedRows(), "1");

    // The grid marks the rows with a place at their left edge.
    const auto edge = [&window](int row) {
        const QModelIndex cell = window.grid().model()->index(row - 1, window.column("rok"));
        return window.grid().viewport()->grab().toImage().pixelColor(
            4, window.grid().visualRect(cell).center().y());
    };
    const QColor placed(60, 110, 200);
    QCOMPARE(edge(2), placed);
    QCOMPARE(edge(3), placed);
    QVERIFY(edge(1) != placed);
}

void TestAnchors::killedProgramKeepsPlaces()
{
    // The settings and the journal folder of the program started again.
    TestSettings settings;
    const QString journals = defaultJournalFolder();
    std::vector<RowAnchor> typed;
    {
        IndexWindow window;
        showRuledScan(window);
        // Places given back by undo and redo, one set by Alt+Enter, and rows moved under them.
        window.run("type:1 Down Alt+PgDown type:2 Down type:3 Up click:akt,2 Ctrl+Delete Ctrl+Z");
        window.run("Alt+PgDown Alt+PgDown Alt+Return click:akt,1 Ctrl+Insert");
        window.run("Alt+PgDown Alt+Return Ctrl+Z Ctrl+Y");
        typed = book(window).all();
        QCOMPARE(std::count_if(typed.begin(), typed.end(), [](auto &a) { return a.isSet(); }), 4);
        // The program dies here: its journal stays as the system has it.
        QCoreApplication::sendPostedEvents();
        const QString journal = window.form.recovery().journal().filePath();
        QDir().mkpath(journals);
        QVERIFY(QFile::copy(journal, journals + u'/' + QFileInfo(journal).fileName()));
    }

    ScriptedPrompter prompter;
    prompter.answer(Prompter::Button::Yes); // recover
    prompter.answer(Prompter::Button::Ok);  // how many changes came back
    MainWindow form(prompter);
    form.show();
    QTRY_VERIFY(prompter.allConsumed());
    QCOMPARE(form.document().kind(), IndexKind::Births);
    QCOMPARE(form.anchors().book().all(), typed);
}

QTEST_MAIN(TestAnchors)
#include "tst_anchors.moc"

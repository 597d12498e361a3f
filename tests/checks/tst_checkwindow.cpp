// The register checks in the main window, driven by real keys and clicks: marks painted in the
// corners of cells with problems, the current cell's problems in the status bar, F8 and
// Shift+F8, the check panel, and the context of today's year and the open scans folder.
#include "entry/IndexWindow.h"

#include "checks/CheckPanel.h"
#include "checks/DocumentChecks.h"
#include "checks/IndexChecker.h"
#include "checks/ProblemListModel.h"
#include "checks/ScanFolderNames.h"
#include "checks/ScanNamesReader.h"
#include "grid/IndexGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QSemaphore>
#include <QTableView>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

// The mark painted in the cell's top-right corner, told by its colour: "błąd", "uwaga" or "".
QString paintedMark(IndexWindow &window, const QString &caption, int row)
{
    IndexGrid &grid = window.grid();
    const int column = window.column(caption);
    // Only what is in view gets painted into the picture, so the cell is scrolled to first. The
    // tests count rows from 1 and the model from 0.
    grid.scrollTo(grid.model()->index(row - 1, column));
    const QImage image = grid.viewport()->grab().toImage();
    // The cell's last pixel column is the grid line; the mark hugs the corner inside it.
    const int right = grid.columnViewportPosition(column) + grid.columnWidth(column) - 2;
    // For a cell starting at x = 100 and 80 wide, pixel 179 is the grid line, right is 178 and the
    // pixel read is 177, in the second pixel row from the top. That is one step in from the corner
    // both ways.
    const QColor corner = image.pixelColor(right - 1, grid.rowViewportPosition(row - 1) + 1);
    // The colours are compared exactly, so they have to change together with those the grid
    // paints. A mark of another shade would read as no mark.
    if (corner == QColor(220, 30, 30))
        return QStringLiteral("błąd");
    if (corner == QColor(240, 160, 0))
        return QStringLiteral("uwaga");
    return {};
}

QString statusLine(IndexWindow &window)
{
    // Found by object name, so the label in the form has to keep it.
    return window.form.findChild<QLabel *>(QStringLiteral("cellProblems"))->text();
}

// Opens the panel through its action, as the user would, and returns once it is laid out. Ends the
// run if that never happens, since a function returning a reference cannot use QVERIFY.
CheckPanel &openPanel(IndexWindow &window)
{
    window.form.findChild<QAction *>(QStringLiteral("checkIndex"))->trigger();
    CheckPanel &panel = *window.form.checker().panel();
    // The wait lets the event loop run. Until the list has a height its rows have no place on
    // screen, and a click aimed at one would miss.
    if (!QTest::qWaitFor([&panel] { return panel.list()->viewport()->height() > 0; }))
        qFatal("check panel not shown");
    return panel;
}

// The panel's rows as "row|column|level|message".
QStringList listed(const CheckPanel &panel)
{
    // This is the model the list shows, so rows hidden by the level filter are missing here too.
    const ProblemListModel &model = panel.model();
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < model.columnCount(); ++c)
            fields << model.index(r, c).data().toString();
        rows << fields.join(u'|');
    }
    return rows;
}

QString yearMessage(const QString &typed)
{
    // The upper limit is the current year, so the message is put together here and not written out
    // in the tests.
    return QStringLiteral("Rok „%1” nie jest rokiem od 1500 do %2.")
        .arg(typed)
        .arg(QDate::currentDate().year());
}

} // namespace

// Every test makes its own IndexWindow, so nothing typed or opened in one carries over to another.
// Scripts given to run() name cells as caption and row counted from 1. Checks made straight after
// a script expect the marks to be there already; QTRY_ is used where the result comes through the
// event loop, as with names of scans and the check of a large index.
class TestCheckWindow : public QObject {
    Q_OBJECT
private slots:
    void typedProblemIsMarkedUntilCorrected_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("corrected");
        QTest::newRow("year out of range") << "rok"
                                           << "1480"
                                           << "błąd"
                                           << "1850";
        // The correction is a capital K on purpose: the sex is accepted in either size of letter.
        QTest::newRow("sex neither m nor k") << "płeć"
                                             << "x"
                                             << "błąd"
                                             << "K";
        // A small first letter is a note and not an error, so its mark has the other colour.
        QTest::newRow("name with a small letter") << "1 imię"
                                                  << "ewa"
                                                  << "uwaga"
                                                  << "Ewa";
        QTest::newRow("impossible date") << "data"
                                         << "29.02.1900"
                                         << "błąd"
                                         << "28.02.1900";
    }
    void typedProblemIsMarkedUntilCorrected()
    {
        QFETCH(QString, caption);
        QFETCH(QString, typed);
        QFETCH(QString, mark);
        QFETCH(QString, corrected);
        IndexWindow window;
        // The date row needs a year close to its date. With another year in the row, 28.02.1900
        // could be marked for being far from it, and the corrected cell would not come clean. The
        // row that tests the year itself starts with that cell empty.
        window.setCell("rok", 1, caption == "rok" ? QString() : "1900");
        // The cell has to start unmarked, or the mark found later would prove nothing.
        QCOMPARE(paintedMark(window, caption, 1), QString());

        window.clickCell(caption, 1);
        window.run("type:" + typed + " Return");
        // A wrong value is kept as typed: the checks mark it but never refuse or change it.
        QCOMPARE(window.cell(caption, 1), typed);
        QCOMPARE(paintedMark(window, caption, 1), mark);
        // The neighbours stay unmarked.
        QCOMPARE(paintedMark(window, "akt", 1), QString());

        // Return has moved the cursor on, so the cell is clicked again before the correction.
        window.clickCell(caption, 1);
        window.run("type:" + corrected + " Return");
        QCOMPARE(window.cell(caption, 1), corrected);
        QCOMPARE(paintedMark(window, caption, 1), QString());
    }

    // An act number entered twice marks both rows; changing one clears the other's mark too.
    void marksFollowTheRowsOfTheYear()
    {
        IndexWindow window;
        window.run("click:rok,1 type:1850 Tab type:7 Return");
        window.grid().insertRow(2);
        // Tab takes the typed year and goes on to the act number, so both rows now hold act 7 of
        // 1850.
        window.run("click:rok,2 type:1850 Tab type:7 Return");
        QCOMPARE(paintedMark(window, "akt", 1), "błąd");
        QCOMPARE(paintedMark(window, "akt", 2), "błąd");

        // 8 follows 7 in the same year, so the correction brings no note about a gap. Row 1 was
        // not touched, yet it has to be checked again for its mark to go.
        window.run("click:akt,2 type:8 Return");
        QCOMPARE(paintedMark(window, "akt", 1), QString());
        QCOMPARE(paintedMark(window, "akt", 2), QString());
    }

    void statusBarShowsTheCurrentCellsProblems()
    {
        IndexWindow window;
        window.run("click:rok,1 type:1480 Return");
        // Return went on to the next cell, which has no problem. The line speaks of the current
        // cell only, not of the one just typed in.
        QCOMPARE(statusLine(window), QString());
        // Back to the cell with the problem. Moving the cursor is enough to show the message.
        window.run("Left");
        QCOMPARE(window.cursor(), "rok,1");
        QCOMPARE(statusLine(window), "błąd: " + yearMessage("1480"));
        window.run("type:1851 Return Left");
        QCOMPARE(statusLine(window), QString());
        window.clickCell("1 imię", 1);
        window.run("type:jan Return Left");
        QCOMPARE(statusLine(window), "uwaga: „jan” zaczyna się małą literą.");
        window.run("type:Jan Return Left");
        QCOMPARE(statusLine(window), QString());
    }

    // Problems are visited by row and then by column, wrapping round at both ends. From akt in row
    // 1 the next is 1 imię in the same row, then płeć in row 2, then rok in row 1 again. Shift+F8
    // runs the same circle backwards.
    void f8GoesToTheNextProblemAndShiftF8ToThePrevious()
    {
        IndexWindow window;
        window.setCell("rok", 1, "1480");
        window.setCell("1 imię", 1, "anna");
        window.grid().insertRow(2);
        window.setCell("płeć", 2, "x");
        window.run("click:akt,1");

        QStringList visited;
        for (const char *key : {"F8", "F8", "F8", "Shift+F8", "Shift+F8", "Shift+F8"}) {
            window.run(key);
            visited << window.cursor();
        }
        QCOMPARE(visited,
                 QStringList({"1 imię,1", "płeć,2", "rok,1", "płeć,2", "1 imię,1", "rok,1"}));
        // The keys leave the focus in the grid, so typing can go on in the cell reached.
        QCOMPARE(QApplication::focusWidget(), &window.grid());

        // A cell of a hidden column cannot be current and is passed over.
        window.grid().setColumnVisible(window.column("1 imię"), false);
        // The cursor stands on rok in row 1, and the next problem would be the hidden name. The
        // column still has its problem; F8 just goes past it to row 2.
        window.run("F8");
        QCOMPARE(window.cursor(), "płeć,2");
    }

    // F8 in the cell editor takes the typed text and goes on from that cell.
    void f8WhileTypingKeepsTheTextAndMoves()
    {
        IndexWindow window;
        window.setCell("płeć", 1, "x");
        // F8 is pressed with the editor still open and no Return before it. The text has to be
        // stored first, or the move would lose it.
        window.run("click:rok,1 type:1480 F8");
        QCOMPARE(window.cell("rok", 1), "1480");
        QCOMPARE(window.cursor(), "płeć,1");
        window.run("Shift+F8");
        // Going back finds the year just typed, so it was checked as soon as F8 took it.
        QCOMPARE(window.cursor(), "rok,1");
        QCOMPARE(paintedMark(window, "rok", 1), "błąd");
    }

    void panelListsProblemsAndFollowsTheIndex()
    {
        IndexWindow window;
        window.setCell("rok", 1, "1480");
        window.setCell("1 imię", 1, "anna");
        CheckPanel &panel = openPanel(window);
        const QString year = "1|rok|błąd|" + yearMessage("1480");
        const QString name = "1|1 imię|uwaga|„anna” zaczyna się małą literą.";
        // The same order as F8 follows: by row, then by column.
        QCOMPARE(listed(panel), QStringList({year, name}));
        QCOMPARE(panel.summary()->text(), "Błędy: 1, uwagi: 1");

        window.grid().insertRow(2);
        window.run("click:płeć,2 type:x Return");
        const QString sex = "2|płeć|błąd|Płeć „x” to nie „m” ani „k”.";
        // The open panel takes in the new problem by itself, without being opened again.
        QCOMPARE(listed(panel), QStringList({year, name, sex}));

        // The filter's places are 0 for everything, 1 for errors and 2 for notes. It is set back
        // to 0 below, so that the last list shows both levels.
        panel.levelFilter()->setCurrentIndex(1);
        QCOMPARE(listed(panel), QStringList({year, sex}));
        panel.levelFilter()->setCurrentIndex(2);
        QCOMPARE(listed(panel), QStringList({name}));
        panel.levelFilter()->setCurrentIndex(0);

        window.run("click:rok,1 type:1851 Return");
        QCOMPARE(listed(panel), QStringList({name, sex}));
        // The same text as at the start, but for another error: the year is corrected and the sex
        // in row 2 has taken its place. In between there were two errors.
        QCOMPARE(panel.summary()->text(), "Błędy: 1, uwagi: 1");
    }

    void choosingAProblemMakesItsCellCurrent()
    {
        IndexWindow window;
        window.setCell("1 imię", 1, "anna");
        window.grid().insertRow(2);
        window.setCell("płeć", 2, "x");
        CheckPanel &panel = openPanel(window);
        QTableView &list = *panel.list();

        // List row 1 is the second problem, the sex in row 2 of the index. A single click is
        // enough to choose it.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualRect(panel.model().index(1, 0)).center());
        QCOMPARE(window.cursor(), "płeć,2");
        // The focus may reach the grid a little later than the cursor, so it is waited for.
        QTRY_COMPARE(QApplication::focusWidget(), &window.grid());

        list.setFocus();
        // Making a problem current from the program leaves the cursor alone. It is Return that
        // goes to the cell.
        list.setCurrentIndex(panel.model().index(0, 0));
        Keyboard::key(Qt::Key_Return);
        QCOMPARE(window.cursor(), "1 imię,1");
        QTRY_COMPARE(QApplication::focusWidget(), &window.grid());
    }

    // A problem typed above the chosen one leaves the same problem chosen in the list.
    void panelKeepsTheChosenProblemAsTheIndexChanges()
    {
        IndexWindow window;
        window.grid().insertRow(2);
        window.setCell("płeć", 2, "x");
        CheckPanel &panel = openPanel(window);
        // So far the sex in row 2 is the only problem, so it stands at 0 in the list.
        panel.list()->setCurrentIndex(panel.model().index(0, 0));

        window.clickCell("1 imię", 1);
        window.run("type:anna Return");
        QCOMPARE(panel.model().rowCount(), 2);
        // The new problem of row 1 has pushed the chosen one from 0 to 1, and the choice moved
        // along with it.
        QCOMPARE(panel.list()->currentIndex().row(), 1);
        // Here the model counts rows from 0, so 1 is the second row of the index.
        QCOMPARE(panel.model().problem(1).row, 1);
    }

    void scanFilesAreLookedForInTheOpenFolder()
    {
        IndexWindow window;
        window.setCell("plik", 1, "b.jpg");
        // With no folder open there is nothing to look in, so a file name is not marked.
        QCOMPARE(paintedMark(window, "plik", 1), QString());

        window.openScans(window.makeScans({{"a.jpg", QSize(40, 30)}, {"tom/c.jpg", {40, 30}}}));
        QTRY_COMPARE(paintedMark(window, "plik", 1), "uwaga");
        // c.jpg lies in the subfolder tom, yet its bare name is enough. The names are known by
        // now, so the result is there at once.
        window.run("click:plik,1 type:c.jpg Return");
        QCOMPARE(paintedMark(window, "plik", 1), QString());

        // Another folder: the names are its own.
        const QString other = window.dir.filePath("inne");
        QDir().mkpath(other);
        // Only the name matters, so the file is left empty.
        QFile(other + "/b.jpg").open(QIODevice::WriteOnly);
        window.openScans(other);
        // c.jpg belonged to the first folder. Its mark shows that those names were dropped and not
        // added to.
        QTRY_COMPARE(paintedMark(window, "plik", 1), "uwaga");
        window.setCell("plik", 1, "b.jpg");
        QCOMPARE(paintedMark(window, "plik", 1), QString());
    }

    // A scans tree of a million entries on a slow disk takes minutes to walk: the window
    // answers the indexer's keys meanwhile, and the marks come once the names are known.
    void scanNamesAreLearnedOffTheWindowThread()
    {
        IndexWindow window;
        // Makes room for the three rows used below.
        window.form.document().insertRows(1, 2);
        window.setCell("plik", 1, "b.jpg");
        const QThread *windowThread = QThread::currentThread();
        // Written by the thread that walks the folder and read by the window's, hence atomic.
        std::atomic<bool> walkedOnWindowThread = false;
        // Starts with nothing to take, so the walk stands still until the test releases it. This
        // plays the slow disk.
        QSemaphore diskAnswers;
        window.form.checker().scanNames().setLister(
            [&](const QString &folder, const std::atomic<bool> &) {
                // On the window's thread the lister must not wait: that thread is the one that
                // releases the semaphore, and it would be stuck for good. It leaves a sign
                // instead, and the test fails on that.
                if (QThread::currentThread() == windowThread)
                    walkedOnWindowThread = true;
                else
                    diskAnswers.acquire();
                return scanFolderNames(folder);
            });
        window.openScans(window.makeScans({{"a.jpg", QSize(40, 30)}, {"tom/c.jpg", {40, 30}}}));
        // Looked at as soon as openScans returns, which it has to do although the walk is still
        // held up.
        QVERIFY(!walkedOnWindowThread);

        // The disk has not answered: the window types, and marks no file missing yet.
        window.run("click:plik,2 type:tom Return");
        QCOMPARE(window.cell("plik", 2), QStringLiteral("tom"));
        window.run("click:plik,1 type:c.jpg Return");
        QCOMPARE(window.cell("plik", 1), QStringLiteral("c.jpg"));
        window.run("click:plik,3 type:x.jpg Return");
        // x.jpg is in neither folder, but a missing name cannot be told from one not yet read, so
        // there is no mark for now.
        QCOMPARE(paintedMark(window, "plik", 3), QString());

        diskAnswers.release();
        // The mark on the missing file shows that the names have come. Only after that do the two
        // unmarked cells below mean anything.
        QTRY_COMPARE(paintedMark(window, "plik", 3), "uwaga");
        QCOMPARE(paintedMark(window, "plik", 1), QString());
        QCOMPARE(paintedMark(window, "plik", 2), QString()); // a folder's name
    }

    // The names of a folder left before its walk ended never come: those of the folder
    // opened last stay.
    void namesOfAFolderLeftNeverCome()
    {
        IndexWindow window;
        window.setCell("plik", 1, "b.jpg");
        // The slow folder has b.jpg and the other one is empty. The mark on b.jpg therefore tells
        // whose names are in use: it would vanish if the slow folder's came through.
        const QString slow = window.makeScans({{"b.jpg", QSize(40, 30)}});
        const QString other = window.dir.filePath("inne");
        QDir().mkpath(other);
        QSemaphore slowDiskAnswers;
        std::atomic<bool> slowWalkStopped = false;
        window.form.checker().scanNames().setLister(
            [&](const QString &folder, const std::atomic<bool> &cancelled) {
                if (folder == slow) {
                    slowDiskAnswers.acquire();
                    // Read after the wait, by which time the other folder is open and the walk
                    // should have been told to stop.
                    slowWalkStopped = cancelled.load();
                }
                // The lister returns its names even when told to stop, so keeping them out is left
                // to the code that receives them.
                return scanFolderNames(folder);
            });
        window.openScans(slow);
        window.openScans(other);
        // The second folder's names arrive while the first walk is still held up, so a new walk
        // does not wait for the old one to end.
        QTRY_COMPARE(paintedMark(window, "plik", 1), "uwaga");

        slowDiskAnswers.release();
        QTRY_VERIFY(slowWalkStopped);
        QCoreApplication::processEvents(); // whatever it might have posted
        QCOMPARE(paintedMark(window, "plik", 1), "uwaga");
    }

    // Tens of thousands of entries in many folders, walked for real: the names deep in the
    // tree come.
    void largeScansFolder()
    {
        IndexWindow window;
        const QString folder = window.dir.filePath("duzy");
        // 40 volumes of 500 pages make 20,000 files, each two folders deep.
        for (int volume = 0; volume < 40; ++volume) {
            const QString path = QStringLiteral("%1/tom%2/rok").arg(folder).arg(volume);
            QVERIFY(QDir().mkpath(path));
            for (int page = 0; page < 500; ++page)
                QFile(QStringLiteral("%1/%2_%3.jpg").arg(path).arg(volume).arg(page))
                    .open(QIODevice::WriteOnly);
        }
        window.form.document().insertRows(1, 2);
        window.setCell("plik", 1, "39_499.jpg");
        // Volumes are numbered 0 to 39, so there is no 40_0.jpg, while 39_499.jpg is the very last
        // file written.
        window.setCell("plik", 2, "40_0.jpg");
        window.openScans(folder);
        window.run("click:plik,3 type:17_250.jpg Return");
        QCOMPARE(window.cell("plik", 3), QStringLiteral("17_250.jpg"));
        // Waiting for the missing file comes first: until the names are known nothing is marked,
        // and the two checks below would pass without proving anything.
        QTRY_COMPARE(paintedMark(window, "plik", 2), "uwaga");
        QCOMPARE(paintedMark(window, "plik", 1), QString());
        QCOMPARE(paintedMark(window, "plik", 3), QString());
    }

    // An opened index learns its columns after its content: it is checked with them.
    void openedIndexIsChecked()
    {
        IndexWindow window;
        const QString path = window.dir.filePath("stary.b.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("b_lp;b_rok;b_aktnr;b_aktsufix;b_imie1;b_imiona;b_nazorg;b_nazwsp;b_nazvel;"
                   "b_plec;b_miejsc;b_plik;b_uwagi;b_data;b_imieojca;b_imiematki;b_nazmatki;"
                   "b_idautor;b_idwer\r\n"
                   "1;1480;1;;Jan;;Nowak;Nowak;;m;;;;;;;;;\r\n");
        // Closed before the window opens it, so that all the bytes are on disk.
        file.close();
        // The answers are laid ready before the action is triggered, because it asks for them
        // while it runs.
        window.prompter.answer(Prompter::Button::No);
        window.prompter.answerFile(path);
        window.form.findChild<QAction *>(QStringLiteral("openIndex"))->trigger();
        QCOMPARE(window.cell("rok", 1), "1480");
        // No waiting here: an index this small is checked as part of opening it.
        QCOMPARE(paintedMark(window, "rok", 1), "błąd");
        // A good value in another column stays unmarked, so the problem is tied to the right
        // column.
        QCOMPARE(paintedMark(window, "1 imię", 1), QString());
    }

    // A large index is shown before it is checked; the rows typed in meanwhile are checked as
    // they stand, and the marks come once the whole check is done.
    void largeIndexIsShownBeforeItsMarks()
    {
        IndexWindow window;
        const QString path = window.dir.filePath("duzy.b.csv");
        QByteArray bytes = "b_lp;b_rok;b_aktnr;b_aktsufix;b_imie1;b_imiona;b_nazorg;b_nazwsp;"
                           "b_nazvel;b_plec;b_miejsc;b_plik;b_uwagi;b_data;b_imieojca;"
                           "b_imiematki;b_nazmatki;b_idautor;b_idwer\r\n";
        // Just over the number of rows checked at once, so the check is put off. Rows 2500 and
        // 2600 have to exist, so the limit may not fall below 1600.
        const int rows = DocumentChecks::kRowsCheckedAtOnce + 1000;
        for (int row = 1; row <= rows; ++row)
            bytes += QByteArray::number(row) + (row == 2500 || row == 2600 ? ";1480;" : ";1850;") +
                     QByteArray::number(row) + ";;Jan;;Nowak;Nowak;;m;;;;;;;;;\r\n";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        window.prompter.answer(Prompter::Button::No);
        window.prompter.answerFile(path);
        window.form.findChild<QAction *>(QStringLiteral("openIndex"))->trigger();

        const DocumentChecks &checks = window.form.checker().checks();
        // Nothing has let the event loop run on purpose since the index was opened, so the check
        // of the whole is still to come.
        QVERIFY(checks.isCheckingWhole());
        QCOMPARE(window.cell("rok", rows), "1850");
        // This row was opened with a wrong year, yet has no mark before the check is done.
        QCOMPARE(paintedMark(window, "rok", 2500), QString());
        // One edit makes a good row wrong and the other a wrong row good. The finished check has
        // to go by the text as it is now and not as it was opened.
        for (const auto &[row, typed] : {std::pair(3, "1480"), std::pair(2600, "1851")}) {
            window.grid().scrollTo(window.grid().model()->index(row - 1, window.column("rok")));
            window.clickCell("rok", row);
            window.run(QStringLiteral("type:%1 Return").arg(typed));
            QCOMPARE(window.cell("rok", row), typed);
        }
        // Confirms that both edits fell within the check. Had it ended earlier, the test would not
        // show what it is meant to.
        QVERIFY(checks.isCheckingWhole());

        QTRY_VERIFY(!checks.isCheckingLater());
        // Row 2500 was wrong from the start, row 3 became wrong, row 2600 was corrected and row 4
        // was never touched.
        QCOMPARE(paintedMark(window, "rok", 2500), "błąd");
        QCOMPARE(paintedMark(window, "rok", 3), "błąd");
        QCOMPARE(paintedMark(window, "rok", 2600), QString());
        QCOMPARE(paintedMark(window, "rok", 4), QString());
    }
};

// The tests paint and click real widgets, so a full QApplication is needed here.
QTEST_MAIN(TestCheckWindow)
#include "tst_checkwindow.moc"

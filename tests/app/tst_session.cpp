// The session from one run to the next: the window, the splitters, the scans folder with its
// scan and open folders, the viewer's fit, the last index with its current cell, the grid's
// font size; and a first start with nothing stored, as it always was.
#include "SessionFixture.h"
#include "viewer/ScanTreeClicks.h"

#include "app/GridFontSize.h"
#include "dialogs/ConfigurationDialog.h"
#include "dialogs/SettingsCommands.h"
#include "files/IndexLifecycle.h"
#include "grid/IndexColumns.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/IndexDocument.h"
#include "support/Keyboard.h"
#include "support/TestSettings.h"
#include "viewer/ScanTree.h"
#include "viewer/ScanView.h"
#include "viewer/ScanViewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>

namespace {

// The name is the object name of a QSplitter somewhere under the window. It must exist, because
// the found pointer is used straight away.
QList<int> splitterSizes(const MainWindow &form, const char *name)
{
    return form.findChild<QSplitter *>(QLatin1String(name))->sizes();
}

// Keyboard focus takes effect in an active window, so a test that sends keys calls this before
// setFocus.
void activate(QWidget &window)
{
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace

// Where a restart is tested, the first window lives in an inner block and is destroyed before the
// second start, so the second has to get its state from what was stored. The settings and the
// prompter are declared before the form and therefore outlive it.
class TestSession : public QObject {
    Q_OBJECT
private slots:
    void firstStartIsTheOriginalOne()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        const auto form = SessionFixture::start(prompter);
        QCOMPARE(form->size(), QSize(711, 508));
        const QRect screen = form->screen()->availableGeometry();
        // The offscreen platform's window frame moves the centre by a pixel or two.
        const QPoint offCentre = form->frameGeometry().center() - screen.center();
        // The distance is the sum of both axes: 2 pixels off each way gives 4 and passes, 3 and 2
        // give 5 and fail.
        QVERIFY2(offCentre.manhattanLength() <= 4, "not centred on the screen");
        QCOMPARE(form->windowTitle(), MainWindow::kStartCaption);
        QVERIFY(!form->viewer().panel()->isVisible());
        QVERIFY(!form->grid().isVisible());
        QCOMPARE(form->lifecycle().fileName(), QString());
        QCOMPARE(form->gridFontSize().percent(), 100);
        // A first start must not stop to ask for anything, neither a question nor a file.
        QVERIFY(prompter.questions.isEmpty());
        QVERIFY(prompter.fileRequests.isEmpty());
    }

    void sessionComesBackAfterRestart_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("a window of its own size") << false;
        QTest::newRow("maximised") << true;
    }
    void sessionComesBackAfterRestart()
    {
        QFETCH(bool, maximised);
        TestSettings settings;
        // Set before the first start, because without this option the last index stays closed
        // after a restart.
        TestSettings::put({{QStringLiteral("OtwierajOstatni"), 1}});
        SessionFixture files;
        const QString index = files.writeIndex(QStringLiteral("parafia.b.csv"));
        // Kept outside the block so that the first window's measurements are still there to
        // compare once it is gone.
        QRect placed;
        QList<int> panelSizes, gridSizes;
        int currentColumn = -1;
        {
            ScriptedPrompter prompter;
            const auto form = SessionFixture::start(prompter);
            // Moved and resized away from the 711 by 508 of a first start, so a second window that
            // merely took the defaults would fail the comparison.
            form->setGeometry(QRect(form->pos() + QPoint(20, 30), QSize(820, 640)));
            // The answer has to be queued before the command, which asks for the folder while it
            // runs.
            prompter.answerFile(files.scans());
            SessionFixture::trigger(*form, "openScansFolder");
            ScanTree &tree = *form->viewer().tree();
            // The folder is expanded first, since b.jpg lies inside it and has no row to click
            // until then.
            ScanTreeClicks::clickExpandButton(tree, QStringLiteral("r1851"));
            ScanTreeClicks::clickEntry(tree, QStringLiteral("b.jpg"));
            QVERIFY(!form->viewer().scan().isNull());
            form->viewer().runCommand(ViewerCommand::FitWidth);

            SessionFixture::openIndex(*form, prompter, index);
            QCOMPARE(form->lifecycle().fileName(), index);
            QSplitter *viewerSplitter = form->findChild<QSplitter *>("viewerSplitter");
            QSplitter *gridSplitter = form->findChild<QSplitter *>("gridSplitter");
            // The two sizes add up to the full width although the handle takes some of it, so the
            // splitter adjusts them. That is why the sizes are read back below rather than
            // expected as 230 and the rest.
            viewerSplitter->setSizes({230, viewerSplitter->width() - 230});
            gridSplitter->setSizes({gridSplitter->height() - 300, 300});
            panelSizes = viewerSplitter->sizes();
            gridSizes = gridSplitter->sizes();
            placed = form->geometry();
            IndexGrid &grid = form->grid();
            // The column is found by its tag, not by a fixed position, and its number is kept for
            // the check after the restart.
            currentColumn = grid.document().columnWithTag(Catalogue::kActNumber);
            // The column comes first, then the row. Row 3 is used so that a cursor left at the top
            // after the restart would be noticed.
            QVERIFY(grid.setCurrentCell(currentColumn, 3));
            if (maximised) {
                form->showMaximized();
                // The window system may apply the state later; closing before it arrives could
                // store a window that is not maximised.
                QTRY_VERIFY(form->isMaximized());
            }

            // Closing with an index open asks a question, so No is queued first. The allConsumed
            // check then proves that the question was really asked.
            prompter.answer(Prompter::Button::No);
            QVERIFY(form->close());
            QVERIFY(prompter.allConsumed());
        }

        ScriptedPrompter prompter;
        const auto form = SessionFixture::start(prompter);
        QCOMPARE(form->isMaximized(), maximised);
        // The geometry and splitter sizes were measured before maximising, so they can be compared
        // only for the window of its own size.
        if (!maximised) {
            QCOMPARE(form->geometry(), placed);
            QCOMPARE(splitterSizes(*form, "viewerSplitter"), panelSizes);
        }
        // The scans come back at once, as they were left.
        ScanTree &tree = *form->viewer().tree();
        QCOMPARE(tree.scansRoot(), files.scans());
        QVERIFY(form->viewer().panel()->isVisible());
        QCOMPARE(tree.selectedRelativePath(), QStringLiteral("r1851/b.jpg"));
        QCOMPARE(tree.expandedFolders(), QStringList{QStringLiteral("r1851")});
        // The width tells which scan was decoded: b.jpg is 480 wide, while a.jpg of the same
        // fixture is 320.
        QTRY_COMPARE(form->viewer().scan().width(), 480); // decoded off the window's thread
        QCOMPARE(form->viewer().fit(), Viewport::Fit::Width);
        // The last index is opened again, its current cell where it was.
        QTRY_COMPARE(form->lifecycle().fileName(), index);
        QCOMPARE(form->windowTitle(), MainWindow::kTitlePrefix + " (" + index + ")");
        QCOMPARE(form->grid().currentRow(), 3);
        QCOMPARE(form->grid().currentColumn(), currentColumn);
        // The grid's splitter may settle after the index is open, so its sizes are waited for.
        if (!maximised)
            QTRY_COMPARE(splitterSizes(*form, "gridSplitter"), gridSizes);
        QVERIFY(prompter.questions.isEmpty());
    }

    // Off by default: the last index waits for the indexer, the scans come back all the same.
    void lastIndexStaysClosedUnlessConfigured()
    {
        TestSettings settings;
        SessionFixture files;
        const QString index = files.writeIndex(QStringLiteral("parafia.b.csv"));
        {
            ScriptedPrompter prompter;
            const auto form = SessionFixture::start(prompter);
            SessionFixture::openIndex(*form, prompter, index);
            prompter.answer(Prompter::Button::No);
            QVERIFY(form->close());
        }
        ScriptedPrompter prompter;
        const auto form = SessionFixture::start(prompter);
        // Lets work queued by the start run first; otherwise an index opened a moment later would
        // go unnoticed.
        QCoreApplication::processEvents();
        QCOMPARE(form->lifecycle().fileName(), QString());
        QVERIFY(!form->grid().isVisible());
        QCOMPARE(form->windowTitle(), MainWindow::kStartCaption);
    }

    // A scans folder, scan or last index gone since is passed over without a word.
    void goneSinceIsPassedOver()
    {
        TestSettings settings;
        TestSettings::put({{QStringLiteral("OtwierajOstatni"), 1}});
        QString index;
        {
            // The fixture belongs to this block, so its scans and index are gone by the second
            // start, while their paths remain in the settings. The form is declared later and so
            // is destroyed before the files.
            SessionFixture files;
            index = files.writeIndex(QStringLiteral("parafia.b.csv"));
            ScriptedPrompter prompter;
            const auto form = SessionFixture::start(prompter);
            prompter.answerFile(files.scans());
            SessionFixture::trigger(*form, "openScansFolder");
            ScanTreeClicks::clickEntry(*form->viewer().tree(), QStringLiteral("a.jpg"));
            SessionFixture::openIndex(*form, prompter, index);
            prompter.answer(Prompter::Button::No);
            QVERIFY(form->close());
        }
        ScriptedPrompter prompter;
        const auto form = SessionFixture::start(prompter);
        QCoreApplication::processEvents();
        QVERIFY(!form->viewer().panel()->isVisible());
        QCOMPARE(form->lifecycle().fileName(), QString());
        QVERIFY(prompter.questions.isEmpty());
    }

    // "Otwieraj ostatni indeks przy starcie": off at first, stored on OK beside AutorID.
    void openLastIndexOption()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        const auto form = SessionFixture::start(prompter);
        ConfigurationDialog &dialog = form->settings().configurationDialog();
        QCOMPARE(dialog.openLastIndexBox()->text(),
                 QStringLiteral("Otwieraj ostatni indeks przy starcie"));
        // The handler is only queued here; it runs when the configuration command below shows the
        // dialog.
        prompter.answerDialog([&](QDialog &shown) {
            QVERIFY(!dialog.openLastIndexBox()->isChecked());
            // A check box reacts to clicks on its indicator and label, not on empty space to the
            // right. The click therefore goes near the left edge, at half the height, instead of
            // the middle of a possibly wider box.
            QTest::mouseClick(dialog.openLastIndexBox(), Qt::LeftButton, {},
                              QPoint(8, dialog.openLastIndexBox()->height() / 2));
            shown.accept();
        });
        SessionFixture::trigger(*form, "configuration");
        QVERIFY(form->configuration().openLastIndex());
        QVERIFY2(TestSettings::contents().contains(QStringLiteral("OtwierajOstatni=1")),
                 qPrintable(TestSettings::contents().join(u' ')));

        prompter.answerDialog([&](QDialog &shown) {
            // The dialog opened again must show the stored choice before it is switched back.
            QVERIFY(dialog.openLastIndexBox()->isChecked());
            dialog.openLastIndexBox()->click();
            shown.accept();
        });
        SessionFixture::trigger(*form, "configuration");
        QVERIFY(!form->configuration().openLastIndex());
        // Switched off, the option leaves no line at all, rather than one with the value 0.
        for (const QString &line : TestSettings::contents())
            QVERIFY2(!line.startsWith(QStringLiteral("OtwierajOstatni")), qPrintable(line));
    }

    // Ctrl+plus, Ctrl+minus and Ctrl+0 from the grid: the letters, the rows and the columns
    // grow and shrink together; the widths kept stay those of 100 %.
    void fontSizeKeys()
    {
        TestSettings settings;
        SessionFixture files;
        const QString index = files.writeIndex(QStringLiteral("parafia.b.csv"));
        {
            ScriptedPrompter prompter;
            const auto form = SessionFixture::start(prompter);
            SessionFixture::openIndex(*form, prompter, index);
            activate(*form);
            IndexGrid &grid = form->grid();
            grid.setFocus();
            const int year = grid.document().columnWithTag(Catalogue::kYear);
            // The own width is the column's width at 100 %, apart from what is on the screen at
            // the current font size.
            const int ownWidth = grid.columnOwnWidth(year);
            const qreal points = grid.font().pointSizeF();
            const int rowHeight = grid.rowHeight(0);

            Keyboard::key(Qt::Key_Plus, Qt::ControlModifier);
            // On many layouts plus is Shift with the equals key, so the bare equals key enlarges
            // too. The two presses together lead to 125 %.
            Keyboard::key(Qt::Key_Equal, Qt::ControlModifier);
            QCOMPARE(form->gridFontSize().percent(), 125);
            QCOMPARE(grid.font().pointSizeF(), points * 1.25);
            QVERIFY(grid.rowHeight(0) > rowHeight);
            // An own width of 90 would show as 112.5, rounded to 113, while the own width stays
            // 90.
            QCOMPARE(grid.columnWidth(year), qRound(ownWidth * 1.25));
            QCOMPARE(grid.columnOwnWidth(year), ownWidth);

            // A border dragged at 125 % is kept in the units of 100 %.
            grid.horizontalHeader()->resizeSection(year, 100);
            // 100 pixels on the screen divided by 1.25 gives 80.
            QCOMPARE(grid.columnOwnWidth(year), 80);
            // The catalogue has to receive the 80 and not the 100 on the screen, or the column
            // would grow again with each rescaling.
            StoreColumnWidths(grid);
            QCOMPARE(Catalogue::definition(IndexKind::Births, Catalogue::kYear).width, 80);

            Keyboard::key(Qt::Key_0, Qt::ControlModifier);
            QCOMPARE(form->gridFontSize().percent(), 100);
            QCOMPARE(grid.font().pointSizeF(), points);
            QCOMPARE(grid.rowHeight(0), rowHeight);
            // The font and rows return to their first sizes, but the column shows the dragged
            // width, not the one it began with.
            QCOMPARE(grid.columnWidth(year), 80);

            // Twenty presses are more than there are steps, so the size stops at its lower limit
            // of 70 %. The same is done upwards to 300 %.
            for (int i = 0; i < 20; ++i)
                Keyboard::key(Qt::Key_Minus, Qt::ControlModifier);
            QCOMPARE(form->gridFontSize().percent(), 70);
            QVERIFY(grid.rowHeight(0) < rowHeight);
            for (int i = 0; i < 20; ++i)
                Keyboard::key(Qt::Key_Plus, Qt::ControlModifier);
            QCOMPARE(form->gridFontSize().percent(), 300);
            // One press leaves the upper limit at once, so presses made beyond it are not counted
            // up. The resulting 250 % is neither the default nor a limit, which makes it a telling
            // value for the restart.
            Keyboard::key(Qt::Key_Minus, Qt::ControlModifier);
            QCOMPARE(form->gridFontSize().percent(), 250);

            prompter.answer(Prompter::Button::No);
            QVERIFY(form->close());
        }
        ScriptedPrompter prompter;
        const auto form = SessionFixture::start(prompter);
        // No index is opened in this second run, so the font size has to come back without one.
        QCOMPARE(form->gridFontSize().percent(), 250);
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"

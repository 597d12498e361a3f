/*
 * Drives the start page from the keyboard inside a real main window and checks what the user would
 * then see. Each test prepares its settings, files and scripted answers first, then builds and
 * shows the window, sends keys, and waits for the effect. The prompter stands in for the dialogs:
 * it hands out the queued answers and records the requests and questions, which the tests compare.
 * The page should stay while no index or scan has been opened, and go away once one has.
 */
#include "app/MainWindow.h"
#include "grid/IndexGrid.h"
#include "model/SessionStore.h"
#include "model/UserMessages.h"
#include "start/StartPage.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSettings.h"
#include "viewer/ScanFixtures.h"
#include "viewer/ScanTree.h"
#include "viewer/ScanViewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// A births index of 19 columns with one row. The row has to keep 19 fields too: 57 falls under
// b_idautor, and the semicolon after it leaves b_idwer empty. The text goes to the file up to its
// terminating zero, so it must not contain one.
constexpr char kIndexBytes[] =
    "b_lp;b_rok;b_aktnr;b_aktsufix;b_imie1;b_imiona;b_nazorg;b_nazwsp;b_nazvel;b_plec;"
    "b_miejsc;b_plik;b_uwagi;b_data;b_imieojca;b_imiematki;b_nazmatki;b_idautor;b_idwer\r\n"
    "1;1850;12;;Jan;;Kowalski;Kowalski;;M;Zagórze;s001.jpg;;;;;;57;\r\n";

// Finds the page by its object name, and gives null if the window has no such child; the callers
// use the result without asking.
StartPage *pageOf(MainWindow &window)
{
    return window.findChild<StartPage *>(QStringLiteral("startPage"));
}

// Searches anew on each call, so the count is right after an entry has been taken off the list.
QList<QPushButton *> recentButtons(MainWindow &window)
{
    return pageOf(window)->findChildren<QPushButton *>(QStringLiteral("recentIndex"));
}

// Waits until the window is active, not merely exposed: the tests send keys to
// QApplication::focusWidget(), which is null while no window of the program has the focus.
void showWindow(MainWindow &window)
{
    window.resize(1500, 950);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace

class TestStartPage : public QObject {
    Q_OBJECT
private slots:
    // Each command by its Alt key, from the page shown in place of the scan view.
    void altKeysCarryOutCommands_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        // The kind travels as an int, so the test data needs no registered type for the enum.
        QTest::addColumn<int>("fileKind");
        QTest::addColumn<QString>("suffix");
        using Kind = ScriptedPrompter::FileKind;
        QTest::newRow("births") << (Qt::ALT | Qt::Key_U) << int(Kind::Save) << "b.csv";
        QTest::newRow("marriages") << (Qt::ALT | Qt::Key_A) << int(Kind::Save) << "m.csv";
        QTest::newRow("deaths") << (Qt::ALT | Qt::Key_Z) << int(Kind::Save) << "d.csv";
        QTest::newRow("open") << (Qt::ALT | Qt::Key_O) << int(Kind::Open) << "";
        QTest::newRow("scans") << (Qt::ALT | Qt::Key_F) << int(Kind::Folder) << "";
    }
    void altKeysCarryOutCommands()
    {
        QFETCH(QKeyCombination, key);
        QFETCH(int, fileKind);
        QFETCH(QString, suffix);
        TestSettings settings;
        ScriptedPrompter prompter;
        // No file name stands for the user giving up the dialog, so the command gets as far as
        // asking and no further.
        prompter.answerFile(std::nullopt);
        // The window keeps using the prompter, so the prompter is declared first and outlives it.
        MainWindow window(prompter);
        showWindow(window);
        QVERIFY(pageOf(window)->isVisible());

        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        QTRY_COMPARE(prompter.fileRequests.size(), 1);
        QCOMPARE(int(prompter.fileRequests[0].kind), fileKind);
        QCOMPARE(prompter.fileRequests[0].request.defaultSuffix, suffix);
        // Given up: still no index, the page stays.
        QVERIFY(pageOf(window)->isVisible());
    }

    // The scans folder chosen from the page is named under its button; a scan chosen in the
    // tree takes the page away, for the scan to be seen.
    void scanChosenShowsTheView()
    {
        TestSettings settings;
        // Written before the window exists, so the scan is already in the folder when the page
        // opens it. The settings folder doubles as the scans folder.
        ScanFixtures::writeJpeg(settings.path() + "/s001.jpg", ScanFixtures::tiledScan(64, 48));
        ScriptedPrompter prompter;
        prompter.answerFile(settings.path());
        MainWindow window(prompter);
        showWindow(window);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        auto *folder = pageOf(window)->findChild<QLabel *>(QStringLiteral("scansFolder"));
        QTRY_VERIFY(folder->isVisible());
        QVERIFY(folder->text().endsWith(QDir::toNativeSeparators(settings.path())));
        QVERIFY(pageOf(window)->isVisible());

        ScanTree *tree = window.viewer().tree();
        tree->setFocus();
        // Home sets a known starting row whatever was current before, and Down steps to the next
        // one. Moving there is enough to choose the scan, with no Enter.
        QTest::keyClick(tree, Qt::Key_Home);
        QTest::keyClick(tree, Qt::Key_Down);
        QTRY_VERIFY(!pageOf(window)->isVisible());
        QVERIFY(prompter.allConsumed());
    }

    // A scans folder that cannot be read is told, with what to do, and nothing is shown.
    void unreadableScansFolder()
    {
        TestSettings settings;
        // A path inside the test's own folder that nothing creates, so reading it must fail.
        const QString gone = settings.path() + QStringLiteral("/nie-ma-mnie");
        ScriptedPrompter prompter;
        prompter.answerFile(gone);
        prompter.answer(Prompter::Button::Ok);
        MainWindow window(prompter);
        showWindow(window);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);

        QTRY_COMPARE(prompter.questions.size(), 1);
        // What happened and what to do about it make one text, joined by a carriage return.
        QCOMPARE(prompter.questions[0].text,
                 messageText(MessageId::ScansFolderUnreadable).arg(QDir::toNativeSeparators(gone)) +
                     u'\r' + messageAdvice(MessageId::ScansFolderUnreadable));
        // The expected text above comes from the same message functions as the program's, so this
        // one phrase is checked literally.
        QVERIFY(prompter.questions[0].text.contains(QStringLiteral("Otwórz folder ze zdjęciami")));
        QVERIFY(window.viewer().tree()->scansRoot().isEmpty());
        QVERIFY(!pageOf(window)->findChild<QLabel *>(QStringLiteral("scansFolder"))->isVisible());
        QVERIFY(pageOf(window)->isVisible());
        QVERIFY(prompter.allConsumed());
    }

    // The recent indexes with their kind, folder and last save; one no longer there is
    // greyed, says so, and choosing it tells and takes it off the list. Arrows walk the
    // buttons; an index opened from the page takes it away and shows the grid.
    void recentIndexes()
    {
        TestSettings settings;
        const QString kept = settings.path() + QStringLiteral("/parafia.b.csv");
        const QString gone = settings.path() + QStringLiteral("/zniknal.m.csv");
        {
            // The inner block closes the file, and so flushes it, before the window is built and
            // can look at it.
            QFile file(kept);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kIndexBytes);
        }
        // Only paths are stored, and the second has no file behind it. Its button can therefore
        // learn the kind of index from the name alone: ".m.csv" gives marriages.
        storeRecentIndexes({kept, gone});
        ScriptedPrompter prompter;
        prompter.answer(Prompter::Button::Ok);
        MainWindow window(prompter);
        showWindow(window);

        QList<QPushButton *> recent = recentButtons(window);
        QCOMPARE(recent.size(), 2);
        // The ampersand makes the digit an Alt key. Numbering of the recent indexes starts at 2,
        // so the first entry answers to Alt+2 and the second to Alt+3.
        QVERIFY2(recent[0]->text().startsWith("&2  parafia.b.csv — indeks urodzeń\n"),
                 qPrintable(recent[0]->text()));
        QVERIFY(recent[0]->text().contains(" — zapisany "));
        QVERIFY(recent[1]->text().startsWith("&3  zniknal.m.csv — indeks małżeństw\n"));
        QVERIFY(recent[1]->text().endsWith(" — nie ma pliku"));
        QVERIFY(recent[1]->styleSheet().contains("gray"));
        QVERIFY(!recent[0]->styleSheet().contains("gray"));

        // From "Otwórz indeks..." down to the first recent one, then round from the top.
        QWidget *first = QApplication::focusWidget();
        QCOMPARE(first->objectName(), "newBirths");
        // Four steps lead from newBirths to the first recent index; openIndex is the third, as the
        // single step back up shows.
        for (int step = 0; step < 4; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), recent[0]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget()->objectName(), "openIndex");
        // Sent to the first button itself, not to the one with the focus, to show that Up from the
        // top goes round to the other end.
        QTest::keyClick(first, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget()->objectName(), "openScansFolder");

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::AltModifier);
        QTRY_COMPARE(prompter.questions.size(), 1);
        // What happened and what to do next.
        QCOMPARE(prompter.questions[0].text,
                 QStringLiteral("Nie ma już pliku %1.\rUsunięto go z listy ostatnio otwieranych. "
                                "Jeśli plik przeniesiono, otwórz go z nowego miejsca przez "
                                "„Otwórz indeks”.")
                     .arg(QDir::toNativeSeparators(gone)));
        // The entry goes once the message has been answered, so the buttons are polled instead of
        // being counted at once.
        QTRY_COMPARE(recentButtons(window).size(), 1);
        QCOMPARE(loadRecentIndexes(), QStringList{kept});
        QVERIFY(pageOf(window)->isVisible());

        // The index that was kept stood before the one removed, so it still answers to Alt+2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::AltModifier);
        QTRY_VERIFY(!pageOf(window)->isVisible());
        QCOMPARE(window.document().kind(), IndexKind::Births);
        QVERIFY(window.grid().isVisible());
        QVERIFY(prompter.allConsumed());
    }
};

// The page consists of widgets, so the test needs the full QApplication that this macro creates.
QTEST_MAIN(TestStartPage)
#include "tst_startpage.moc"

/*
 * Checks the main window as a user meets it: its first look, its menus and shortcuts, the splitter
 * bars, the help messages and what happens when a command throws. Commands are run by triggering
 * the window's own actions, found by object name, while a scripted prompter stands in for the
 * dialogs, handing out answers queued beforehand and recording the questions asked. The order of
 * construction matters: settings first, then the prompter, then the window that refers to it, so
 * that the window is destroyed before what it uses. Tests that look at geometry, visibility or
 * focus also show the window and wait until it is exposed.
 */
#include "app/MainWindow.h"
#include "grid/IndexGrid.h"
#include "start/StartPage.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSettings.h"
#include "viewer/ScanView.h"
#include "viewer/ScanViewer.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>

#include <new>
#include <stdexcept>

// Throws from the open dialog, as a command that hits a broken invariant or runs out of
// memory would, so the menu's edge is reached by a real command.
class ThrowingPrompter : public ScriptedPrompter {
public:
    // Only the file dialog throws. Questions still go to ScriptedPrompter, so the error message
    // that follows can be answered and inspected.
    std::optional<QString> openFileName(const FileRequest &) override
    {
        // Two exception types, because the window words its message differently for lack of memory
        // and for other errors.
        if (outOfMemory)
            throw std::bad_alloc();
        throw std::logic_error("niezmiennik naruszony");
    }
    // Picked per data row, after construction and before the command is triggered.
    bool outOfMemory = false;
};

// Every test body makes its own window, so sizes, open panels and recorded questions start afresh
// each time.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startsWithCaptionMenusAndHiddenPanels()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        form.show();
        // show() only asks for the window; its geometry and the visibility of its parts are
        // checked once it is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), "KRQ Wpisownik v1.01");
        QCOMPARE(form.size(), QSize(711, 508));
        QVERIFY(!form.viewer().panel()->isVisible());
        // The start page over the scan view until there is something to show.
        QVERIFY(form.viewer().view()->isVisible());
        const auto *page = form.findChild<StartPage *>(QStringLiteral("startPage"));
        QVERIFY(page->isVisible());
        // rect() starts at 0,0, so the page has to sit at its parent's origin and match the view
        // in both width and height.
        QCOMPARE(page->geometry(), form.viewer().view()->rect());

        QStringList menus;
        // Each menu becomes one string, "title: item, item", with "-" for a separator, so a single
        // comparison covers texts, order and grouping.
        for (QAction *menu : form.menuBar()->actions()) {
            QStringList items;
            for (QAction *item : menu->menu()->actions())
                items << (item->isSeparator() ? QStringLiteral("-") : item->text());
            menus << menu->text() + ": " + items.join(", ");
        }
        // Adding, renaming or moving an item means changing this list. A submenu such as "Ostatnio
        // otwierane" counts as one item; what is inside it isn't listed.
        QCOMPARE(
            menus,
            (QStringList{
                "Indeksy: Nowy indeks urodzeń, Nowy indeks małżeństw, Nowy indeks "
                "zgonów, -, Odzyskaj zmiany..., Otwórz indeks, Zapisz indeks, Zapisz indeks "
                "jako..., "
                "Ostatnio otwierane, Zamknij indeks, -, "
                "Sprawdź indeks, Następny problem, Poprzedni problem, -, Dołącz "
                "indeks..., Podsumowanie, Porównaj z indeksem..., Porównanie",
                "Edycja: Cofnij, Ponów, -, Wstaw wiersz, Usuń wiersze, Przenumeruj "
                "L.p., -, Wytnij, Kopiuj, Wklej, Wyczyść komórki, Zaznacz wszystko, "
                "-, Znajdź..., Znajdź następny, Znajdź poprzedni, Zamień..., Idź do "
                "wiersza..., -, Zatwierdź wiersz, Następny niezweryfikowany",
                "Wpisywanie: Powtórz komórkę z góry, Następna podpowiedź, Poprzednia "
                "podpowiedź, Spolszcz imię, Dopasuj przystanki Tab, Dopasuj szerokości kolumn, -, "
                "Większe litery "
                "w tabeli, Mniejsze litery w tabeli, Zwykłe litery w tabeli",
                "Skany: Otwórz folder ze zdjęciami, Widok skanu, Skan bieżącego "
                "wiersza, Zakotwicz wiersz tutaj, Następne zdjęcie, Poprzednie zdjęcie",
                "Ustawienia: Indeksy urodzeń, Indeksy małżeństw, Indeksy zgonów, -, "
                "Konfiguracja",
                "Pomoc: Podręcznik, -, Skróty klawiaturowe, Wszystkie skróty, -, O programie...",
            }));
        QCOMPARE(form.findChild<QAction *>(QStringLiteral("saveIndex"))->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_S));
        // Saving is enabled although no index has been opened yet.
        QVERIFY(form.findChild<QAction *>(QStringLiteral("saveIndex"))->isEnabled());
    }

    // Both splitter bars are there from the start, at the window's left and bottom edges, and
    // stay once the scans panel and the grid are shown.
    void splitterBarsShowFromTheStart()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *viewerSplitter = form.findChild<QSplitter *>(QStringLiteral("viewerSplitter"));
        auto *gridSplitter = form.findChild<QSplitter *>(QStringLiteral("gridSplitter"));
        // A splitter's handle 0 is always hidden; handle 1 is the bar between its first and second
        // widgets.
        QWidget *viewerBar = viewerSplitter->handle(1);
        QWidget *gridBar = gridSplitter->handle(1);
        QVERIFY(viewerBar->isVisible());
        QVERIFY(gridBar->isVisible());
        // While the scans panel is hidden the bar stands at x = 0 and is 5 pixels wide, so the
        // scan view begins at 5.
        QCOMPARE(viewerBar->geometry(), QRect(0, 0, 5, viewerSplitter->height()));
        QCOMPARE(form.viewer().view()->x(), 5);
        // QRect::bottom() is top + height - 1, hence the - 1: the bar's last pixel row is the
        // splitter's last.
        QCOMPARE(gridBar->geometry().bottom(), gridSplitter->height() - 1);
        QCOMPARE(gridBar->height(), 5);

        // Each command asks for a path, so its answer is queued just before it is triggered.
        // Opening a scans folder brings up the panel, a new births index brings up the grid.
        prompter.answerFile(QDir::tempPath());
        form.findChild<QAction *>(QStringLiteral("openScansFolder"))->trigger();
        prompter.answerFile(QDir::temp().filePath(QStringLiteral("bars.b.csv")));
        form.findChild<QAction *>(QStringLiteral("newBirthsIndex"))->trigger();
        // The sizes settle as events are handled, so they are waited for instead of read at once.
        QTRY_COMPARE(form.viewer().panel()->width(), 170);
        QTRY_COMPARE(form.grid().height(), 236);
        QVERIFY(viewerBar->isVisible());
        QVERIFY(gridBar->isVisible());
        // The bar moves from 0 to the panel's right edge, which is the panel's width of 170.
        QCOMPARE(viewerBar->x(), 170);

        // Dragging the bar above the grid makes it taller.
        const QPoint grip = gridBar->rect().center();
        QTest::mousePress(gridBar, Qt::LeftButton, {}, grip);
        // The positions are relative to the bar itself. Going 40 pixels up from where it was
        // gripped takes the grid from 236 to 236 + 40 = 276.
        QTest::mouseMove(gridBar, grip - QPoint(0, 40));
        QTest::mouseRelease(gridBar, Qt::LeftButton, {}, grip - QPoint(0, 40));
        QTRY_COMPARE(form.grid().height(), 276);
    }

    void cannotBeSmallerThan300()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Both sides are asked for below the limit, and QWidget::resize() stops at the minimum
        // size, so each comes out as 300.
        form.resize(100, 120);
        QCOMPARE(form.size(), QSize(300, 300));
    }

    void helpTexts_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        // The first column is the action's object name, used to find it below. The texts are
        // compared whole, including '\r' as their line break.
        QTest::newRow("shortcuts")
            << "shortcuts"
            << "Alt + strzałki w górę,lewo,prawo,dół - nawigacja po zdjęciu\r"
               "Ctrl + strzałki w górę,dół - poprzednie/następne zdjęcie\r"
               "Alt + plus/minus - powiększanie/pomniejszanie zdjęcia";
        QTest::newRow("about") << "about"
                               << "KRQ Wpisownik v1.01\rAutorzy: wolontariusze projektu KRQ";
    }
    void helpTexts()
    {
        QFETCH(QString, item);
        QFETCH(QString, text);
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        // Queued before the trigger, since the message is asked and answered while trigger() is
        // still running.
        prompter.answer(Prompter::Button::Ok);
        form.findChild<QAction *>(item)->trigger();
        QCOMPARE(prompter.questions.size(), 1);
        QCOMPARE(prompter.questions[0].text, text);
        QCOMPARE(prompter.questions[0].buttons, Prompter::Buttons::Ok);
        // Showing a help text must leave the window's caption as it was.
        QCOMPARE(form.windowTitle(), "KRQ Wpisownik v1.01");
    }

    void ctrlSReachesSaveFromAnyWidget()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        // A line edit stands for any widget that takes text, such as the cell editor.
        auto *edit = new QLineEdit(form.viewer().view());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Counts how often the action fires, whatever saving then does with no index open.
        QSignalSpy saves(form.findChild<QAction *>(QStringLiteral("saveIndex")),
                         &QAction::triggered);
        // The casts give the list one element type; a braced list of different pointer types could
        // not be deduced in a range for.
        for (QWidget *target :
             {static_cast<QWidget *>(&form), static_cast<QWidget *>(form.viewer().view()),
              static_cast<QWidget *>(edit)}) {
            // The key goes to the widget in focus, so each target has to take the focus before the
            // shortcut is tried on it.
            target->setFocus();
            QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        }
        // One save for each of the three targets. A widget that kept the key to itself would leave
        // the count short.
        QCOMPARE(saves.count(), 3);
        // The shortcut must not be typed into the line edit as text either.
        QCOMPARE(edit->text(), QString());
    }

    // An exception escaping a menu command is told to the user, and the program goes on.
    void failedCommandIsReported_data()
    {
        QTest::addColumn<bool>("outOfMemory");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("details");
        // The text is what the user reads; the details carry the exception's own what().
        QTest::newRow("broken invariant")
            << false << "Polecenie nie powiodło się z powodu błędu programu."
            << "niezmiennik naruszony";
        // The wording of bad_alloc's what() is up to the standard library, so it is taken from a
        // fresh object and not written out here.
        QTest::newRow("out of memory") << true << "Polecenie nie powiodło się: brakło pamięci."
                                       << QString(std::bad_alloc().what());
    }
    void failedCommandIsReported()
    {
        QFETCH(bool, outOfMemory);
        QFETCH(QString, text);
        QFETCH(QString, details);
        TestSettings settings;
        ThrowingPrompter prompter;
        prompter.outOfMemory = outOfMemory;
        MainWindow form(prompter);
        // This Ok is for the error message: the file dialog throws before it would use any
        // scripted answer.
        prompter.answer(Prompter::Button::Ok);
        form.findChild<QAction *>(QStringLiteral("openIndex"))->trigger();
        QCOMPARE(prompter.questions.size(), 1);
        QCOMPARE(prompter.questions[0].caption, "Błąd");
        QCOMPARE(prompter.questions[0].text, text);
        QCOMPARE(prompter.questions[0].details, details);
        QCOMPARE(prompter.questions[0].buttons, Prompter::Buttons::Ok);

        // A second, ordinary command through the same window shows that the exception ended only
        // the command that threw it. The count goes from 1 to 2 as the help message is recorded
        // after the error.
        prompter.answer(Prompter::Button::Ok);
        form.findChild<QAction *>(QStringLiteral("about"))->trigger();
        QCOMPARE(prompter.questions.size(), 2);
        QCOMPARE(prompter.questions[1].caption, "O programie");
        QCOMPARE(form.windowTitle(), "KRQ Wpisownik v1.01");
    }
};

// Supplies main() with an application object, which the widgets above can't be created without.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

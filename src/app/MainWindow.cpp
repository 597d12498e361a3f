/*
 * Builds the program's window and wires its parts together. The constructor lays out the viewer
 * and the grid, creates the subsystems over them, then fills the menus and connects the signals,
 * each stage using pointers set by the one before. The first show loads the settings and queues
 * the recovery offer and the opening of the session's index. Closing asks the lifecycle first and
 * stores the session only if it agrees.
 */
#include "app/MainWindow.h"

#include "app/AllShortcuts.h"
#include "app/AnchorCommands.h"
#include "app/CommandGuard.h"
#include "app/CompareCommands.h"
#include "app/EditCommands.h"
#include "app/GatherCommands.h"
#include "app/GridFontSize.h"
#include "app/RecentIndexesMenu.h"
#include "app/RowScanFollower.h"
#include "app/SessionMemory.h"
#include "app/SplitterSlot.h"
#include "app/StartPageCommands.h"
#include "app/TabStopCommands.h"
#include "app/VerifyCommands.h"
#include "app/WindowDrops.h"
#include "checks/CheckMarks.h"
#include "checks/CheckPanel.h"
#include "checks/IndexChecker.h"
#include "dialogs/Prompter.h"
#include "dialogs/SettingsCommands.h"
#include "entry/LatinNameCommand.h"
#include "entry/TypingRules.h"
#include "files/IndexLifecycle.h"
#include "files/IndexRecovery.h"
#include "files/JournalFolder.h"
#include "find/FindBar.h"
#include "find/FindCommands.h"
#include "grid/ColumnFit.h"
#include "grid/IndexColumns.h"
#include "grid/IndexGrid.h"
#include "help/GuideKeys.h"

#include "help/GuideSections.h"
#include "viewer/ScanView.h"
#include "viewer/ScanViewer.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
constexpr int kPanelWidth = 170;
constexpr int kGridHeight = 236;
} // namespace

// The first is the whole title when no file name is known, the second the start of the title when
// there is one; showTitleFor chooses between them.
const QString MainWindow::kStartCaption = QStringLiteral("KRQ Wpisownik v1.01");
const QString MainWindow::kTitlePrefix = QStringLiteral("KRQ Wpisownik v0.97 alpha");

// The order of the steps follows their dependence. buildLayout sets m_grid and m_viewer, which are
// dereferenced from the next subsystem on; m_typing must exist before m_edit, m_lifecycle before
// m_recovery, and m_edit before whatever shares its history. A subsystem moved up past one it
// takes by reference would dereference a null pointer.
MainWindow::MainWindow(Prompter &prompter, QWidget *parent)
    : QMainWindow(parent), m_prompter(prompter)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(kStartCaption);
    setMinimumSize(300, 300);
    resize(711, 508);
    buildLayout();
    // The typing rules get a function rather than a name, so the scan's name is read from the
    // viewer at the moment it is needed, not at construction.
    m_typing = new TypingRules(
        *m_grid, m_configuration, [this] { return m_viewer->selectedScanName(); }, this);
    m_lifecycle = new IndexLifecycle(*m_grid, m_configuration, m_prompter, this);
    m_lifecycle->setJournalFolder(defaultJournalFolder());
    m_edit = new EditCommands(*m_grid, *m_typing, m_prompter, this);
    m_recovery =
        new IndexRecovery(m_document, *m_lifecycle, m_prompter, defaultJournalFolder(), this);
    m_settings = new SettingsCommands(m_configuration, m_prompter, this);
    // The find bar goes under the grid.
    m_find = new FindCommands(*m_grid, m_prompter, centralWidget(), this);
    centralWidget()->layout()->addWidget(m_find->bar());
    // The find commands work on the same history object that the verify and compare commands
    // receive below, so their changes share one sequence of steps with ordinary editing.
    m_find->setUndoHistory(&m_edit->history());
    m_checker = new IndexChecker(*m_grid, this);
    addDockWidget(Qt::RightDockWidgetArea, m_checker->panel());
    statusBar()->addWidget(m_checker->marks().statusLine(), 1);
    m_verify = new VerifyCommands(*m_grid, m_edit->history(), m_configuration, m_prompter, this);
    // Shared by the message signals of four subsystems. The text goes away after 5000 ms, and a
    // newer message replaces an older one at once.
    const auto toStatusBar = [this](const QString &text) { statusBar()->showMessage(text, 5000); };
    connect(m_verify, &VerifyCommands::message, this, toStatusBar);
    connect(m_typing, &TypingRules::message, this, toStatusBar);
    // Before the scan follower: a finished row takes its line before another row's is shown.
    m_anchors = new AnchorCommands(*m_grid, *m_viewer, *m_lifecycle, m_prompter, this);
    connect(m_anchors, &AnchorCommands::message, this, toStatusBar);
    m_scanFollower = new RowScanFollower(*m_grid, *m_viewer->tree(), m_configuration, this);
    m_anchors->showPlacesFor(*m_scanFollower);
    m_anchors->listRowsWithoutPlaceIn(*m_checker->panel());
    m_gather = new GatherCommands(*m_grid, *m_edit, *m_typing, *m_lifecycle, m_prompter, this);
    connect(m_gather, &GatherCommands::rowsJoined, m_anchors, &AnchorCommands::rowsJoined);
    m_compare = new CompareCommands(*this, *m_grid, m_edit->history(), *m_scanFollower,
                                    *m_lifecycle, m_prompter, this);
    // Takes no parent here because it makes itself a child of the grid. It also captures the
    // grid's present font as its 100 %, so a font given to the grid later would be replaced at the
    // next change of size.
    m_fontSize = new GridFontSize(*m_grid);
    m_tabStops = new TabStopCommands(*m_grid, *m_lifecycle, m_configuration, m_prompter,
                                     *m_viewer->tree(), this);
    connect(m_tabStops, &TabStopCommands::message, this, toStatusBar);
    m_guide = new GuideKeys(*this);
    // Stands after the subsystems whose actions and fillMenu are used while the menus are built,
    // and before the start page and the session, because buildMenus creates the m_recent that both
    // are given by reference.
    buildMenus();
    connectSubsystems();
    m_start = new StartPageCommands({*m_viewer->view(), *m_lifecycle, *m_recovery, *m_recent,
                                     *m_viewer, m_prompter, defaultJournalFolder()});
    m_session = new SessionMemory(
        {*this, *m_viewer, *m_grid, *m_lifecycle, m_configuration, *m_fontSize, *m_recent});
    new WindowDrops(*this, *m_viewer, *m_lifecycle, m_prompter);
}

// takeCentralWidget hands ownership to the caller, hence the delete. Left to the base class, the
// viewer and the grid would go only after the members, when m_document no longer exists. The
// delete also ends m_fontSize, a child of the grid.
MainWindow::~MainWindow()
{
    // Destroying the window closes it; there is nobody to ask by then.
    m_destroying = true;
    // The widgets show the document and so go before it.
    delete takeCentralWidget();
}

// The nesting is a vertical splitter with the viewer above and the grid below, the viewer being
// itself a horizontal splitter of the scans panel and the scan. It sets m_viewer and m_grid, and
// the central widget's vertical layout to which the constructor later adds the find bar.
void MainWindow::buildLayout()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);

    // The scans panel and the grid are hidden until first needed; their bars stay in view.
    auto *gridSplitter = new QSplitter(Qt::Vertical, central);
    gridSplitter->setObjectName(QStringLiteral("gridSplitter"));
    gridSplitter->setHandleWidth(5);
    // Dragging the handle stops at a child's minimum size instead of folding the child away to
    // nothing.
    gridSplitter->setChildrenCollapsible(false);

    auto *viewerSplitter = new QSplitter(Qt::Horizontal, gridSplitter);
    viewerSplitter->setObjectName(QStringLiteral("viewerSplitter"));
    viewerSplitter->setHandleWidth(5);
    viewerSplitter->setChildrenCollapsible(false);
    gridSplitter->addWidget(viewerSplitter);

    m_viewer = new ScanViewer(m_prompter, viewerSplitter);
    new SplitterSlot(m_viewer->panel(), kPanelWidth, viewerSplitter);
    viewerSplitter->addWidget(m_viewer->view());
    // Stretch factors go by position in the splitter, so this one depends on the panel's slot
    // coming in before the view: the extra width then goes to the scan and the panel keeps its
    // own.
    viewerSplitter->setStretchFactor(1, 1);

    m_grid = new IndexGrid(m_document, gridSplitter);
    m_grid->setObjectName(QStringLiteral("indexGrid"));
    m_grid->hide();
    new SplitterSlot(m_grid, kGridHeight, gridSplitter);
    // When the window grows, the height gained goes to the viewer at index 0, while the grid's
    // part at index 1 keeps its height.
    gridSplitter->setStretchFactor(0, 1);
    gridSplitter->setStretchFactor(1, 0);

    layout->addWidget(gridSplitter);
    setCentralWidget(central);
}

// The local helpers build on one another: item adds a guarded command, windowKey gives it a key on
// the whole window, and findKey and typingKey are windowKey with the menu fixed. Subsystems with a
// fillMenu add their own entries, so the place of each call decides where those stand in the menu.
void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    // An exception escaping a command is reported there and the program goes on.
    auto item = [this](QMenu *menu, const QString &text, const char *name, auto command) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        // The command is copied into the connection, as it runs long after buildMenus has returned
        // and its locals are gone. For the same reason the commands capture just the window and
        // read its pointers when triggered.
        connect(action, &QAction::triggered, this,
                [this, command] { runGuarded(m_prompter, command); });
        return action;
    };

    QMenu *indexes = bar->addMenu(QStringLiteral("Indeksy"));
    item(indexes, QStringLiteral("Nowy indeks urodzeń"), "newBirthsIndex",
         [this] { m_lifecycle->newIndex(IndexKind::Births); });
    item(indexes, QStringLiteral("Nowy indeks małżeństw"), "newMarriagesIndex",
         [this] { m_lifecycle->newIndex(IndexKind::Marriages); });
    item(indexes, QStringLiteral("Nowy indeks zgonów"), "newDeathsIndex",
         [this] { m_lifecycle->newIndex(IndexKind::Deaths); });
    indexes->addSeparator();
    item(indexes, QStringLiteral("Odzyskaj zmiany..."), "recoverChanges",
         [this] { m_recovery->recoverChosen(); });
    // On the window itself, so that their keys work wherever the focus is, the cell editor
    // included.
    const auto windowKey = [&](QMenu *menu, const QString &text, const char *name,
                               QKeySequence keys, auto command) {
        // Built through item, so a command started by its key passes through the same runGuarded
        // as one chosen with the mouse.
        QAction *action = item(menu, text, name, command);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    };
    windowKey(indexes, QStringLiteral("Otwórz indeks"), "openIndex", Qt::CTRL | Qt::Key_O,
              [this] { m_lifecycle->openIndex(); });
    windowKey(indexes, QStringLiteral("Zapisz indeks"), "saveIndex", Qt::CTRL | Qt::Key_S,
              [this] { m_lifecycle->saveIndex(); });
    windowKey(indexes, QStringLiteral("Zapisz indeks jako..."), "saveIndexAs",
              Qt::CTRL | Qt::SHIFT | Qt::Key_S, [this] { m_lifecycle->saveIndexAs(); });
    QMenu *recent = indexes->addMenu(QStringLiteral("Ostatnio otwierane"));
    recent->setObjectName(QStringLiteral("recentIndexes"));
    // Created in the middle of the menu so that the submenu stands between saving and closing. The
    // constructor passes this object on right after the menus and signals are done.
    m_recent = new RecentIndexesMenu(*recent, *m_lifecycle, m_prompter);
    windowKey(indexes, QStringLiteral("Zamknij indeks"), "closeIndex", Qt::CTRL | Qt::Key_W,
              [this] { m_lifecycle->closeIndex(); });
    indexes->addSeparator();
    item(indexes, QStringLiteral("Sprawdź indeks"), "checkIndex",
         [this] { m_checker->showPanel(); });
    // These two actions belong to the check marks and are put in the menu as they are. They do not
    // go through item, so runGuarded is not wrapped around them here.
    indexes->addAction(m_checker->marks().nextProblemAction());
    indexes->addAction(m_checker->marks().previousProblemAction());
    indexes->addSeparator();
    item(indexes, QStringLiteral("Dołącz indeks..."), "joinIndex",
         [this] { m_gather->joinIndex(); });
    item(indexes, QStringLiteral("Podsumowanie"), "indexSummary",
         [this] { m_gather->showSummary(); });
    m_compare->fillMenu(*indexes);

    QMenu *edit = bar->addMenu(QStringLiteral("Edycja"));
    edit->setObjectName(QStringLiteral("editMenu"));
    m_edit->fillMenu(*edit);
    edit->addSeparator();
    const auto findKey = [&](const QString &text, const char *name, QKeySequence keys,
                             auto command) { windowKey(edit, text, name, keys, command); };
    findKey(QStringLiteral("Znajdź..."), "find", Qt::CTRL | Qt::Key_F,
            [this] { m_find->openFind(); });
    findKey(QStringLiteral("Znajdź następny"), "findNext", Qt::Key_F3,
            [this] { m_find->findNext(); });
    findKey(QStringLiteral("Znajdź poprzedni"), "findPrevious", Qt::SHIFT | Qt::Key_F3,
            [this] { m_find->findPrevious(); });
    findKey(QStringLiteral("Zamień..."), "replace", Qt::CTRL | Qt::Key_H,
            [this] { m_find->openReplace(); });
    findKey(QStringLiteral("Idź do wiersza..."), "goToRow", Qt::CTRL | Qt::Key_G,
            [this] { m_find->goToRow(); });
    edit->addSeparator();
    m_verify->fillMenu(*edit);

    // The keys of data entry, in a menu of their own so that they can be found.
    QMenu *typing = bar->addMenu(QStringLiteral("Wpisywanie"));
    const auto typingKey = [&](const QString &text, const char *name, QKeySequence keys,
                               auto command) { windowKey(typing, text, name, keys, command); };
    typingKey(QStringLiteral("Powtórz komórkę z góry"), "copyCellAbove", Qt::CTRL | Qt::Key_D,
              [this] { m_typing->copyCellAbove(); });
    typingKey(QStringLiteral("Następna podpowiedź"), "nextProposal", Qt::CTRL | Qt::Key_Space,
              [this] { m_typing->nextProposal(); });
    typingKey(QStringLiteral("Poprzednia podpowiedź"), "previousProposal",
              Qt::CTRL | Qt::SHIFT | Qt::Key_Space, [this] { m_typing->previousProposal(); });
    typingKey(QStringLiteral("Spolszcz imię"), "polishGivenName", Qt::CTRL | Qt::Key_L,
              [this] { m_typing->latinNames().polishCurrentCell(); });
    m_tabStops->fillTypingMenu(*typing);
    item(typing, QStringLiteral("Dopasuj szerokości kolumn"), "fitColumns",
         [this] { FitColumnsToShownCells(*m_grid); });
    typing->addSeparator();
    // The window is passed along with the menu because the font's actions are added to both, which
    // is what makes their keys work outside the menu.
    m_fontSize->fillMenu(*typing, *this);

    QMenu *scans = bar->addMenu(QStringLiteral("Skany"));
    item(scans, QStringLiteral("Otwórz folder ze zdjęciami"), "openScansFolder",
         [this] { m_viewer->openScansFolder(); });
    // The viewer's own actions, whose keys work anywhere in the window.
    scans->addMenu(QStringLiteral("Widok skanu"))->addActions(m_viewer->viewerActions());
    // Its key works anywhere in the window.
    scans->addAction(m_scanFollower->action());
    m_scanFollower->action()->setShortcutContext(Qt::WindowShortcut);
    addAction(m_scanFollower->action());
    m_anchors->fillMenu(*scans, *this);
    m_tabStops->fillScansMenu(*scans, *this);

    QMenu *settings = bar->addMenu(QStringLiteral("Ustawienia"));
    item(settings, QStringLiteral("Indeksy urodzeń"), "birthsColumnSettings",
         [this] { m_settings->editColumnSettings(IndexKind::Births); });
    item(settings, QStringLiteral("Indeksy małżeństw"), "marriagesColumnSettings",
         [this] { m_settings->editColumnSettings(IndexKind::Marriages); });
    item(settings, QStringLiteral("Indeksy zgonów"), "deathsColumnSettings",
         [this] { m_settings->editColumnSettings(IndexKind::Deaths); });
    settings->addSeparator();
    item(settings, QStringLiteral("Konfiguracja"), "configuration",
         [this] { m_settings->editConfiguration(); });

    QMenu *help = bar->addMenu(QStringLiteral("Pomoc"));
    windowKey(help, QStringLiteral("Podręcznik"), "guide", Qt::Key_F1,
              [this] { m_guide->openGuide(guideFirstSection()); });
    help->addSeparator();
    item(help, QStringLiteral("Skróty klawiaturowe"), "shortcuts", [this] { showShortcuts(); });
    // The menu bar is handed over when the item is chosen, so the list is drawn from the menus as
    // they stand then, with entries added by the subsystems included.
    item(help, QStringLiteral("Wszystkie skróty"), "allShortcuts",
         [this] { showAllShortcuts(*menuBar(), m_prompter, this); });
    help->addSeparator();
    item(help, QStringLiteral("O programie..."), "about", [this] { showAbout(); });
}

// Direct connections of one signal run in the order they were made, so the order of these lines is
// part of the behaviour. Of those made here, a new index goes first to the typing rules, then to
// the edit history, the anchors, the column widths and the checker; an opened one takes the same
// path without the anchors.
void MainWindow::connectSubsystems()
{
    // The viewer's keys work from the grid; the data entry answers the same keys first.
    connect(m_grid, &IndexGrid::keyDown, m_viewer, &ScanViewer::gridKeyDown);
    connect(m_grid, &IndexGrid::anyKeyUp, m_viewer, &ScanViewer::gridKeyUp);
    // The guard returns false as long as the viewer reports that it is being panned by keys,
    // whatever its two arguments are, so a key held to move the scan does not move the grid's cell
    // too.
    m_grid->setMoveGuard([this](int, int) { return !m_viewer->keyPanActive(); });
    connect(m_viewer, &ScanViewer::focuslessPress, m_grid, &IndexGrid::reportFocuslessMousePress);

    connect(m_lifecycle, &IndexLifecycle::fileNameChanged, this, &MainWindow::showTitleFor);
    connect(m_lifecycle, &IndexLifecycle::newIndexStarted, m_typing, &TypingRules::startNewIndex);
    connect(m_lifecycle, &IndexLifecycle::indexOpened, m_typing, &TypingRules::learnOpenedIndex);
    // A recovered index is learned from by the same slot as an opened one.
    connect(m_recovery, &IndexRecovery::indexRecovered, m_typing, &TypingRules::learnOpenedIndex);
    // After the new index's first row is filled: the history starts empty, and the row is
    // not typed yet.
    connect(m_lifecycle, &IndexLifecycle::newIndexStarted, m_edit, &EditCommands::startIndex);
    connect(m_lifecycle, &IndexLifecycle::indexOpened, m_edit, &EditCommands::startIndex);
    connect(m_lifecycle, &IndexLifecycle::newIndexStarted, m_anchors, &AnchorCommands::startIndex);
    // Closing goes to the same slot as starting and opening, so the steps of one index are not
    // left in the history for the next.
    connect(m_lifecycle, &IndexLifecycle::indexClosed, m_edit, &EditCommands::startIndex);
    // Every change of the open index goes to its recovery journal before the next event.
    connect(&m_document, &IndexDocument::changed, m_recovery, &IndexRecovery::record);
    connect(m_lifecycle, &IndexLifecycle::indexStarted, m_recovery, &IndexRecovery::indexStarted);
    connect(m_lifecycle, &IndexLifecycle::indexSaved, m_recovery, &IndexRecovery::indexSaved);
    // The journal goes on under the new name, from the bytes saved there.
    connect(m_lifecycle, &IndexLifecycle::indexSavedAs, m_recovery, &IndexRecovery::indexSavedAs);
    connect(m_lifecycle, &IndexLifecycle::indexClosing, m_recovery, &IndexRecovery::indexClosing);
    m_anchors->keepInJournal(*m_recovery);
    // The lifecycle passes the file's name and gets the recovery's answer back, so it needs no
    // knowledge of the recovery itself.
    m_lifecycle->setOpenGuard(
        [this](const QString &fileName) { return m_recovery->offerBeforeOpening(fileName); });
    // The kind comes with the signal, and one function serves both signals. Connected after the
    // typing rules, it runs when a new index already has its first row filled.
    const auto fitColumns = [this](IndexKind kind) { FitColumnsForNewcomer(*m_grid, kind); };
    connect(m_lifecycle, &IndexLifecycle::newIndexStarted, this, fitColumns);
    connect(m_lifecycle, &IndexLifecycle::indexOpened, this, fitColumns);
    connect(m_lifecycle, &IndexLifecycle::newIndexStarted, m_checker, &IndexChecker::startIndex);
    connect(m_lifecycle, &IndexLifecycle::indexOpened, m_checker, &IndexChecker::startIndex);
    connect(m_viewer, &ScanViewer::scansFolderOpened, m_checker, &IndexChecker::setScansFolder);
    // An open index of another kind keeps its columns as they are.
    connect(m_settings, &SettingsCommands::columnSettingsChanged, this, [this](IndexKind kind) {
        if (m_document.kind() == kind)
            ArrangeColumns(*m_grid, kind);
    });
}

// A window gets a show event each time it is shown again after being hidden, so m_settingsLoaded
// keeps a later show from reading the settings over those in use and from repeating the questions
// of the start.
void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The dialogs exist by now; the settings are loaded on the first show only.
    if (m_settingsLoaded)
        return;
    m_configuration.loadFromStore();
    // The follower was constructed before the settings were loaded, so it has to be told to take
    // up the loaded values.
    m_scanFollower->showConfiguration();
    m_settingsLoaded = true;
    // Asked once the window is on screen, over it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Each step has its own guard, so an exception in the recovery offer does not keep the
            // session's index from being opened. Recovery comes first, so that its questions are
            // settled before that index is touched. The call is queued with the window as its
            // context: it waits for the event loop and is dropped if the window is destroyed
            // before then.
            runGuarded(m_prompter, [this] { m_recovery->offerAtStart(); });
            runGuarded(m_prompter, [this] { m_session->openIndexAtStart(); });
        },
        Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // No question is put and the session is not stored on this path.
    if (m_destroying)
        return event->accept();
    // An ignored event leaves the window open, with the index still in it.
    if (!m_lifecycle->mayClose())
        return event->ignore();
    // Reached only after the lifecycle has agreed, so a refused close leaves the stored session as
    // it was. The viewer and the grid, which the session was given, still exist at this point.
    m_session->remember();
    event->accept();
}

// An empty name restores the start caption. The name "a.txt" gives "KRQ Wpisownik v0.97 alpha
// (a.txt)".
void MainWindow::showTitleFor(const QString &fileName)
{
    if (fileName.isEmpty())
        return setWindowTitle(kStartCaption);
    setWindowTitle(kTitlePrefix + QStringLiteral(" (") + fileName + QLatin1Char(')'));
}

void MainWindow::showShortcuts()
{
    // Each lone \r is a line break, which QtPrompter::ask turns into a line feed. The answer is
    // not used, as there is a single button.
    m_prompter.ask(QStringLiteral("Skróty klawiaturowe"),
                   QStringLiteral("Alt + strzałki w górę,lewo,prawo,dół - nawigacja po zdjęciu\r"
                                  "Ctrl + strzałki w górę,dół - poprzednie/następne zdjęcie\r"
                                  "Alt + plus/minus - powiększanie/pomniejszanie zdjęcia"),
                   Prompter::Buttons::Ok, Prompter::Button::Ok);
}

void MainWindow::showAbout()
{
    m_prompter.ask(QStringLiteral("O programie"),
                   QStringLiteral("KRQ Wpisownik v1.01\r"
                                  "Autorzy: wolontariusze projektu KRQ"),
                   Prompter::Buttons::Ok, Prompter::Button::Ok);
}

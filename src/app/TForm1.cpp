/*
 * Builds the main window: the menus with their actions, the nested splitters for scans and grid,
 * and the settings dialogs. The constructor runs these steps in a fixed order, and from then on
 * control comes in through the actions' triggered signals, each connected to a click handler. The
 * two help handlers hand fixed texts to the Prompter given at construction, so the window opens no
 * message box itself.
 */
#include "app/TForm1.h"

#include "app/Prompter.h"
#include "dialogs/ColumnSettingsDialog.h"
#include "dialogs/TFUstKonfiguracja.h"

#include <QAction>
#include <QMenuBar>
#include <QSplitter>
#include <QVBoxLayout>

const QString TForm1::kStartCaption = QStringLiteral("KRQ Wpisownik v1.01");
const QString TForm1::kTitlePrefix = QStringLiteral("KRQ Wpisownik v0.97 alpha");

// The prompter is kept by reference and must outlive the window.
TForm1::TForm1(Prompter &prompter, QWidget *parent) : QMainWindow(parent), m_prompter(prompter)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kStartCaption);
    setMinimumSize(300, 300);
    // The size for a first run; SessionMemory::placeWindow() replaces it when a saved geometry can
    // be restored.
    resize(711, 508);
    buildMenus();
    buildLayout();
    // Runs after buildLayout(), so a zoom_factor set while the layout is built would be put back
    // to 1.0 here.
    FormCreate();
    // The window is the parent of the dialogs, so Qt deletes them with it.
    FUstUrodzenia = new TFUstUrodzenia(this);
    FUstMalzenstwa = new TFUstMalzenstwa(this);
    FUstZgony = new TFUstZgony(this);
    FUstKonfiguracja = new TFUstKonfiguracja(this);
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    zoom_factor = 1.0;
}

void TForm1::buildMenus()
{
    QMenuBar *bar = menuBar();
    // Takes the member pointer by reference and fills it in. The object name repeats the member's
    // name, so the action can be found with findChild().
    auto item = [this](QMenu *menu, QAction *&action, const QString &text, const char *name) {
        action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
    };

    MenuIndeksy = bar->addMenu(QStringLiteral("Indeksy"));
    item(MenuIndeksy, MI_NewBirths, QStringLiteral("Nowy indeks urodzeń"), "MI_NewBirths");
    item(MenuIndeksy, MenuItem4, QStringLiteral("Nowy indeks małżeństw"), "MenuItem4");
    item(MenuIndeksy, MenuItem5, QStringLiteral("Nowy indeks zgonów"), "MenuItem5");
    MenuIndeksy->addSeparator();
    item(MenuIndeksy, MIIndeksOtworz, QStringLiteral("Otwórz indeks"), "MIIndeksOtworz");
    item(MenuIndeksy, AIndeksZapisz, QStringLiteral("Zapisz indeks"), "AIndeksZapisz");
    // The action is on the window itself so Ctrl+S works wherever the focus is, the cell
    // editor included, and while the menu bar is not involved at all.
    AIndeksZapisz->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    AIndeksZapisz->setShortcutContext(Qt::WindowShortcut);
    // The same action now belongs to the menu and to the window, so both lead to one triggered
    // signal and one handler.
    addAction(AIndeksZapisz);

    MenuSkany = bar->addMenu(QStringLiteral("Skany"));
    item(MenuSkany, MenuItem9, QStringLiteral("Otwórz folder ze zdjęciami"), "MenuItem9");

    MenuUstawienia = bar->addMenu(QStringLiteral("Ustawienia"));
    item(MenuUstawienia, MenuItem12, QStringLiteral("Indeksy urodzeń"), "MenuItem12");
    item(MenuUstawienia, MenuItem13, QStringLiteral("Indeksy małżeństw"), "MenuItem13");
    item(MenuUstawienia, MenuItem14, QStringLiteral("Indeksy zgonów"), "MenuItem14");
    MenuUstawienia->addSeparator();
    item(MenuUstawienia, MenuItem17, QStringLiteral("Konfiguracja"), "MenuItem17");

    MenuPomoc = bar->addMenu(QStringLiteral("Pomoc"));
    item(MenuPomoc, MenuItem7, QStringLiteral("Skróty klawiaturowe"), "MenuItem7");
    MenuPomoc->addSeparator();
    item(MenuPomoc, MenuItem8, QStringLiteral("O programie..."), "MenuItem8");

    // The connections come after all the item() calls, because those calls set the pointers used
    // here.
    connect(MI_NewBirths, &QAction::triggered, this, &TForm1::MI_NewBirthsClick);
    connect(MenuItem4, &QAction::triggered, this, &TForm1::MenuItem4Click);
    connect(MenuItem5, &QAction::triggered, this, &TForm1::MenuItem5Click);
    connect(MIIndeksOtworz, &QAction::triggered, this, &TForm1::MIIndeksOtworzClick);
    connect(AIndeksZapisz, &QAction::triggered, this, &TForm1::AIndeksZapiszExecute);
    connect(MenuItem7, &QAction::triggered, this, &TForm1::MenuItem7Click);
    connect(MenuItem8, &QAction::triggered, this, &TForm1::MenuItem8Click);
    connect(MenuItem12, &QAction::triggered, this, &TForm1::MenuItem12Click);
    connect(MenuItem13, &QAction::triggered, this, &TForm1::MenuItem13Click);
    connect(MenuItem14, &QAction::triggered, this, &TForm1::MenuItem14Click);
    connect(MenuItem17, &QAction::triggered, this, &TForm1::MenuItem17Click);
}

void TForm1::buildLayout()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);

    // Two nested splitters: Splitter2 is the upper part of Splitter1 and divides its width between
    // Panel1 on the left and PaintBox1 on the right.
    Splitter1 = new QSplitter(Qt::Vertical, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(5);
    // Dragging a handle cannot collapse a child to nothing.
    Splitter1->setChildrenCollapsible(false);

    Splitter2 = new QSplitter(Qt::Horizontal, Splitter1);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setHandleWidth(5);
    Splitter2->setChildrenCollapsible(false);

    Panel1 = new QWidget(Splitter2);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->resize(170, Panel1->height());
    // An explicitly hidden child takes no room in the splitter, so the scan view has the full
    // width until the panel is shown.
    Panel1->hide();

    // A splitter numbers its children in the order they are made: Panel1 is 0 and PaintBox1 is 1.
    // Swapping the two would swap their sides and give the stretch below to the panel.
    PaintBox1 = new ScanView(Splitter2);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    // When the window gets wider, the extra width goes to the scan view and the panel keeps its
    // own.
    Splitter2->setStretchFactor(1, 1);

    // Index 0 is Splitter2, so extra height goes to the scans.
    Splitter1->setStretchFactor(0, 1);
    buildIndexGrid();
    buildScanViewer();
    // Comes after both builders, so the grid and the viewer are built before the events are wired.
    wireGridEvents();
    layout->addWidget(Splitter1);
    setCentralWidget(central);
}

void TForm1::MenuItem7Click()
{
    // A single Ok button leaves nothing to decide, so the answer is not looked at. These shortcuts
    // are plain text, to be changed by hand when the keys change.
    m_prompter.ask(QStringLiteral("Skróty klawiaturowe"),
                   QStringLiteral("Alt + strzałki w górę,lewo,prawo,dół - nawigacja po zdjęciu\r"
                                  "Ctrl + strzałki w górę,dół - poprzednie/następne zdjęcie\r"
                                  "Alt + plus/minus - powiększanie/pomniejszanie zdjęcia"),
                   Prompter::Buttons::Ok, Prompter::Button::Ok);
}

void TForm1::MenuItem8Click()
{
    // The version is written out here on its own; changing kStartCaption does not change it.
    m_prompter.ask(QStringLiteral("O programie"),
                   QStringLiteral("KRQ Wpisownik v1.01\r"
                                  "Autorzy: wolontariusze projektu KRQ"),
                   Prompter::Buttons::Ok, Prompter::Button::Ok);
}

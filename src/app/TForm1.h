#pragma once

#include "entry/Dictionaries.h"
#include "model/IndexKind.h"
#include "viewer/ScanImage.h"
#include "viewer/ScanView.h"

#include <QMainWindow>

class CellEditor;
class IndexGrid;
class Prompter;
class TFUstKonfiguracja;
class TFUstMalzenstwa;
class TFUstUrodzenia;
class TFUstZgony;
class ScanTree;
class QAction;
class QMenu;
class QPainter;
class QSplitter;
class QToolButton;
class QWidget;

// The main window: owns the index grid, the scans tree, the scan view, the dictionaries and
// the state of the run, and wires events to handlers. Handlers stay thin: the rules they
// apply live in the logic library. They are defined in the file of their subsystem.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(Prompter &prompter, QWidget *parent = nullptr);
    ~TForm1() override;

    static const QString kStartCaption; // "KRQ Wpisownik v1.01"
    static const QString kTitlePrefix;  // "KRQ Wpisownik v0.97 alpha"

    // --- Application shell (app/TForm1.cpp) ---
    void FormCreate();
    void MenuItem7Click(); // "Skróty klawiaturowe"
    void MenuItem8Click(); // "O programie..."

    // --- Settings store and configuration (model/TForm1Settings.cpp) ---
    void FormShow();          // loads the settings on the first show only
    void StoreColumnWidths(); // widths of the open index's columns into catalogue and store
    void MenuItem17Click();   // "Konfiguracja"

    // --- Column settings (dialogs/TForm1ColumnSettings.cpp) ---
    void MenuItem12Click(); // "Indeksy urodzeń"
    void MenuItem13Click(); // "Indeksy małżeństw"
    void MenuItem14Click(); // "Indeksy zgonów"

    // --- New, open, save and close of an index (files/TForm1Files.cpp) ---
    void MI_NewBirthsClick(); // "Nowy indeks urodzeń"
    void MenuItem4Click();    // "Nowy indeks małżeństw"
    void MenuItem5Click();    // "Nowy indeks zgonów"
    void MIIndeksOtworzClick();
    void AIndeksZapiszExecute();
    // Whether the window may close: offers to save the open index, stores the column widths.
    bool FormCloseQuery();

    // --- Index table (grid/TForm1Grid.cpp) ---
    void BuildColumns(IndexKind kind);   // empties the grid, creates the kind's columns
    void ArrangeColumns(IndexKind kind); // catalogue visibility and order onto the columns
    void setTitleForFile(const QString &fileName);

    // --- Scan viewer (viewer/TForm1Viewer.cpp) ---
    void MenuItem9Click(); // "Otwórz folder ze zdjęciami"
    void STV_SkanySelectionChanged();
    void PaintBox1Paint(QPainter &painter);
    void PaintBox1MouseDown(int x, int y);
    void PaintBox1MouseMove(int x, int y);
    void PaintBox1MouseUp();
    void PaintBox1MouseEnter();
    void PaintBox1MouseLeave();
    void SpeedButton1Click(); // "+"
    void SpeedButton2Click(); // "-"
    void ZoomIn();
    void ZoomOut();
    void DrawView(); // keeps the pan inside the scan and repaints the view at once
    void ClampPan();

    // --- Data entry on the grid's events (entry/TForm1Entry.cpp) ---
    void SGIndeksKeyPress(QChar &ch);
    void SGIndeksSetEditText(int col, int row, const QByteArray &text);
    void SGIndeksEditingDone();
    void SGIndeksKeyUp(int qtKey, Qt::KeyboardModifiers modifiers);
    void SGIndeksSelectCell(int col, int row, bool &canSelect);
    void SGIndeksColRowInserted(bool isColumn, int index); // FillNewRow
    void SGIndeksSelectEditor(int col, int row, CellEditor *editor);
    void EditorKeyUp(int qtKey, Qt::KeyboardModifiers modifiers);

    // --- Viewer commands from the grid's keys (viewer/TForm1Keys.cpp) ---
    void SGIndeksKeyDown(int qtKey, Qt::KeyboardModifiers modifiers);

    Prompter &prompter() { return m_prompter; }

    // Components, named as the program's design names them.
    QMenu *MenuIndeksy = nullptr;
    QMenu *MenuSkany = nullptr;
    QMenu *MenuUstawienia = nullptr;
    QMenu *MenuPomoc = nullptr;
    QAction *MI_NewBirths = nullptr;   // "Nowy indeks urodzeń"
    QAction *MenuItem4 = nullptr;      // "Nowy indeks małżeństw"
    QAction *MenuItem5 = nullptr;      // "Nowy indeks zgonów"
    QAction *MIIndeksOtworz = nullptr; // "Otwórz indeks"
    QAction *AIndeksZapisz = nullptr;  // "Zapisz indeks", Ctrl+S
    QAction *MenuItem9 = nullptr;      // "Otwórz folder ze zdjęciami"
    QAction *MenuItem12 = nullptr;     // "Indeksy urodzeń"
    QAction *MenuItem13 = nullptr;     // "Indeksy małżeństw"
    QAction *MenuItem14 = nullptr;     // "Indeksy zgonów"
    QAction *MenuItem17 = nullptr;     // "Konfiguracja"
    QAction *MenuItem7 = nullptr;      // "Skróty klawiaturowe"
    QAction *MenuItem8 = nullptr;      // "O programie..."

    QSplitter *Splitter1 = nullptr;      // between the upper area and the index grid
    QSplitter *Splitter2 = nullptr;      // between the left panel and the scan view
    QWidget *Panel1 = nullptr;           // left panel: scans tree and zoom buttons; hidden at start
    ScanView *PaintBox1 = nullptr;       // scan view
    ScanTree *STV_Skany = nullptr;       // scans tree, in Panel1 above Panel2
    QWidget *Panel2 = nullptr;           // strip of the zoom buttons at the bottom of Panel1
    QToolButton *SpeedButton1 = nullptr; // "+"
    QToolButton *SpeedButton2 = nullptr; // "-"
    IndexGrid *SGIndeks = nullptr;       // the open index; bottom of Splitter1, hidden at start

    // Column settings dialogs, one per kind.
    TFUstUrodzenia *FUstUrodzenia = nullptr;
    TFUstMalzenstwa *FUstMalzenstwa = nullptr;
    TFUstZgony *FUstZgony = nullptr;
    // Holds the indexer's ID and the two fill options for the run.
    TFUstKonfiguracja *FUstKonfiguracja = nullptr;

    // --- State of the run ---
    IndexKind index_kind = IndexKind::None;
    bool settings_loaded = false;
    // The save dialog of index files; its file name is the open index's file.
    struct SaveDialogState {
        QString FileName;
    } SD_Indeks;
    // True while opening reads a file into the grid and arranges its columns.
    bool loading_index = false;
    // A cell of the last grid column was changed in the editor since the grid last had a
    // key released on it.
    bool last_column_edited = false;
    // An Alt+arrow moves the scan: the grid keeps its current cell until a key is released.
    bool key_pan_active = false;
    // The ten name dictionaries, learned from the open index.
    Dictionaries dictionaries;
    // Viewer: pans in image pixels from the scan's top-left corner to the view's, zoom in
    // image pixels per view pixel (set to 1.0 by FormCreate), and the mouse drag.
    ScanImage scan_image;
    double pan_x = 0.0;
    double pan_y = 0.0;
    double zoom_factor = 0.0;
    bool drag_active = false;
    qint32 drag_last_x = 0;
    qint32 drag_last_y = 0;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildLayout();
    void buildIndexGrid();
    void buildScanViewer();
    void wireGridEvents(); // entry/TForm1Entry.cpp
    // Lifecycle of an index (files/TForm1Files.cpp).
    void newIndex(IndexKind kind);
    bool saveIndex(); // false only when a write failed and the user gave up
    bool offerToSave(const QString &caption, const QString &text); // false: stop the command

    Prompter &m_prompter;
};

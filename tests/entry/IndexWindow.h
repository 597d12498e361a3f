#pragma once

#include "app/MainWindow.h"
#include "entry/NameDictionary.h"
#include "support/Keyboard.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSettings.h"

#include <QSize>
#include <QTemporaryDir>

class IndexGrid;

// The main window, shown and active, with a new index of the kind created through its menu
// and the scripted save dialog. Keys go to whatever widget has the focus, as from a keyboard.
class IndexWindow {
public:
    explicit IndexWindow(IndexKind kind = IndexKind::Births);

    TestSettings settings;
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    MainWindow form;

    IndexGrid &grid();
    // Grid column with this caption (-1 if none).
    int column(const QString &caption);
    QString cell(const QString &caption, int row);
    void setCell(const QString &caption, int row, const QString &text);
    // "caption,row" of the current cell.
    QString cursor();

    // Steps separated by spaces: keys as QKeySequence writes them ("Alt+Down", "Shift+Tab"),
    // "type:text", "press:<key>" and "release:<key>" (one half of a key stroke), and
    // "click:caption,row" for a caption without spaces.
    void run(const QString &script);
    void clickCell(const QString &caption, int row);

    // Scans folder "skany" in the temporary folder: each file "path/name.jpg" with its size,
    // drawn in tiles (see ScanFixtures); folders are made as needed.
    QString makeScans(const QList<std::pair<QString, QSize>> &files);
    // Chooses the folder through "Otwórz folder ze zdjęciami".
    void openScans(const QString &folder);
    // Clicks the tree entry with this text and waits for a scan decoded for showing; the
    // focus goes back to the grid afterwards.
    void clickScan(const QString &name);
    // Opens a folder entry of the tree by its keyboard (Right), as the indexer would.
    void expandScanFolder(const QString &name);
    QString selectedScan();

    // The dictionary of the window with this name ("BDImiona", ...).
    NameDictionary &dictionary(const QString &name);
    // The texts of every dictionary that holds any, as "BDImiona: Jan, Jan".
    QStringList dictionaryContents();
    // A click on the grid's current cell, which gives the grid the focus and moves nothing.
    void backToGrid();
};

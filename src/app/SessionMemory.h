#pragma once

#include "app/StartArguments.h"
#include "model/SessionStore.h"

#include <QObject>

class Configuration;
class GridFontSize;
class IndexGrid;
class IndexLifecycle;
class QMainWindow;
class RecentIndexesMenu;
class ScanViewer;
class SplitterSlot;

// The session from one run to the next: the window's place and size, the room of the scans
// panel and of the grid, the scans folder with its selected scan, open folders and zoom, the
// grid's font size, and the last index with its current cell. What the program is given at
// start comes before what it remembers.
class SessionMemory : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QMainWindow &window;
        ScanViewer &viewer;
        IndexGrid &grid;
        IndexLifecycle &lifecycle;
        const Configuration &configuration;
        GridFontSize &fontSize;
        RecentIndexesMenu &recent;
    };
    // Brings back at once the scans folder and scan, the zoom, the font size and the room of
    // the panel and the grid.
    explicit SessionMemory(const Parts &parts);

    // Before the window is first shown: where it was, or 711 × 508 in the middle of the
    // screen the first time.
    void placeWindow();
    // The folder given is shown at once; the index given is kept for openIndexAtStart.
    void startWith(const StartArguments &given);
    // Once the window is up and the recovery offer answered: the index given, or else the last
    // one when the configuration says so and no index is open.
    void openIndexAtStart();
    // When the program ends.
    void remember();

private:
    void restoreScans();
    void indexClosing();
    void indexOpened();

    Parts m_parts;
    SplitterSlot *m_panelSlot;
    SplitterSlot *m_gridSlot;
    Session m_session;
    QString m_givenIndex;
};

#pragma once

#include "files/JournalFingerprint.h"

#include <QObject>

#include <optional>

class AnchorBook;
class CheckPanel;
class IndexGrid;
class IndexLifecycle;
class IndexRecovery;
class Prompter;
class QMenu;
class QWidget;
class RowScanFollower;
class ScanViewer;

// Every row knows its place on its scan. A row finished (the cursor leaves it after a change)
// without a place takes the line being read, and a shown ruler steps on by the page's line
// pitch; "Zakotwicz wiersz tutaj" (Alt+Enter) sets the current row's place at once. Wherever
// a row's scan is brought up, its place is shown. The places are saved beside the index and
// read back with it.
class AnchorCommands : public QObject {
    Q_OBJECT
public:
    // Made before anything else follows the grid's current row: a finished row takes the
    // line before another row's place is shown.
    AnchorCommands(IndexGrid &grid, ScanViewer &viewer, IndexLifecycle &lifecycle,
                   Prompter &prompter, QObject *parent = nullptr);

    AnchorBook &book() const { return *m_book; }

    // The item with its key, working anywhere in `window`.
    void fillMenu(QMenu &menu, QWidget &window);
    // Rows with a place are brought up at it.
    void showPlacesFor(RowScanFollower &follower);
    // The panel can list the rows without a place.
    void listRowsWithoutPlaceIn(CheckPanel &panel);
    // The places go to the recovery journal with every change, and come back with a
    // recovered index.
    void keepInJournal(IndexRecovery &recovery);

    // Another index is begun, and again once a new one's first row is filled: the cells an
    // index begins with are not the indexer's typing.
    void startIndex();
    // Alt+Enter.
    void anchorCurrentRow();
    // The cursor left the row after a change: a row without a place takes the line being
    // read, and a shown ruler steps on by the page's line pitch.
    void rowFinished(int row);
    // The rows of another index file came in: they bring their places.
    void rowsJoined(const QString &file, int firstRow, int count);

signals:
    // A short note for the status bar.
    void message(const QString &text);

private:
    bool showPlaceOf(int row, const std::optional<QString> &named);
    void indexOpened();
    void indexSaved(const JournalFingerprint &file);
    void tell(const QString &text);
    void recordInJournal(IndexRecovery &recovery, int first, int count);
    void recovered(const std::vector<QByteArray> &anchors);

    IndexGrid &m_grid;
    ScanViewer &m_viewer;
    IndexLifecycle &m_lifecycle;
    Prompter &m_prompter;
    AnchorBook *m_book;
    int m_changedRow = -1; // the current row, once changed since the cursor came to it
    JournalFingerprint m_openedFile;
};

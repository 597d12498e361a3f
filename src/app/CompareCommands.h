#pragma once

#include "app/SummaryWindow.h"

#include <QObject>
#include <QPointer>

class ComparePanel;
class CompareSession;
class IndexGrid;
class IndexLifecycle;
class Prompter;
class QAction;
class QMainWindow;
class QMenu;
class RowScanFollower;
class UndoHistory;

// A coordinator's double keying: "Porównaj z indeksem..." compares the open index with
// another volunteer's file of the same pages and settles the differences one by one. The
// differing cells still open are framed in the grid and listed in a panel beside it; the keys
// go to the next and previous open difference, take the other file's text, keep this one, or
// write the other reading into the row's "uwagi"; typing in the cell gives a third reading.
// Every change goes through the document as one step of the history; the other file is never
// written. While comparing, the scan of the current row follows it. The keys work while the
// grid, its cell editor or the panel has the focus.
class CompareCommands : public QObject {
    Q_OBJECT
public:
    CompareCommands(QMainWindow &window, IndexGrid &grid, UndoHistory &history,
                    RowScanFollower &scanFollower, const IndexLifecycle &lifecycle,
                    Prompter &prompter, QObject *parent = nullptr);

    // "Porównaj z indeksem..." and the submenu of the comparison's commands, each guarded.
    void fillMenu(QMenu &menu);

    void compareWithIndex();
    void goToNextDifference();
    void goToPreviousDifference();
    // The current cell's difference.
    void takeOther();
    // Keeps the text here; pressed again on a kept difference, opens it again.
    void keepThis();
    void noteOther();
    // Every difference still open, of the current column or of all, takes the other text.
    void takeAllInColumn();
    void takeAll();
    void showSummary();
    void endComparison();

    CompareSession &session() const { return *m_session; }
    ComparePanel *panel() const { return m_panel; }
    // The summary's window once it has been shown.
    SummaryWindow *summaryWindow() const { return m_summary; }

signals:
    // A short note for the status bar.
    void message(const QString &text);

private:
    // The current cell's difference, or -1, said in the status bar.
    int currentDifference();
    void goToDifference(bool forward);
    void showDifference(int difference);
    void showCurrentRow();
    void takeOpen(int tag); // tag 0: every column
    bool isComparing();

    QMainWindow &m_window;
    IndexGrid &m_grid;
    UndoHistory &m_history;
    RowScanFollower &m_scanFollower;
    const IndexLifecycle &m_lifecycle;
    Prompter &m_prompter;
    CompareSession *m_session;
    ComparePanel *m_panel;
    QPointer<SummaryWindow> m_summary;
};

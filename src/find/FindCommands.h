#pragma once

#include "find/CellSearch.h"
#include "model/UndoHistory.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class CellPattern;
class FindBar;
class IndexGrid;
class Prompter;
class QWidget;

// Find and replace over the open index, driven from the find bar, and going to a row by its
// number. Searches run row by row over the columns the user sees, in the order he sees them;
// hidden columns are left out, since a found cell must become the current one. When they
// alone hold matches, the bar offers to show them and do the command again.
class FindCommands : public QObject {
    Q_OBJECT
public:
    FindCommands(IndexGrid &grid, Prompter &prompter, QWidget *barParent,
                 QObject *parent = nullptr);

    FindBar *bar() const { return m_bar; }
    // Each replace, of one cell or of all, is one step of the history.
    void setUndoHistory(UndoHistory *history) { m_history = history; }

    void openFind();     // Ctrl+F
    void openReplace();  // Ctrl+H
    void findNext();     // F3
    void findPrevious(); // Shift+F3
    void goToRow();      // Ctrl+G, "Idź do wiersza..."

private:
    // Goes to the next or previous matching cell and tells how it went; false if none.
    bool find(CellSearch::Direction direction);
    void replaceOne();
    void replaceAll();
    std::vector<int> visibleColumns() const;
    // The hidden columns where the pattern matches, and how many cells it matches there; none
    // when only the current column is searched.
    struct HiddenMatches {
        std::vector<int> columns;
        int count = 0;
    };
    HiddenMatches hiddenMatches(const CellPattern &pattern) const;
    void tellMiss(const QString &note, const CellPattern &pattern);
    // Shows the hidden columns that hold matches, then does again what found nothing there.
    void showHiddenAndRepeat();
    // The visible columns, or the current one alone when the bar asks for it.
    std::vector<int> searchedColumns() const;
    // The bar shown with its text, or opened for one to be typed: false when there is none.
    bool haveText();
    std::optional<UndoHistory::Step> stepOfHistory();

    IndexGrid &m_grid;
    Prompter &m_prompter;
    FindBar *m_bar;
    UndoHistory *m_history = nullptr;
    // The command that found nothing in the shown columns, for the bar's offer.
    std::function<void()> m_repeat;
};

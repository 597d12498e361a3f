#pragma once

#include <QFont>
#include <QObject>

class IndexGrid;
class QAction;
class QMenu;

// The size of the grid's letters, in steps from 70 % to 300 % of the program's font: the rows
// follow the font's height and the columns widen with it, while the widths kept in the settings
// store stay as they would be at 100 %.
class GridFontSize : public QObject {
    Q_OBJECT
public:
    explicit GridFontSize(IndexGrid &grid);

    int percent() const { return m_percent; }
    // Any percent; one off the steps is taken as the nearest step.
    void setPercent(int percent);
    void larger();  // Ctrl+plus
    void smaller(); // Ctrl+minus
    void reset();   // Ctrl+0

    // "Większe litery w tabeli", "Mniejsze litery w tabeli", "Zwykłe litery w tabeli", with
    // their keys working anywhere in `window`.
    void fillMenu(QMenu &menu, QWidget &window);

private:
    IndexGrid &m_grid;
    QFont m_baseFont;
    int m_percent = 100;
};

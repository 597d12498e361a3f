#pragma once

#include "model/IndexKind.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

class Configuration;
class IndexGrid;
struct Dictionaries;

// "nazwisko (wsp)" and "płeć" filling themselves from their row when the indexer reaches them
// empty: the text goes into the cell editor, selected, so that typing replaces it and the fill
// with the typing over it is one step of the history. Until it is typed over, the keys that
// move between cells (Home, End, the arrows, Page Up and Down) keep it and move as from the
// grid, and Undo takes it back. A column Tab does not stop in is filled instead when the cell it
// takes from is finished, in that cell's step.
class ColumnAutoFill : public QObject {
    Q_OBJECT
public:
    ColumnAutoFill(IndexGrid &grid, const Configuration &configuration, Dictionaries &dictionaries,
                   QObject *parent = nullptr);

    // Whether the column with this key fills itself in an index of the kind, as configured.
    static bool fillsColumn(const Configuration &configuration, IndexKind kind,
                            const QByteArray &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cellReached(int col, int row, int fromCol);
    void editingDone();
    // What the target column's cell of the row would get; empty for nothing.
    QByteArray fillFor(int targetColumn, int row);

    IndexGrid &m_grid;
    const Configuration &m_configuration;
    Dictionaries &m_dictionaries;
    // The fill the editor shows, while it is untouched.
    std::optional<QString> m_shownFill;
};

#pragma once

#include "entry/Dictionaries.h"
#include "model/IndexKind.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <optional>

class CellEditor;
class Configuration;
class IndexGrid;

// Data entry on the index grid's events: digits-only columns, finished cells teaching the
// dictionaries, the filling of new rows, appending after the last column, and completion in
// the cell editor. Owns the ten name dictionaries.
class TypingRules : public QObject {
    Q_OBJECT
public:
    // The name of the scan selected in the scans tree, if any.
    using SelectedScan = std::function<std::optional<QString>()>;

    TypingRules(IndexGrid &grid, const Configuration &configuration, SelectedScan selectedScan,
                QObject *parent = nullptr);

    Dictionaries &dictionaries() { return m_dictionaries; }
    // A new index of the kind: its dictionaries start empty.
    void startNewIndex(IndexKind kind);
    // An opened index: its dictionaries learn every row of it.
    void learnOpenedIndex(IndexKind kind);

    // Fills the new data row below others from the row above and the configuration.
    void FillNewRow(int row);

private:
    bool acceptsTyped(QChar ch) const;
    void cellEdited(int col);
    void editingDone();
    void keyUp(int qtKey);
    void rowInserted(bool isColumn, int row);
    void editorOpened(CellEditor *editor);
    void editorKeyUp(int qtKey, Qt::KeyboardModifiers modifiers);

    IndexGrid &m_grid;
    const Configuration &m_configuration;
    SelectedScan m_selectedScan;
    Dictionaries m_dictionaries;
    // A cell of the last grid column was changed in the editor since the grid last had a key
    // released on it.
    bool m_lastColumnEdited = false;
};

#pragma once

#include "entry/Dictionaries.h"
#include "model/IndexKind.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class CellEditor;
class ColumnAutoFill;
class Configuration;
class IndexGrid;
class LatinNameCommand;
class ProposalList;

// Data entry on the index grid's events: digits-only columns, finished cells teaching the
// dictionaries, the filling of new rows, appending after the last column, completion in the
// cell editor with a choice among the proposals, and the ditto of the cell above. Owns the
// ten name dictionaries.
class TypingRules : public QObject {
    Q_OBJECT
public:
    // The name of the scan selected in the scans tree, if any.
    using SelectedScan = std::function<std::optional<QString>()>;

    TypingRules(IndexGrid &grid, const Configuration &configuration, SelectedScan selectedScan,
                QObject *parent = nullptr);

    Dictionaries &dictionaries() { return m_dictionaries; }
    // A new index of the kind: its dictionaries start empty, its first row gets the selected
    // scan's name, and the keyboard is in its first cell.
    void startNewIndex(IndexKind kind);
    // An opened index: its dictionaries learn every row of it; the keyboard is in its first cell.
    void learnOpenedIndex(IndexKind kind);

    // Ctrl+D: the cell above into the current cell as if typed, then on as Tab goes. Nothing
    // in the first row.
    void copyCellAbove();
    // Ctrl+Space and Ctrl+Shift+Space: the next or the previous of the listed proposals in
    // place of the one shown, round past the ends. While no proposal is shown, the key's
    // release proposes anew, also after a proposal was dropped.
    void nextProposal();
    void previousProposal();
    // The most proposals listed and gone through.
    static constexpr int kListedProposals = 8;

    // Fills the new data row below others from the row above and the configuration.
    void FillNewRow(int row);

    // "Spolszcz imię".
    LatinNameCommand &latinNames() const { return *m_latinNames; }

signals:
    // For the status bar.
    void message(const QString &text);

private:
    bool acceptsTyped(QChar ch) const;
    void cellEdited(int col);
    void editingDone();
    void keyUp(int qtKey);
    void rowInserted(bool isColumn, int row);
    void editorOpened(CellEditor *editor);
    void editorKeyUp(int qtKey, Qt::KeyboardModifiers modifiers);
    void editorTextEdited();
    void readyToType();
    // The proposal `index` of the listed ones behind the typed part, and the list marking it.
    void showProposal(int index);
    bool showsProposal() const;
    void stepProposal(int step);
    void hideProposals();

    IndexGrid &m_grid;
    const Configuration &m_configuration;
    SelectedScan m_selectedScan;
    Dictionaries m_dictionaries;
    // A cell of the last grid column was changed in the editor since the grid last had a key
    // released on it.
    bool m_lastColumnEdited = false;
    // The proposals for the typed part, and which of them the editor shows.
    struct Proposals {
        QString typed;
        std::vector<QByteArray> texts;
        int shown = 0;
    };
    std::optional<Proposals> m_proposals;
    // Backspace or Delete was released in the editor since the user last edited its text or
    // asked for proposals (Ctrl+Space): the proposal they removed stays away whatever other key
    // is released next (Shift, the S of Ctrl+S, Alt+Down moving the scan).
    bool m_proposalDropped = false;
    ProposalList *m_proposalList = nullptr;
    ColumnAutoFill *m_autoFill = nullptr;
    LatinNameCommand *m_latinNames = nullptr;
};

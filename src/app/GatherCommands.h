#pragma once

#include "app/SummaryWindow.h"

#include <QObject>
#include <QPointer>

class EditCommands;
class IndexGrid;
class IndexLifecycle;
class Prompter;
class TypingRules;

// A coordinator's commands of the "Indeksy" menu: "Dołącz indeks..." gathers the rows of a
// volunteer's file into the open index, "Podsumowanie" counts what the index holds.
class GatherCommands : public QObject {
    Q_OBJECT
public:
    GatherCommands(IndexGrid &grid, EditCommands &edit, TypingRules &typing,
                   const IndexLifecycle &lifecycle, Prompter &prompter, QObject *parent = nullptr);

    // Appends every row of a chosen index file of the open kind as one step of the history,
    // then tells how many came in and how many repeat an act already present, and offers to
    // renumber the rows. Another kind, or a file opening would refuse, is refused by name.
    void joinIndex();
    // Shows the summary of the index as it is now, in its own window beside the main one.
    void showSummary();
    // The summary's window once it has been shown.
    SummaryWindow *summaryWindow() const { return m_summary; }

signals:
    // The rows of `file` came in as rows firstRow .. firstRow + count - 1.
    void rowsJoined(const QString &file, int firstRow, int count);

private:
    void learnNames(int firstRow);

    IndexGrid &m_grid;
    EditCommands &m_edit;
    TypingRules &m_typing;
    const IndexLifecycle &m_lifecycle;
    Prompter &m_prompter;
    QPointer<SummaryWindow> m_summary;
};

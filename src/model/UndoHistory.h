#pragma once

#include "model/CellTable.h"
#include "model/IndexChange.h"

#include <QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IndexDocument;

// The undo and redo history of the open index, kept from the document's change reports.
// A step is one command of the document: a change made while a command is open joins its
// step; a change made outside any command is a step of its own. Undo and redo make their changes
// through the document, so that everyone who follows its reports sees them. Rows and columns are
// the document's, counted from 0.
class UndoHistory : public QObject {
    Q_OBJECT
public:
    // Keeps a step (a command of the document) open for as long as it lives; steps nest, the
    // outermost one counts.
    class Step {
    public:
        explicit Step(UndoHistory &history) : m_history(&history) { history.beginStep(); }
        Step(Step &&other) noexcept : m_history(std::exchange(other.m_history, nullptr)) {}
        ~Step()
        {
            if (m_history)
                m_history->endStep();
        }
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;
        Step &operator=(Step &&) = delete;

    private:
        UndoHistory *m_history;
    };

    // The cell a step concerns, to be made current after undoing or redoing it; column -1
    // when the step concerns whole rows.
    struct Place {
        int row = -1;
        int column = -1;
    };

    explicit UndoHistory(IndexDocument &document, QObject *parent = nullptr);
    ~UndoHistory() override;

    void beginStep();
    void endStep();
    bool isStepOpen() const;

    // Refused (false) while a step is open or when there is nothing to undo or redo.
    bool canUndo() const;
    bool canRedo() const;
    bool undo();
    bool redo();
    void clear();

    // The name of the step undo or redo would take (its command's), empty when it has none.
    QString undoName() const;
    QString redoName() const;

    // Where the step last undone or redone took place.
    Place lastPlace() const { return m_lastPlace; }

    // Steps that can be undone and redone.
    int undoCount() const { return m_done; }
    int redoCount() const { return int(m_steps.size()) - m_done; }
    // Bytes held for the recorded steps.
    size_t memoryBytes() const;

signals:
    // What can be undone or redone may have changed.
    void stateChanged();

private:
    // One recorded change. Short texts stay inside the record.
    struct Record {
        IndexChange::Type type;
        int row = 0;
        int column = 0;
        int count = 0;
        std::string before;
        std::string after;
        // Whole rows removed, or a block's cells before and after.
        std::unique_ptr<CellTable> cellsBefore;
        std::unique_ptr<CellTable> cellsAfter;
        // The last removal of the record's rows, made or undone: putting them back names it.
        uint64_t removal = 0;
    };

    void documentChanged(const IndexChange &change);
    void record(Record change);
    void closeStep();
    bool cancelsAppendedRows() const;
    size_t stepEnd(int step) const;
    std::vector<bool> vanishWithInsertedRows(size_t first, size_t end) const;
    void apply(Record &change, bool forward);
    Place placeOf(int step) const;
    void truncateRedo();
    QString nameOf(int step) const;
    // Forgets the steps from `step` on, keeping their records.
    void dropStepsFrom(size_t step);

    IndexDocument &m_document;
    // Records of all steps in order; a step is the records from its start to the next one's.
    std::vector<Record> m_records;
    std::vector<uint32_t> m_steps;         // index of each step's first record
    std::map<size_t, QString> m_stepNames; // of the steps whose command has a name
    int m_done = 0;                        // steps that are done; those after them can be redone
    QString m_openName;
    bool m_stepHasRecords = false;
    bool m_applying = false;
    Place m_lastPlace;
};

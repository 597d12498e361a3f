/*
 * Records what changes in the document and plays it back in either direction. All records lie in
 * one list, and a step is only the index where its records begin; m_done divides the steps that
 * are done from those that can be redone. The document's change reports come in through
 * documentChanged and record, and the end of a command closes the step. Undo and redo apply the
 * records through the document itself, with m_applying set so that the resulting reports are not
 * recorded again. A new change after an undo first discards the steps that were still to be
 * redone.
 */
#include "model/UndoHistory.h"

#include "model/IndexDocument.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace {

std::string textOf(QByteArrayView bytes)
{
    // Built with an explicit length, so a zero byte inside the cell does not cut the text short.
    return std::string(bytes.data(), size_t(bytes.size()));
}

// The added 1 is the terminating zero: where an empty string has capacity 15, a text of capacity
// 30 counts as 31 bytes.
size_t heapBytes(const std::string &text)
{
    // Texts short enough for the string's own buffer take nothing more.
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

} // namespace

UndoHistory::UndoHistory(IndexDocument &document, QObject *parent)
    : QObject(parent), m_document(document)
{
    connect(&document, &IndexDocument::changed, this, &UndoHistory::documentChanged);
    // Undo and redo make commands of their own, which are not steps.
    connect(&document, &IndexDocument::commandBegun, this, [this](const QString &name) {
        // The name only waits here; it is attached when the command makes its first change, so a
        // command that changes nothing leaves no step.
        if (!m_applying)
            m_openName = name;
    });
    connect(&document, &IndexDocument::commandEnded, this, [this] {
        if (!m_applying)
            closeStep();
    });
}

UndoHistory::~UndoHistory() = default;

void UndoHistory::beginStep()
{
    m_document.beginCommand();
}

void UndoHistory::endStep()
{
    m_document.endCommand();
}

bool UndoHistory::isStepOpen() const
{
    return m_document.isCommandOpen();
}

bool UndoHistory::canUndo() const
{
    return !isStepOpen() && m_done > 0;
}

bool UndoHistory::canRedo() const
{
    return !isStepOpen() && m_done < int(m_steps.size());
}

QString UndoHistory::undoName() const
{
    return m_done > 0 ? nameOf(m_done - 1) : QString();
}

QString UndoHistory::redoName() const
{
    return m_done < int(m_steps.size()) ? nameOf(m_done) : QString();
}

QString UndoHistory::nameOf(int step) const
{
    // Only named steps have an entry, so a missing one is normal and reads as an empty name.
    const auto found = m_stepNames.find(size_t(step));
    return found == m_stepNames.end() ? QString() : found->second;
}

void UndoHistory::dropStepsFrom(size_t step)
{
    m_steps.resize(step);
    // Names are keyed by step number, and the numbers are used again; a name left behind would
    // pass to a later step of the same number.
    m_stepNames.erase(m_stepNames.lower_bound(step), m_stepNames.end());
}

void UndoHistory::clear()
{
    m_records.clear();
    dropStepsFrom(0);
    m_done = 0;
    // If a command is still open, its next change must begin a new step, since the one it belonged
    // to has gone.
    m_stepHasRecords = false;
    m_lastPlace = {};
    emit stateChanged();
}

size_t UndoHistory::memoryBytes() const
{
    // Counts capacity rather than size, as reserved room is held too. Each record's size already
    // includes texts short enough to lie inside it.
    size_t bytes = m_records.capacity() * sizeof(Record) + m_steps.capacity() * sizeof(uint32_t);
    for (const Record &change : m_records) {
        bytes += heapBytes(change.before) + heapBytes(change.after);
        for (const auto *cells : {change.cellsBefore.get(), change.cellsAfter.get()})
            if (cells)
                bytes += sizeof(CellTable) + cells->memoryBytes();
    }
    return bytes;
}

void UndoHistory::documentChanged(const IndexChange &change)
{
    if (m_applying)
        return;
    Record made{change.type, change.row, change.column, change.count, {}, {}, {}, {}};
    switch (change.type) {
    case IndexChange::Type::Cell:
        made.before = textOf(change.before);
        made.after = textOf(change.after);
        break;
    case IndexChange::Type::RowsInserted:
        // Place and count suffice: cells filled in afterwards arrive as changes of their own.
        break;
    case IndexChange::Type::RowsRemoved:
        // The record keeps a copy of its own, because undo needs the cells long after this report
        // is over.
        made.cellsBefore = std::make_unique<CellTable>(*change.removedRows);
        made.removal = change.removal;
        break;
    case IndexChange::Type::Block:
        made.cellsBefore = std::make_unique<CellTable>(*change.blockBefore);
        made.cellsAfter = std::make_unique<CellTable>(*change.blockAfter);
        break;
    case IndexChange::Type::ContentReplaced:
    case IndexChange::Type::ColumnsInserted:
    case IndexChange::Type::ColumnsRemoved:
    case IndexChange::Type::ColumnMoved:
        // Another index, or the same one with other columns: the recorded places are gone.
        clear();
        return;
    }
    record(std::move(made));
}

void UndoHistory::record(Record change)
{
    if (!m_stepHasRecords) {
        // Must come first: the new step's number and the start of its records are both taken from
        // the list sizes, which still include the undone steps until then.
        truncateRedo();
        if (!m_openName.isEmpty())
            m_stepNames[m_steps.size()] = m_openName;
        // Pushed before the record itself is added, so the current size is the index that record
        // will get.
        m_steps.push_back(uint32_t(m_records.size()));
        m_stepHasRecords = true;
    } else if (change.type == IndexChange::Type::Cell) {
        // The editor sets its cell at every keystroke: the step keeps the first text before
        // and the last one after.
        Record &last = m_records.back();
        // Only the latest record is compared, so the order of changes is kept. Typing "a", "ab",
        // "abc" into an empty cell leaves one record, from "" to "abc"; a change elsewhere in
        // between starts another.
        if (last.type == IndexChange::Type::Cell && last.row == change.row &&
            last.column == change.column) {
            last.after = std::move(change.after);
            return;
        }
    }
    m_records.push_back(std::move(change));
    // Outside a command no commandEnded will follow, so the single change closes its step at once.
    if (!isStepOpen())
        closeStep();
}

void UndoHistory::truncateRedo()
{
    if (m_done == int(m_steps.size()))
        return;
    // The records go first, because their start is read from m_steps, which the next line
    // shortens.
    m_records.erase(m_records.begin() + m_steps[size_t(m_done)], m_records.end());
    dropStepsFrom(size_t(m_done));
}

void UndoHistory::closeStep()
{
    // Cleared even when nothing was recorded, or the name would stick to a later change made
    // without one.
    m_openName.clear();
    if (!m_stepHasRecords)
        return;
    m_stepHasRecords = false;
    const auto first = m_records.begin() + m_steps.back();
    // A cell typed into and then restored ends with equal texts; such records would make an undo
    // that shows nothing.
    m_records.erase(std::remove_if(first, m_records.end(),
                                   [](const Record &change) {
                                       return change.type == IndexChange::Type::Cell &&
                                              change.before == change.after;
                                   }),
                    m_records.end());
    if (first == m_records.end()) {
        dropStepsFrom(m_steps.size() - 1);
    } else if (cancelsAppendedRows()) {
        // Cuts from the start of the step before, so the insertion and the removal disappear
        // together.
        m_records.erase(m_records.begin() + m_steps[m_steps.size() - 2], m_records.end());
        dropStepsFrom(m_steps.size() - 2);
    }
    m_done = int(m_steps.size());
    emit stateChanged();
}

// Rows appended (and filled) by one step and removed by the next, as the grid does with a
// row it appended and the user left untouched, leave no trace in the history.
bool UndoHistory::cancelsAppendedRows() const
{
    // Needs an earlier step to pair with, and a last step made of exactly one record, the removal.
    if (m_steps.size() < 2 || m_steps.back() + 1 != m_records.size())
        return false;
    const Record &removal = m_records.back();
    const size_t firstOfPrevious = m_steps[m_steps.size() - 2];
    const Record &insertion = m_records[firstOfPrevious];
    if (removal.type != IndexChange::Type::RowsRemoved ||
        insertion.type != IndexChange::Type::RowsInserted || insertion.row != removal.row ||
        insertion.count != removal.count)
        return false;
    // With rows 10 and 11 inserted (row 10, count 2), a cell in row 11 fits, as 12 <= 12; a block
    // of two rows from row 11 reaches 13 and does not. A change outside those rows must stay
    // undoable, so both steps are then kept.
    const auto withinRows = [&](const Record &change) {
        const int rows = change.type == IndexChange::Type::Block ? change.count : 1;
        return (change.type == IndexChange::Type::Cell ||
                change.type == IndexChange::Type::Block) &&
               change.row >= removal.row && change.row + rows <= removal.row + removal.count;
    };
    return std::all_of(m_records.begin() + qsizetype(firstOfPrevious) + 1,
                       m_records.begin() + m_steps.back(), withinRows);
}

bool UndoHistory::undo()
{
    if (!canUndo())
        return false;
    const int step = m_done - 1;
    {
        // Declared before the command, so it is reset after the command has ended and the report
        // of that end is ignored too.
        const QScopedValueRollback applying(m_applying, true);
        const IndexDocument::Command command(m_document);
        const size_t first = m_steps[size_t(step)];
        const size_t end = stepEnd(step);
        const std::vector<bool> vanishing = vanishWithInsertedRows(first, end);
        // Backwards, because each record's place is valid only in the state the earlier records
        // left. The test precedes the decrement, so the unsigned index never passes below first: 3
        // to 6 gives 5, 4, 3.
        for (size_t i = end; i-- > first;)
            if (!vanishing[i - first])
                apply(m_records[i], false);
    }
    m_done = step;
    // Needs the document after the change, as the place is limited to the rows it has now.
    m_lastPlace = placeOf(step);
    emit stateChanged();
    return true;
}

bool UndoHistory::redo()
{
    if (!canRedo())
        return false;
    const int step = m_done;
    {
        const QScopedValueRollback applying(m_applying, true);
        const IndexDocument::Command command(m_document);
        const size_t first = m_steps[size_t(step)];
        // Forwards and with nothing skipped: rows inserted again need their cells written again.
        for (size_t i = first, end = stepEnd(step); i < end; ++i)
            apply(m_records[i], true);
    }
    m_done = step + 1;
    m_lastPlace = placeOf(step);
    emit stateChanged();
    return true;
}

size_t UndoHistory::stepEnd(int step) const
{
    return size_t(step) + 1 < m_steps.size() ? m_steps[size_t(step) + 1] : m_records.size();
}

// Which records of a step change only cells of rows that the step inserted before them:
// undoing the step removes those rows, so their cells need not be put back first (a paste
// past the end of the index would otherwise write its whole block twice).
std::vector<bool> UndoHistory::vanishWithInsertedRows(size_t first, size_t end) const
{
    std::vector<bool> vanishing(end - first, false);
    const Record *inserted = nullptr;
    for (size_t i = first; i < end; ++i) {
        const Record &change = m_records[i];
        switch (change.type) {
        case IndexChange::Type::RowsInserted:
            inserted = &change;
            break;
        case IndexChange::Type::Cell:
        case IndexChange::Type::Block: {
            const int rows = change.type == IndexChange::Type::Block ? change.count : 1;
            // After inserting 3 rows at 5, a block of 2 rows at 6 vanishes with them (8 <= 8),
            // while one at 7 reaches 9 and must be put back. Changes recorded before any insertion
            // are not marked.
            vanishing[i - first] = inserted && change.row >= inserted->row &&
                                   change.row + rows <= inserted->row + inserted->count;
            break;
        }
        default:
            inserted = nullptr; // rows moved: the inserted ones are no longer known
            break;
        }
    }
    return vanishing;
}

void UndoHistory::apply(Record &change, bool forward)
{
    switch (change.type) {
    case IndexChange::Type::Cell: {
        const std::string &text = forward ? change.after : change.before;
        m_document.setCell(change.row, change.column,
                           QByteArrayView(text.data(), qsizetype(text.size())));
        break;
    }
    // Rows taken away and put back are the same rows, known by the removal that took them.
    case IndexChange::Type::RowsInserted:
        // Redo comes only after an undo, which took the rows away and noted the removal passed
        // here.
        if (forward)
            m_document.insertRows(change.row, change.count, change.removal);
        else
            change.removal = m_document.removeRows(change.row, change.count);
        break;
    case IndexChange::Type::RowsRemoved:
        if (forward) {
            change.removal = m_document.removeRows(change.row, change.count);
        } else {
            // The rows must exist before their saved cells can be written, from column 0 on.
            m_document.insertRows(change.row, change.count, change.removal);
            m_document.setBlock(change.row, 0, *change.cellsBefore);
        }
        break;
    case IndexChange::Type::Block:
        m_document.setBlock(change.row, change.column,
                            forward ? *change.cellsAfter : *change.cellsBefore);
        break;
    case IndexChange::Type::ContentReplaced:
    case IndexChange::Type::ColumnsInserted:
    case IndexChange::Type::ColumnsRemoved:
    case IndexChange::Type::ColumnMoved:
        break; // never recorded
    }
}

// The step's first changed cell, or its first row when it begins by inserting or removing rows.
UndoHistory::Place UndoHistory::placeOf(int step) const
{
    // A closed step has at least one record, since closeStep drops empty ones.
    const Record &first = m_records[m_steps[size_t(step)]];
    const bool wholeRows = first.type == IndexChange::Type::RowsInserted ||
                           first.type == IndexChange::Type::RowsRemoved;
    const int lastRow = m_document.rowCount() - 1;
    // In a document of 5 rows, row 7 becomes 4. With no rows lastRow is -1, and the lower bound
    // drops to -1 as well, since std::clamp needs bounds in order; the row is then -1.
    return {std::clamp(first.row, std::min(0, lastRow), lastRow), wholeRows ? -1 : first.column};
}

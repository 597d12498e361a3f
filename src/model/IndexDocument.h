#pragma once

#include "model/CellTable.h"
#include "model/IndexChange.h"
#include "model/IndexKind.h"

#include <QObject>

#include <vector>

// The open index: its kind, its table's columns with the catalogue number (tag) of each,
// and its data rows as bytes. Every change goes through here and is reported twice, just
// before it is made and once it is made, so that views, undo, the recovery journal and the
// checks follow the index without knowing who changed it. Columns are in the order the user
// sees them; rows and columns are counted from 0.
class IndexDocument : public QObject {
    Q_OBJECT
public:
    // Keeps a command open for as long as it lives.
    class Command {
    public:
        explicit Command(IndexDocument &document, const QString &name = {}) : m_document(document)
        {
            document.beginCommand(name);
        }
        ~Command() { m_document.endCommand(); }
        Command(const Command &) = delete;
        Command &operator=(const Command &) = delete;

    private:
        IndexDocument &m_document;
    };

    explicit IndexDocument(QObject *parent = nullptr);

    IndexKind kind() const { return m_kind; }
    const CellTable &cells() const { return m_cells; }
    int rowCount() const { return m_cells.rowCount(); }
    int columnCount() const { return m_cells.columnCount(); }
    QByteArrayView cell(int row, int column) const { return m_cells.cell(row, column); }
    const std::vector<int> &columnTags() const { return m_tags; }
    int columnTag(int column) const { return m_tags[size_t(column)]; }
    // The first column carrying the tag, or -1.
    int columnWithTag(int tag) const;

    // --- Content (calls outside the table change nothing) ---
    void setCell(int row, int column, QByteArrayView text);
    // `putBack`: the number of the removal whose rows these are, when they come back (an
    // undo or a redo puts back the rows it took away), 0 for new rows.
    void insertRows(int at, int count, uint64_t putBack = 0);
    // The removal's number, 0 when nothing was removed.
    uint64_t removeRows(int at, int count);
    // The block's cells written at (row, column), as one change; a block reaching past the
    // table changes nothing.
    void setBlock(int row, int column, const CellTable &block);
    // The cells of the rectangle at (row, column) as a table of their own.
    CellTable copyBlock(int row, int column, int rows, int columns) const;
    // A whole new index: its kind, its cells and the tag of each of their columns.
    void replaceContent(IndexKind kind, CellTable cells, std::vector<int> tags);

    // --- Shape of the table ---
    void insertColumns(int at, int count);
    void removeColumns(int at, int count);
    // The column at `from` ends at `to` with its cells; the columns between shift toward it.
    void moveColumn(int from, int to);
    void setColumnTag(int column, int tag);

    // --- Commands ---
    // The changes made from beginCommand() to its endCommand() are one command: those who
    // follow the document keep them as one whole (one undo step, all or none of them in the
    // journal). Brackets nest; only the outermost one is reported. `name` says, in Polish,
    // what the command did, for the undo menu ("odzyskanie"); empty for most commands.
    void beginCommand(const QString &name = {});
    void endCommand();
    bool isCommandOpen() const { return m_openCommands > 0; }

signals:
    void aboutToChange(const IndexChange &change);
    void changed(const IndexChange &change);
    void commandBegun(const QString &name);
    void commandEnded();

private:
    bool hasCell(int row, int column) const;
    // Reports the change before and after the mutation makes it.
    template <typename Mutation> void make(IndexChange &change, Mutation mutation);

    IndexKind m_kind = IndexKind::None;
    CellTable m_cells;
    std::vector<int> m_tags;
    int m_openCommands = 0;
    uint64_t m_lastRemoval = 0;
};

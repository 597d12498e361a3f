#pragma once

#include "anchors/RowAnchor.h"
#include "model/CellTable.h"

#include <QList>
#include <QObject>

#include <deque>
#include <vector>

class IndexDocument;
struct IndexChange;

// The anchors of the open index's rows. It follows the document's change reports, so an
// anchor moves with its row through every insert and removal, whoever makes it; rows removed
// with their anchors and put back whole (an undo, rows cut and pasted as new ones) get their
// anchors back. Rows are the document's data rows, counted from 0.
class AnchorBook : public QObject {
    Q_OBJECT
public:
    explicit AnchorBook(IndexDocument &document, QObject *parent = nullptr);

    // Null when the row has no anchor.
    const RowAnchor *anchor(int row) const;
    bool hasAnchor(int row) const { return anchor(row) != nullptr; }
    // An empty scan clears the row's anchor. Rows outside the index change nothing.
    void setAnchor(int row, const RowAnchor &anchor);
    // The anchors of rows first, first + 1, ...; refused (false) when they reach past the index.
    bool setAnchors(int first, const std::vector<RowAnchor> &anchors);
    // Every row's anchor at once, one for each row of the document (a side file read, a
    // recovery); a list of another length is refused (false).
    bool replaceAll(std::vector<RowAnchor> anchors);
    const std::vector<RowAnchor> &all() const { return m_anchors; }
    int anchoredCount() const;
    QList<int> rowsWithout() const;

signals:
    // The anchors of rows first .. first + count - 1 were set, cleared or given back (not
    // only moved with their rows).
    void anchorsChanged(int first, int count);

private:
    // The cells of rows removed with anchors, and those anchors.
    struct Removed {
        CellTable cells;
        std::vector<RowAnchor> anchors;
    };

    void documentChanged(const IndexChange &change);
    void rowsRemoved(const IndexChange &change);
    void giveBackRemoved(const IndexChange &block);

    IndexDocument &m_document;
    std::vector<RowAnchor> m_anchors;
    std::deque<Removed> m_removed; // newest last
    // Rows the last change inserted, empty until their cells come.
    int m_insertedAt = -1;
    int m_insertedCount = 0;
};

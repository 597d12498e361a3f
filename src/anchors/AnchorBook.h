#pragma once

#include "anchors/RowAnchor.h"

#include <QList>
#include <QObject>

#include <cstdint>
#include <deque>
#include <vector>

class IndexDocument;
struct IndexChange;

// The anchors of the open index's rows. It follows the document's change reports, so an
// anchor moves with its row through every insert and removal, whoever makes it. Rows removed
// with their anchors get them back when they are put back (an undo or a redo names the
// removal it undoes); new rows have none, whatever their cells. Rows are the document's data
// rows, counted from 0.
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
    // The anchors of rows removed with some, by the removal's number.
    struct Removed {
        uint64_t removal;
        std::vector<RowAnchor> anchors;
    };

    void documentChanged(const IndexChange &change);
    void rowsInserted(const IndexChange &change);
    void rowsRemoved(const IndexChange &change);
    void reportGivenBack();

    IndexDocument &m_document;
    std::vector<RowAnchor> m_anchors;
    std::deque<Removed> m_removed; // newest last
    // Anchors given back to rows put back, reported once everyone has the rows (the journal
    // must have them before their anchors): with the next change or the command's end.
    int m_givenBackAt = -1;
    int m_givenBackCount = 0;
};

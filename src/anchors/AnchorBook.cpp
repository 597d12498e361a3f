/*
 * Keeps a list of anchors in step with a document's rows, one entry per row, where an unset entry
 * stands for a row without an anchor. The document's change reports insert and erase entries at
 * the same places as its rows. Erased entries with an anchor among them go into a bounded queue
 * under the removal's number, and an insert naming that number takes them out again. Such a return
 * is only noted at first, then announced at the document's next aboutToChange or commandEnded.
 */
#include "anchors/AnchorBook.h"

#include "model/IndexDocument.h"

#include <algorithm>

namespace {

// Removals remembered for giving anchors back; older ones are forgotten.
constexpr size_t kRemovalsKept = 256;

} // namespace

AnchorBook::AnchorBook(IndexDocument &document, QObject *parent)
    : QObject(parent), m_document(document), m_anchors(size_t(document.rowCount()))
{
    connect(&document, &IndexDocument::changed, this, &AnchorBook::documentChanged);
    // Whichever of these two signals comes first announces the return, while the noted row numbers
    // still hold.
    connect(&document, &IndexDocument::aboutToChange, this, &AnchorBook::reportGivenBack);
    connect(&document, &IndexDocument::commandEnded, this, &AnchorBook::reportGivenBack);
}

const RowAnchor *AnchorBook::anchor(int row) const
{
    if (row < 0 || size_t(row) >= m_anchors.size() || !m_anchors[size_t(row)].isSet())
        return nullptr;
    return &m_anchors[size_t(row)];
}

void AnchorBook::setAnchor(int row, const RowAnchor &anchor)
{
    if (row < 0 || size_t(row) >= m_anchors.size())
        return;
    m_anchors[size_t(row)] = anchor.isSet() ? anchor : RowAnchor();
    emit anchorsChanged(row, 1);
}

bool AnchorBook::setAnchors(int first, const std::vector<RowAnchor> &anchors)
{
    // The whole range is checked before anything is copied: with 10 rows, first 8 takes two
    // anchors and refuses three.
    if (first < 0 || size_t(first) + anchors.size() > m_anchors.size())
        return false;
    std::copy(anchors.begin(), anchors.end(), m_anchors.begin() + first);
    emit anchorsChanged(first, int(anchors.size()));
    return true;
}

bool AnchorBook::replaceAll(std::vector<RowAnchor> anchors)
{
    if (anchors.size() != size_t(m_document.rowCount()))
        return false;
    m_anchors = std::move(anchors);
    // Undoing an earlier removal after this brings its rows back without anchors.
    m_removed.clear();
    emit anchorsChanged(0, int(m_anchors.size()));
    return true;
}

int AnchorBook::anchoredCount() const
{
    return int(std::count_if(m_anchors.begin(), m_anchors.end(),
                             [](const RowAnchor &anchor) { return anchor.isSet(); }));
}

QList<int> AnchorBook::rowsWithout() const
{
    QList<int> rows;
    for (size_t row = 0; row < m_anchors.size(); ++row)
        if (!m_anchors[row].isSet())
            rows.append(int(row));
    return rows;
}

void AnchorBook::documentChanged(const IndexChange &change)
{
    switch (change.type) {
    case IndexChange::Type::RowsInserted:
        rowsInserted(change);
        break;
    case IndexChange::Type::RowsRemoved:
        rowsRemoved(change);
        break;
    case IndexChange::Type::ContentReplaced:
        m_anchors.assign(size_t(m_document.rowCount()), RowAnchor());
        m_removed.clear();
        break;
    case IndexChange::Type::ColumnsInserted:
    case IndexChange::Type::ColumnsRemoved:
    case IndexChange::Type::ColumnMoved:
        // The undo history forgets its steps: no removal is undone any more.
        m_removed.clear();
        break;
    case IndexChange::Type::Cell:
    case IndexChange::Type::Block:
        break;
    }
}

void AnchorBook::rowsInserted(const IndexChange &change)
{
    // Blank entries go in first, so the list matches the document's rows whichever return below is
    // taken.
    m_anchors.insert(m_anchors.begin() + change.row, size_t(change.count), RowAnchor());
    if (change.removal == 0)
        return;
    const auto removed = std::find_if(m_removed.begin(), m_removed.end(), [&](const Removed &rows) {
        return rows.removal == change.removal;
    });
    // A forgotten removal, or one of another length than the rows now inserted, leaves them blank.
    if (removed == m_removed.end() || removed->anchors.size() != size_t(change.count))
        return;
    // If removal 7 took rows 4 and 5, an insert of two rows at 4 naming 7 moves both anchors back.
    std::move(removed->anchors.begin(), removed->anchors.end(), m_anchors.begin() + change.row);
    m_removed.erase(removed);
    m_givenBackAt = change.row;
    m_givenBackCount = change.count;
}

void AnchorBook::reportGivenBack()
{
    // Leaving -1 behind makes each return reported once, though two signals lead here.
    if (const int first = std::exchange(m_givenBackAt, -1); first >= 0)
        emit anchorsChanged(first, m_givenBackCount);
}

void AnchorBook::rowsRemoved(const IndexChange &change)
{
    const auto first = m_anchors.begin() + change.row;
    const auto last = first + change.count;
    if (std::any_of(first, last, [](const RowAnchor &anchor) { return anchor.isSet(); })) {
        // The unset entries are kept too, since the length must equal the row count when the rows
        // return.
        m_removed.push_back({change.removal, std::vector<RowAnchor>(first, last)});
        if (m_removed.size() > kRemovalsKept)
            m_removed.pop_front();
    }
    m_anchors.erase(first, last);
}

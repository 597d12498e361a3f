/*
 * Holds the result of one comparison and keeps it true while the open index is edited. start()
 * fills the differences, the one-sided rows and the partner table; from then on the document's
 * change reports either recompute states or shift row numbers. States are derived from the cell's
 * present text, the two stored texts, the kept flag and the notes, so undo needs no handling of
 * its own. Columns are remembered by catalogue tag and looked up when needed, which lets them move
 * freely. m_differences must stay sorted by row, because the searches are binary.
 */
#include "compare/CompareSession.h"

#include "compare/ComparedFile.h"
#include "compare/IndexComparison.h"
#include "model/Catalogue.h"
#include "model/IndexDocument.h"

#include <QDir>

#include <algorithm>
#include <optional>

namespace {

using Place = std::pair<int, int>; // row, table column

} // namespace

CompareSession::CompareSession(IndexDocument &document, QObject *parent)
    : QObject(parent), m_document(document)
{
    connect(&document, &IndexDocument::changed, this, &CompareSession::documentChanged);
}

Outcome<void> CompareSession::start(const QString &path)
{
    // Both failures return before any member is touched, so a comparison already running survives
    // a failed start.
    const IndexKind kind = m_document.kind();
    Outcome<ComparedFile> other = loadComparedFile(path);
    if (!other)
        return Failure{other.reason()};
    if (other->kind != kind)
        return Failure{QStringLiteral("Nie można porównać z plikiem „%1”: to indeks %2, a "
                                      "otwarty jest indeks %3.")
                           .arg(QDir::toNativeSeparators(path), kindNameGenitive(other->kind),
                                kindNameGenitive(kind))};
    const CheckedIndex here(kind, m_document.cells(), m_document.columnTags());
    const CheckedIndex there(kind, other->cells, other->tags);
    const IndexComparison comparison = compareIndexes(here, there, defaultComparedTags(kind));

    m_differences.clear();
    m_differences.reserve(comparison.cells.size());
    for (const CellDifference &cell : comparison.cells) {
        // Cell differences come only from pairs with a row on both sides, so neither row number is
        // -1 here. Both texts are copied, because the cell here may be edited later while the
        // state still needs its first text.
        const RowPair &pair = comparison.pairs[size_t(cell.pair)];
        m_differences.push_back({pair.here, pair.there, cell.tag,
                                 here.cell(pair.here, cell.tag).toByteArray(),
                                 there.cell(pair.there, cell.tag).toByteArray()});
    }
    m_onlyHere.clear();
    m_onlyThere.clear();
    // Rows that no pair names keep -1, and the table has one entry for each row of the open index;
    // shiftRows keeps it that way.
    m_partner.assign(size_t(m_document.rowCount()), -1);
    for (const RowPair &pair : comparison.pairs) {
        if (pair.here >= 0)
            m_partner[size_t(pair.here)] = pair.there;
        if (pair.there < 0)
            m_onlyHere.push_back(pair.here);
        else if (pair.here < 0)
            m_onlyThere.push_back(pair.there);
    }
    m_pairedRows = comparison.pairedRows;
    m_other = std::move(*other);
    m_otherPath = path;
    m_active = true;
    // The lookup and the states are brought up to date before listChanged, so a listener reads a
    // finished comparison.
    index();
    updateRows(0, m_document.rowCount() - 1);
    emit listChanged();
    return {};
}

void CompareSession::end()
{
    // Ending twice does nothing and emits no second signal.
    if (!m_active)
        return;
    m_active = false;
    m_differences.clear();
    m_onlyHere.clear();
    m_onlyThere.clear();
    m_byCell.clear();
    m_partner.clear();
    m_other = ComparedFile();
    m_pairedRows = 0;
    emit listChanged();
}

int CompareSession::differenceAt(int row, int column) const
{
    if (!m_active || column < 0 || column >= m_document.columnCount())
        return -1;
    // The key uses the column's tag, not its position, so moving a column needs no rebuilding of
    // m_byCell.
    const auto found = m_byCell.find(cellKey(row, m_document.columnTag(column)));
    return found == m_byCell.end() ? -1 : found->second;
}

int CompareSession::partnerOf(int row) const
{
    return row >= 0 && size_t(row) < m_partner.size() ? m_partner[size_t(row)] : -1;
}

QByteArrayView CompareSession::otherCell(int otherRow, int tag) const
{
    // A missing partner, given as -1, yields an empty text, so callers can pass on the result of
    // partnerOf unchecked.
    if (otherRow < 0 || otherRow >= m_other.cells.rowCount())
        return {};
    return CheckedIndex(m_other.kind, m_other.cells, m_other.tags).cell(otherRow, tag);
}

int CompareSession::columnOf(const Difference &difference) const
{
    return m_document.columnWithTag(difference.tag);
}

int CompareSession::nearestOpen(int row, int column, bool forward) const
{
    if (m_differences.empty())
        return -1;
    // Maps tags to present columns once per call. Walking from the last column down lets the
    // leftmost column win if a tag occurs twice. A tag without a column stays -1 and sorts before
    // the row's other cells.
    std::vector<int> columnOfTag(size_t(Catalogue::rowCount(m_document.kind())) + 1, -1);
    for (int c = m_document.columnCount() - 1; c >= 0; --c)
        if (const int tag = m_document.columnTag(c); tag > 0 && size_t(tag) < columnOfTag.size())
            columnOfTag[size_t(tag)] = c;
    const auto placeOf = [&](const Difference &d) {
        return Place(d.row, size_t(d.tag) < columnOfTag.size() ? columnOfTag[size_t(d.tag)] : -1);
    };
    const auto earlier = [forward](Place a, Place b) { return forward ? a < b : a > b; };
    const int count = int(m_differences.size());
    const int step = forward ? 1 : -1;

    // From `first` in the search's direction: the earliest open difference after `from`
    // (any, without it); the rows are in order, so the search ends a row past the best.
    const auto search = [&](int first, const std::optional<Place> &from) {
        int best = -1;
        for (int i = first; i >= 0 && i < count; i += step) {
            const Difference &d = m_differences[size_t(i)];
            // Within a row the differences need not follow the column order, so the whole row is
            // scanned before the search stops.
            if (best >= 0 && d.row != m_differences[size_t(best)].row)
                break;
            if (d.state != State::Open)
                continue;
            const Place place = placeOf(d);
            // Strict comparison leaves out the starting cell itself. From column 3, with open
            // differences at columns 1 and 6 of the same row, forward accepts 6 and backward
            // accepts 1.
            if (from && !earlier(*from, place))
                continue;
            if (best < 0 || earlier(place, placeOf(m_differences[size_t(best)])))
                best = i;
        }
        return best;
    };
    const auto byRow = [](const Difference &d, int r) { return d.row < r; };
    // Forward starts at the first difference in this row or below, backward at the last one in
    // this row or above. With differences in rows 0, 2, 2, 5 and row 2 given, that is index 1
    // forward and index 2 backward.
    const int first =
        forward ? int(std::lower_bound(m_differences.begin(), m_differences.end(), row, byRow) -
                      m_differences.begin())
                : int(std::lower_bound(m_differences.begin(), m_differences.end(), row + 1, byRow) -
                      m_differences.begin()) -
                      1;
    const int found = search(first, Place(row, column));
    // The second pass starts from the far end without a starting place, so it can return the very
    // cell the search began at when that is the only open one.
    return found >= 0 ? found : search(forward ? 0 : count - 1, std::nullopt);
}

void CompareSession::setKept(int difference, bool kept)
{
    if (difference < 0 || difference >= int(m_differences.size()))
        return;
    Difference &d = m_differences[size_t(difference)];
    // The flag is only one input of updateState: while the cell holds another text the state is
    // Taken or Third, and Kept shows again once the original text is back.
    d.kept = kept;
    updateState(d);
    tellStatesChanged();
}

QByteArray CompareSession::noteOf(const Difference &difference) const
{
    const t_column *definition = Catalogue::findDefinition(m_document.kind(), difference.tag);
    const QByteArray caption = definition ? definition->caption.toUtf8() : QByteArray();
    // updateState looks for exactly these bytes in the notes cell, so a changed wording would no
    // longer match notes already written.
    return "inne odczytanie: " + caption + " „" + difference.other + "”";
}

int CompareSession::notesColumn() const
{
    const IndexKind kind = m_document.kind();
    if (kind == IndexKind::None)
        return -1;
    return m_document.columnWithTag(
        Catalogue::rowWithKey(kind, QByteArray(kindInfo(kind).keyPrefix) + "uwagi"));
}

QString CompareSession::stateName(State state)
{
    switch (state) {
    case State::Open:
        return QStringLiteral("otwarta");
    case State::Taken:
        return QStringLiteral("przyjęto z drugiego");
    case State::Kept:
        return QStringLiteral("zostawiono tę");
    case State::Third:
        return QStringLiteral("trzecie odczytanie");
    case State::Noted:
        return QStringLiteral("oba odczytania w uwagach");
    }
    return {};
}

void CompareSession::documentChanged(const IndexChange &change)
{
    if (!m_active)
        return;
    switch (change.type) {
    case IndexChange::Type::Cell:
        // The whole row is updated, not just the changed cell, because an edit of the notes column
        // can change the state of the row's other differences.
        updateRows(change.row, change.row);
        break;
    case IndexChange::Type::Block:
        // The last row is inclusive: a block of 3 rows at row 4 updates rows 4 to 6.
        updateRows(change.row, change.row + change.blockAfter->rowCount() - 1);
        break;
    case IndexChange::Type::RowsInserted:
        shiftRows(change.row, change.count, false);
        break;
    case IndexChange::Type::RowsRemoved:
        shiftRows(change.row, change.count, true);
        break;
    case IndexChange::Type::ContentReplaced:
        // Another index is open: this comparison was of the one before.
        end();
        break;
    case IndexChange::Type::ColumnsInserted:
    case IndexChange::Type::ColumnsRemoved:
    case IndexChange::Type::ColumnMoved:
        // A column that comes or goes changes what updateState reads for its tag, so every row is
        // looked at again.
        updateRows(0, m_document.rowCount() - 1);
        break;
    }
}

void CompareSession::updateRows(int first, int last)
{
    const auto byRow = [](const Difference &d, int r) { return d.row < r; };
    auto it = std::lower_bound(m_differences.begin(), m_differences.end(), first, byRow);
    for (; it != m_differences.end() && it->row <= last; ++it)
        updateState(*it);
    tellStatesChanged();
}

void CompareSession::tellStatesChanged()
{
    if (m_statesToTell)
        return;
    // The flag folds many updates into one queued signal. It is cleared before the signal is
    // emitted, so a listener that changes a state gets a further signal.
    m_statesToTell = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_statesToTell = false;
            emit statesChanged();
        },
        Qt::QueuedConnection);
}

// The order of the tests decides. With "Jan" here and "Jana" in the other file, a cell now holding
// "Jana" is Taken and "Janina" is Third; only an untouched "Jan" goes on to be Kept, Noted or
// Open. A column missing from the open index is read as empty text.
void CompareSession::updateState(Difference &d) const
{
    const int column = columnOf(d);
    const QByteArrayView here = column < 0 ? QByteArrayView() : m_document.cell(d.row, column);
    if (here == d.other)
        d.state = State::Taken;
    else if (here != d.original)
        d.state = State::Third;
    else if (d.kept)
        d.state = State::Kept;
    else if (const int notes = notesColumn();
             notes >= 0 && m_document.cell(d.row, notes).contains(noteOf(d)))
        d.state = State::Noted;
    else
        d.state = State::Open;
}

// Removing 2 rows at 3 drops rows 3 and 4 and turns row 5 into 3; inserting 2 at 3 turns row 3
// into 5 and leaves row 2. The order by row survives both. m_onlyThere is left alone, as it counts
// rows of the other file.
void CompareSession::shiftRows(int at, int count, bool removed)
{
    // -1 for a row that is gone.
    const auto moved = [at, count, removed](int row) {
        if (removed && row >= at && row < at + count)
            return -1;
        return row >= at ? row + (removed ? -count : count) : row;
    };
    for (Difference &d : m_differences)
        d.row = moved(d.row);
    for (int &row : m_onlyHere)
        row = moved(row);
    if (removed)
        m_partner.erase(m_partner.begin() + at, m_partner.begin() + at + count);
    else
        m_partner.insert(m_partner.begin() + at, size_t(count), -1);
    // Dropped only after the shift has marked them with -1. Erasing changes positions in
    // m_differences, and m_byCell stores positions, so index() has to follow.
    std::erase_if(m_differences, [](const Difference &d) { return d.row < 0; });
    std::erase_if(m_onlyHere, [](int row) { return row < 0; });
    index();
    emit listChanged();
}

void CompareSession::index()
{
    m_byCell.clear();
    m_byCell.reserve(m_differences.size());
    for (size_t i = 0; i < m_differences.size(); ++i)
        m_byCell.emplace(cellKey(m_differences[i].row, m_differences[i].tag), int(i));
}

#include "checks/DocumentChecks.h"

#include "model/IndexDocument.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

// Short enough for typing to go on between slices without a felt delay.
constexpr qint64 kSliceMs = 8;
// A whole index's check waits this long after it is shown, so that its rows are painted and
// the first key answered before any slice.
constexpr int kFirstSliceAfterMs = 20;
// Rows rechecked together, between looks at the clock.
constexpr int kRowsPerRun = 256;

} // namespace

DocumentChecks::DocumentChecks(const IndexDocument &document, CheckContext context, QObject *parent)
    : QObject(parent), m_document(document), m_checks(std::move(context))
{
    m_slice.setSingleShot(true);
    connect(&m_slice, &QTimer::timeout, this, &DocumentChecks::checkSlice);
    connect(&document, &IndexDocument::changed, this, &DocumentChecks::follow);
    m_checks.checkAll(view());
}

CheckedIndex DocumentChecks::view() const
{
    return CheckedIndex(m_document.kind(), m_document.cells(), m_document.columnTags());
}

void DocumentChecks::setContext(CheckContext context)
{
    // Rows still waiting are checked later with the new context as well.
    m_checks.setContext(std::move(context), view());
    emit problemsChanged();
}

void DocumentChecks::checkAll()
{
    checkWhole();
    emit problemsChanged();
}

void DocumentChecks::checkWhole()
{
    stopChecking();
    const CheckedIndex index = view();
    if (index.rowCount() <= kRowsCheckedAtOnce) {
        m_checks.checkAll(index);
        return;
    }
    m_checks.forgetAll(index);
    m_checkingWhole = true;
    checkLater(0, index.rowCount(), true);
    m_slice.start(kFirstSliceAfterMs);
}

void DocumentChecks::follow(const IndexChange &change)
{
    followWaitingRows(change);
    switch (change.type) {
    case IndexChange::Type::ContentReplaced:
    case IndexChange::Type::ColumnsInserted:
    case IndexChange::Type::ColumnsRemoved:
        // Which cells stand under which catalogue column may have changed everywhere.
        checkWhole();
        break;
    case IndexChange::Type::Block:
        if (change.count > kRowsCheckedAtOnce) {
            const CheckedIndex index = view();
            // The row below the block too: it may have become or stopped being a copy of the
            // last.
            checkLater(
                change.row, change.count + 1,
                m_checks.touchesActKeys(index, change.column, change.blockAfter->columnCount()));
            break;
        }
        [[fallthrough]];
    case IndexChange::Type::Cell:
    case IndexChange::Type::RowsInserted:
    case IndexChange::Type::RowsRemoved:
    case IndexChange::Type::ColumnMoved:
        m_checks.apply(change, view());
        break;
    }
    emit problemsChanged();
}

void DocumentChecks::checkLater(int at, int count, bool keysChanged)
{
    if (m_waiting.empty())
        m_waiting.assign(size_t(m_document.rowCount()), NotWaiting);
    const int end = std::min(at + count, int(m_waiting.size()));
    const uint8_t flags = RowWaits | (keysChanged ? ActKeyWaits : NotWaiting);
    for (int row = std::max(at, 0); row < end; ++row) {
        m_waitingRows += m_waiting[size_t(row)] == NotWaiting;
        m_waiting[size_t(row)] |= flags;
    }
    if (!m_slice.isActive())
        m_slice.start(0);
}

// Waiting rows move with the rows around them and go with removed rows.
void DocumentChecks::followWaitingRows(const IndexChange &change)
{
    if (m_waiting.empty())
        return;
    const auto first = m_waiting.begin() + change.row;
    switch (change.type) {
    case IndexChange::Type::RowsInserted:
        m_waiting.insert(first, size_t(change.count), NotWaiting);
        break;
    case IndexChange::Type::RowsRemoved:
        m_waitingRows -= int(std::count_if(first, first + change.count,
                                           [](uint8_t waits) { return waits != NotWaiting; }));
        m_waiting.erase(first, first + change.count);
        if (m_waitingRows == 0)
            m_waiting.clear();
        break;
    case IndexChange::Type::ContentReplaced:
    case IndexChange::Type::ColumnsInserted:
    case IndexChange::Type::ColumnsRemoved:
        // Every row is checked anew.
        stopChecking();
        break;
    case IndexChange::Type::Cell:
    case IndexChange::Type::Block:
    case IndexChange::Type::ColumnMoved:
        break;
    }
}

void DocumentChecks::stopChecking()
{
    m_waiting.clear();
    m_waitingRows = 0;
    m_waitingYears.clear();
    m_checkingWhole = false;
    m_slice.stop();
}

std::vector<uint8_t>::iterator DocumentChecks::checkRun(const CheckedIndex &index,
                                                        std::vector<uint8_t>::iterator row)
{
    row = std::find_if(row, m_waiting.end(), [](uint8_t waits) { return waits != NotWaiting; });
    const uint8_t flags = *row;
    const auto end =
        std::find_if(row, row + std::min<ptrdiff_t>(kRowsPerRun, m_waiting.end() - row),
                     [flags](uint8_t waits) { return waits != flags; });
    const int count = int(end - row);
    // The years of the rows are checked once, after the last of their rows.
    m_checks.rowsChanged(index, int(row - m_waiting.begin()), count, flags & ActKeyWaits,
                         &m_waitingYears);
    std::sort(m_waitingYears.begin(), m_waitingYears.end());
    m_waitingYears.erase(std::unique(m_waitingYears.begin(), m_waitingYears.end()),
                         m_waitingYears.end());
    std::fill(row, end, NotWaiting);
    m_waitingRows -= count;
    return end;
}

void DocumentChecks::checkSlice()
{
    QElapsedTimer clock;
    clock.start();
    const CheckedIndex index = view();
    auto row = m_waiting.begin();
    while (m_waitingRows > 0 && clock.elapsed() < kSliceMs)
        row = checkRun(index, row);
    if (m_waitingRows == 0)
        m_waiting.clear();
    while (m_waitingRows == 0 && !m_waitingYears.empty() && clock.elapsed() < kSliceMs) {
        m_checks.yearChanged(index, m_waitingYears.back());
        m_waitingYears.pop_back();
    }
    if (isCheckingLater()) {
        m_slice.start(0);
        return;
    }
    m_checkingWhole = false;
    emit problemsChanged();
}

#include "checks/DocumentChecks.h"

#include "model/IndexDocument.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

// Short enough for typing to go on between slices without a felt delay.
constexpr qint64 kSliceMs = 8;
// Rows rechecked together, between looks at the clock.
constexpr int kRowsPerRun = 256;

} // namespace

DocumentChecks::DocumentChecks(const IndexDocument &document, CheckContext context, QObject *parent)
    : QObject(parent), m_document(document), m_checks(std::move(context))
{
    m_slice.setSingleShot(true);
    m_slice.setInterval(0);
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
    dropWaitingRows();
    m_checks.setContext(std::move(context), view());
    emit problemsChanged();
}

void DocumentChecks::checkAll()
{
    dropWaitingRows();
    m_checks.checkAll(view());
    emit problemsChanged();
}

void DocumentChecks::follow(const IndexChange &change)
{
    followWaitingRows(change);
    if (change.type == IndexChange::Type::Block && change.count > kRowsCheckedAtOnce) {
        const CheckedIndex index = view();
        // The row below the block too: it may have become or stopped being a copy of the last.
        checkLater(change.row, change.count + 1,
                   m_checks.touchesActKeys(index, change.column, change.blockAfter->columnCount()));
    } else {
        m_checks.apply(change, view());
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
    m_slice.start();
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
            dropWaitingRows();
        break;
    case IndexChange::Type::ContentReplaced:
    case IndexChange::Type::ColumnsInserted:
    case IndexChange::Type::ColumnsRemoved:
        // Every row is checked anew at once.
        dropWaitingRows();
        break;
    case IndexChange::Type::Cell:
    case IndexChange::Type::Block:
    case IndexChange::Type::ColumnMoved:
        break;
    }
}

void DocumentChecks::dropWaitingRows()
{
    m_waiting.clear();
    m_waitingRows = 0;
    m_slice.stop();
}

void DocumentChecks::checkSlice()
{
    QElapsedTimer clock;
    clock.start();
    const CheckedIndex index = view();
    auto row = m_waiting.begin();
    while (m_waitingRows > 0 && clock.elapsed() < kSliceMs) {
        row = std::find_if(row, m_waiting.end(), [](uint8_t waits) { return waits != NotWaiting; });
        const uint8_t flags = *row;
        const auto end =
            std::find_if(row, row + std::min<ptrdiff_t>(kRowsPerRun, m_waiting.end() - row),
                         [flags](uint8_t waits) { return waits != flags; });
        const int count = int(end - row);
        m_checks.rowsChanged(index, int(row - m_waiting.begin()), count, flags & ActKeyWaits);
        std::fill(row, end, NotWaiting);
        m_waitingRows -= count;
        row = end;
    }
    if (m_waitingRows > 0) {
        m_slice.start();
        return;
    }
    dropWaitingRows();
    emit problemsChanged();
}

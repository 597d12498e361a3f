/*
 * Writes a journal's magic and base record, then the records that arrived meanwhile, in that
 * order. start() writes a small base on the caller's thread and returns its error; a larger one
 * goes to run() on m_thread, whose result comes through m_written or m_failed. Until that thread
 * has emptied m_waiting, append() queues there under m_mutex; afterwards it calls m_write
 * directly.
 */
#include "files/JournalBaseWriter.h"

#include <algorithm>

using JournalFormat::RecordType;

namespace {

// A part small enough for cancel() to come soon.
constexpr qsizetype kPartBytes = 4 << 20;

QByteArrayView magic()
{
    return {JournalFormat::kMagic, JournalFormat::kMagicSize};
}

qint64 cellCount(const CellTable &cells)
{
    // Widened before multiplying, so the product is not computed in int.
    return qint64(cells.rowCount()) * cells.columnCount();
}

} // namespace

JournalBaseWriter::JournalBaseWriter(Write write, std::function<void()> written,
                                     std::function<void(int error)> failed)
    : m_write(std::move(write)), m_written(std::move(written)), m_failed(std::move(failed))
{
}

JournalBaseWriter::~JournalBaseWriter()
{
    finish();
}

QByteArrayView JournalBaseWriter::encoded(JournalRecordWriter &base, const QByteArray &indexPath,
                                          const JournalFingerprint &file,
                                          const IndexContent &content,
                                          const std::atomic<bool> *stop)
{
    base.begin(RecordType::Base);
    base.putText(indexPath);
    base.putFingerprint(file);
    base.putContent(content.kind, content.tags, content.cells, stop);
    return stop && *stop ? QByteArrayView() : base.finish();
}

int JournalBaseWriter::start(const QByteArray &indexPath, const JournalFingerprint &file,
                             IndexContent content)
{
    // Joins an earlier thread first: assigning to a std::thread still joinable would end the
    // program.
    cancel();
    // Reset for a small base as well, or writeInParts() would write nothing of it.
    m_cancelled = false;
    if (cellCount(content.cells) <= kCellsWrittenAtOnce) {
        JournalRecordWriter base;
        return writeBase(encoded(base, indexPath, file, content));
    }
    {
        std::lock_guard lock(m_mutex);
        // Set before the thread exists, so a record appended right after start() cannot get ahead
        // of the base.
        m_baseWaits = true;
    }
    m_thread = std::thread([this, indexPath, file, content = std::move(content)]() mutable {
        run(indexPath, file, std::move(content));
    });
    return 0;
}

void JournalBaseWriter::run(QByteArray indexPath, JournalFingerprint file, IndexContent content)
{
    int error = 0;
    {
        // cancel() waits for this thread: the encoding stops as soon as it is asked to.
        JournalRecordWriter base;
        const QByteArrayView record = encoded(base, indexPath, file, content, &m_cancelled);
        content = IndexContent(); // the snapshot of the cells is let go once encoded
        if (!m_cancelled)
            error = writeBase(record);
    }
    for (QByteArray waiting; error == 0 && !m_cancelled;) {
        {
            std::lock_guard lock(m_mutex);
            // Checked and cleared under one lock: a record is either queued before this and
            // written by the loop, or finds the flag down and goes straight to m_write.
            if (m_waiting.isEmpty()) {
                m_baseWaits = false;
                break;
            }
            waiting.swap(m_waiting);
        }
        error = writeInParts(waiting);
        waiting.clear();
    }
    if (m_cancelled)
        return;
    // After a failure the records keep waiting: none of them may follow a broken base.
    if (error != 0)
        m_failed(error);
    else
        m_written();
}

int JournalBaseWriter::writeBase(QByteArrayView record)
{
    const int error = m_write(magic());
    return error ? error : writeInParts(record);
}

int JournalBaseWriter::writeInParts(QByteArrayView bytes)
{
    // 10 MiB goes out as 4, 4 and 2 MiB. Cancelling also returns 0, so run() looks at m_cancelled
    // before calling m_written.
    for (qsizetype at = 0; at < bytes.size() && !m_cancelled; at += kPartBytes)
        if (const int error = m_write(bytes.sliced(at, std::min(kPartBytes, bytes.size() - at))))
            return error;
    return 0;
}

int JournalBaseWriter::append(QByteArrayView bytes)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_baseWaits) {
            m_waiting.append(bytes);
            return 0;
        }
    }
    return m_write(bytes);
}

void JournalBaseWriter::finish()
{
    if (m_thread.joinable())
        m_thread.join();
}

void JournalBaseWriter::cancel()
{
    m_cancelled = true;
    finish();
    // Done after the join, as run() may still be taking records from m_waiting. This also lowers
    // the flag a failed base left up.
    std::lock_guard lock(m_mutex);
    m_baseWaits = false;
    m_waiting.clear();
}

bool JournalBaseWriter::isWriting() const
{
    std::lock_guard lock(m_mutex);
    return m_baseWaits;
}

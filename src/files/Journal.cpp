#include "files/Journal.h"

#include "files/FolderSync.h"
#include "files/JournalFolder.h"
#include "model/IndexChange.h"
#include "model/IndexDocument.h"
#include "model/SystemPath.h"
#include "platform/SystemFiles.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

using JournalFormat::RecordType;

namespace {

QString failureReason(const QString &indexPath, const QString &folder, int error)
{
    QString why;
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT // not on Windows
    case EDQUOT:
#endif
    case EFBIG:
        why = QStringLiteral("na dysku zabrakło miejsca");
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        why = QStringLiteral("brak prawa zapisu w folderze „%1”")
                  .arg(QDir::toNativeSeparators(folder));
        break;
    case ENOENT:
    case ENOTDIR:
        why =
            QStringLiteral("nie można utworzyć folderu „%1”").arg(QDir::toNativeSeparators(folder));
        break;
    default:
        why = QString::fromLocal8Bit(std::strerror(error));
    }
    return QStringLiteral("Nie można zapisywać dziennika odzyskiwania indeksu „%1”: %2. Praca "
                          "trwa dalej, ale po awarii programu zmian nie da się odzyskać. Zapis "
                          "dziennika zostanie wznowiony przy następnym zapisie indeksu.")
        .arg(QDir::toNativeSeparators(indexPath), why);
}

// Hands all the bytes to the system: 0, or its error code.
int writeAll(int fd, QByteArrayView bytes)
{
    errno = 0;
    if (platform::writeAll(fd, bytes.data(), size_t(bytes.size())))
        return 0;
    return errno ? errno : ENOSPC; // a write of nothing: the disk is full
}

} // namespace

Journal::Journal(const QString &folder, QObject *parent)
    : QObject(parent), m_folder(folder), m_sync([this](int error) { failLater(error); }),
      m_base([this](QByteArrayView bytes) { return writeAll(m_fd, bytes); },
             [this] { m_sync.written(); }, [this](int error) { failLater(error); })
{
}

Journal::~Journal()
{
    if (m_fd >= 0) {
        m_base.finish();
        m_sync.syncNow();
        endFile();
    }
}

void Journal::failLater(int error)
{
    // From another thread: the failure is handled on the journal's own thread.
    QMetaObject::invokeMethod(
        this, [this, error] { fail(error); }, Qt::QueuedConnection);
}

void Journal::start(const QString &indexPath, const IndexDocument &document,
                    const JournalFingerprint &indexFile,
                    const std::optional<IndexFileStamp> &fileOnDisk)
{
    if (!m_path.isEmpty())
        discard();
    m_indexPath = indexPath;
    m_path = QDir(m_folder).filePath(newJournalFileName(indexPath));
    m_startedAt = QDateTime::currentDateTime();
    m_baseFile = indexFile;
    m_fileOnDisk = fileOnDisk;
    m_changedSinceBase = false;
    if (openFile()) {
        syncFolderOf(m_path);
        writeBase(document, indexFile);
    }
}

void Journal::restart(const IndexDocument &document, const JournalFingerprint &indexFile,
                      const std::optional<IndexFileStamp> &fileOnDisk)
{
    if (m_path.isEmpty())
        return;
    m_baseFile = indexFile;
    m_fileOnDisk = fileOnDisk;
    m_changedSinceBase = false;
    // The base under way is of content that is no longer the start.
    m_base.cancel();
    if (m_fd < 0) {
        if (!openFile())
            return;
        syncFolderOf(m_path);
    } else if (!platform::truncateToEmpty(m_fd)) {
        fail(errno);
        return;
    }
    m_failing = false;
    if (writeBase(document, indexFile))
        m_reported = false;
}

bool Journal::openFile()
{
    QDir().mkpath(m_folder);
    // The lock comes before the file, so that no other copy ever sees the file unlocked.
    if (!m_lock) {
        auto lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
        lock->setStaleLockTime(0);
        errno = 0;
        if (!lock->tryLock(0)) {
            fail(errno ? errno : EACCES);
            return false;
        }
        m_lock = std::move(lock);
    }
    m_fd = platform::createFile(systemPath(m_path), platform::Create::Truncate);
    if (m_fd < 0) {
        fail(errno);
        return false;
    }
    m_sync.setFile(m_fd);
    return true;
}

bool Journal::writeBase(const IndexDocument &document, const JournalFingerprint &indexFile)
{
    m_tags = document.columnTags();
    m_changes = 0;
    // Changes the base holds already.
    m_commandOpenInFile = false;
    m_commandRecords.resize(0);
    // A copy of the cells' places only: their texts are shared until the document changes.
    const int error = m_base.start(m_indexPath.toUtf8(), indexFile,
                                   IndexContent{document.kind(), m_tags, document.cells(), {}});
    if (error != 0) {
        fail(error);
        return false;
    }
    m_sync.written();
    return true;
}

void Journal::record(const IndexChange &change, const IndexDocument &document)
{
    m_changedSinceBase = true;
    if (!isRecording())
        return;
    using Type = IndexChange::Type;
    const uint32_t column = uint32_t(change.column);
    const uint32_t count = uint32_t(change.count);
    switch (change.type) {
    case Type::Cell:
        // A tag changed since must come first: the cell's record names its column's tag.
        recordTagsIfChanged(document);
        m_writer.begin(RecordType::Cell);
        m_writer.putU32(uint32_t(change.row));
        m_writer.putU32(column);
        m_writer.putI32(change.tag);
        m_writer.putText(change.after);
        break;
    case Type::Block: {
        recordTagsIfChanged(document);
        const auto tags = m_tags.begin() + change.column;
        m_writer.begin(RecordType::Block);
        m_writer.putU32(uint32_t(change.row));
        m_writer.putU32(column);
        m_writer.putContent(IndexKind::None,
                            std::vector<int>(tags, tags + change.blockAfter->columnCount()),
                            *change.blockAfter);
        break;
    }
    case Type::RowsInserted:
    case Type::RowsRemoved:
        m_writer.begin(change.type == Type::RowsInserted ? RecordType::RowsInserted
                                                         : RecordType::RowsRemoved);
        m_writer.putU32(uint32_t(change.row));
        m_writer.putU32(count);
        break;
    case Type::ContentReplaced:
        m_tags = document.columnTags();
        m_writer.begin(RecordType::ContentReplaced);
        m_writer.putContent(document.kind(), m_tags, document.cells());
        break;
    case Type::ColumnsInserted: {
        const int *added = document.columnTags().data() + change.column;
        m_tags.insert(m_tags.begin() + change.column, added, added + change.count);
        m_writer.begin(RecordType::ColumnsInserted);
        m_writer.putU32(column);
        m_writer.putU32(count);
        m_writer.putTags(added, size_t(change.count));
        break;
    }
    case Type::ColumnsRemoved:
        m_tags.erase(m_tags.begin() + change.column, m_tags.begin() + change.column + change.count);
        m_writer.begin(RecordType::ColumnsRemoved);
        m_writer.putU32(column);
        m_writer.putU32(count);
        break;
    case Type::ColumnMoved: {
        const auto from = m_tags.begin() + change.column;
        const auto to = m_tags.begin() + change.to;
        if (change.column < change.to)
            std::rotate(from, from + 1, to + 1);
        else
            std::rotate(to, from, from + 1);
        m_writer.begin(RecordType::ColumnMoved);
        m_writer.putU32(column);
        m_writer.putU32(uint32_t(change.to));
        break;
    }
    }
    appendRecord();
    if (change.type == Type::ContentReplaced)
        m_writer = {}; // its buffer was as large as the index
    else if (change.type != Type::Cell && change.type != Type::Block)
        recordTagsIfChanged(document);
}

void Journal::recordRowAnchors(bool whole, const std::vector<std::pair<int, QByteArray>> &anchors)
{
    if (!whole)
        m_changedSinceBase = true;
    if (!isRecording())
        return;
    m_writer.begin(RecordType::RowAnchors);
    m_writer.putU32(whole ? 1 : 0);
    m_writer.putU32(uint32_t(anchors.size()));
    for (const auto &[row, text] : anchors) {
        m_writer.putU32(uint32_t(row));
        m_writer.putText(text);
    }
    appendRecord();
}

void Journal::recordTagsIfChanged(const IndexDocument &document)
{
    if (m_tags == document.columnTags())
        return;
    m_tags = document.columnTags();
    m_writer.begin(RecordType::ColumnTags);
    m_writer.putTags(m_tags.data(), m_tags.size());
    appendRecord();
}

void Journal::appendRecord()
{
    const bool opensCommand = m_inCommand && !m_commandOpenInFile;
    if (!isRecording())
        return;
    const QByteArrayView record = m_writer.finish(opensCommand);
    if (m_inCommand && m_commandRecords.size() + record.size() <= kHeldCommandBytes) {
        // A command counts only once its end is in the file: its records wait for the end and
        // go to the system with it, in one write.
        m_commandRecords.append(record);
    } else {
        if (!writeHeldCommand() || !append(record))
            return;
        m_sync.written();
    }
    ++m_changes;
    if (opensCommand) {
        m_commandOpenInFile = true;
        if (!m_endPosted) {
            m_endPosted = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_endPosted = false;
                    endCommandInFile();
                },
                Qt::QueuedConnection);
        }
    }
}

bool Journal::writeHeldCommand()
{
    if (m_commandRecords.isEmpty())
        return true;
    const bool written = append(m_commandRecords);
    m_commandRecords.resize(0); // its room is kept for the next command
    return written;
}

void Journal::beginCommand()
{
    m_inCommand = true;
}

void Journal::endCommand()
{
    m_inCommand = false;
    endCommandInFile();
}

void Journal::endCommandInFile()
{
    if (!m_commandOpenInFile)
        return;
    m_commandOpenInFile = false;
    if (!isRecording())
        return;
    m_commandRecords.append(JournalFormat::commandEndedRecord());
    if (writeHeldCommand())
        m_sync.written();
}

void Journal::dateLastChange(const QDateTime &when)
{
    if (!isRecording())
        return;
    // Writing the base or the command's end later would date the file anew.
    endCommandInFile();
    m_base.finish();
    QFile file;
    if (file.open(m_fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        file.setFileTime(when, QFileDevice::FileModificationTime);
}

bool Journal::append(QByteArrayView bytes)
{
    if (const int error = m_base.append(bytes)) {
        fail(error);
        return false;
    }
    return true;
}

void Journal::fail(int error)
{
    if (m_path.isEmpty())
        return; // a late report about a journal already closed
    m_failing = true;
    if (m_reported)
        return;
    m_reported = true;
    const QString reason = failureReason(m_indexPath, m_folder, error);
    // Never from inside the change being recorded: the user is told from the event loop.
    QMetaObject::invokeMethod(
        this, [this, reason] { emit failed(reason); }, Qt::QueuedConnection);
}

void Journal::endFile()
{
    m_sync.setFile(-1);
    if (m_fd >= 0)
        platform::closeFile(m_fd);
    m_fd = -1;
}

void Journal::close()
{
    if (m_path.isEmpty())
        return;
    m_base.cancel();
    endFile();
    if (QFile::remove(m_path))
        syncFolderOf(m_path);
    forget();
}

bool Journal::discard()
{
    if (m_path.isEmpty())
        return false;
    // The index is closed as the user sees it: a cell being typed is kept.
    endCommandInFile();
    // Nothing the file on disk lacks: nothing to keep.
    if (!m_changedSinceBase && fileHoldsBase()) {
        close();
        return true;
    }
    // Kept for recovery: whole, with the content it started from.
    m_base.finish();
    m_sync.syncNow();
    endFile();
    if (QFile::rename(m_path, discardedJournalPath(m_path, QDateTime::currentDateTime())))
        syncFolderOf(m_path);
    forget();
    return false;
}

// Reading a large index whole again would be most of closing it: the stamp of the file as
// last read or written tells from its size and time alone, while it describes the base.
bool Journal::fileHoldsBase() const
{
    if (m_fileOnDisk && m_fileOnDisk->size == m_baseFile.size &&
        m_fileOnDisk->checksum == m_baseFile.checksum)
        return m_fileOnDisk->matches(m_indexPath);
    return JournalFingerprint::ofFile(m_indexPath) == m_baseFile;
}

void Journal::forget()
{
    m_lock.reset();
    m_path.clear();
    m_indexPath.clear();
    m_changes = 0;
    m_changedSinceBase = false;
    m_commandOpenInFile = false;
    m_commandRecords.clear();
    m_failing = false;
    m_reported = false;
}

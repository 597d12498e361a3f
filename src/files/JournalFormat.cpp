/*
 * Encodes journal records into bytes and reads them back, checking each one's size and checksum.
 * To write, a caller runs begin(), then the put calls in the payload's order, then finish(), which
 * fills in the header that begin() left blank. To read, the scanner yields records as views into
 * the file's bytes, singly or grouped into commands, and the payload reader takes the fields out
 * in the order they were put. Once the scanner's end state is other than Complete, it gives no
 * more records. The file's bytes must outlive the views taken from them.
 */
#include "files/JournalFormat.h"

#include "files/JournalChecksum.h"
#include "model/PageMemory.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <iterator>

using JournalFormat::kMarkSize;
using JournalFormat::kRecordHeaderSize;
using JournalFormat::RecordType;

namespace {

// More columns than any kind has, by far; a larger count is a damaged record.
constexpr uint32_t kMaxColumns = 1 << 16;

uint32_t loadU32(const char *p)
{
    // Copied byte by byte because records follow each other without padding, so a number may lie
    // at an unaligned address.
    uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return qFromLittleEndian(value);
}

// Seven bits a byte, the lowest first; the high bit says that more follow.
qsizetype varintSize(uint32_t value)
{
    // Must agree with writeVarint, as putContent reserves exactly this much: 127 takes one byte,
    // 128 and 300 take two.
    qsizetype size = 1;
    for (; value >= 0x80; value >>= 7)
        ++size;
    return size;
}

char *writeVarint(char *out, uint32_t value)
{
    // The cast to char keeps the low eight bits: 300 gives 0xAC (its low seven bits, 0x2C, with
    // the high bit set), then 300 >> 7 = 2 gives 0x02.
    for (; value >= 0x80; value >>= 7)
        *out++ = char(value | 0x80);
    *out++ = char(value);
    return out;
}

// A whole record with no payload.
QByteArray markRecord(RecordType type)
{
    JournalRecordWriter writer;
    writer.begin(type);
    // Copied, since finish() returns a view into the local writer's buffer.
    return writer.finish().toByteArray();
}

} // namespace

QByteArrayView JournalFormat::commandEndedRecord()
{
    // Static, so the returned view stays valid after the call.
    static const QByteArray record = markRecord(RecordType::CommandEnded);
    return record;
}

std::optional<QByteArray> readFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // readAll() returns what it got even when reading fails, so the error state is checked
    // afterwards. An empty file gives an empty array, not nullopt.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

void JournalRecordWriter::begin(RecordType type)
{
    // A begin mark gets no other mark in front of it. This branch also ends the recursion: the
    // static below is built by calling begin() with this very type.
    if (type == RecordType::CommandBegun) {
        m_bytes.resize(kMarkSize - 1);
    } else {
        // Made once, copied at each record: it goes out with the record in one write.
        static const QByteArray commandBegun = markRecord(RecordType::CommandBegun);
        // Room for the mark (9 bytes) and this record's own header (8); the type then lands at
        // byte 17. The header bytes hold nothing meaningful until finish().
        m_bytes.resize(kMarkSize + kRecordHeaderSize);
        std::memcpy(m_bytes.data(), commandBegun.constData(), size_t(kMarkSize));
    }
    m_bytes.append(char(type));
}

void JournalRecordWriter::putU32(uint32_t value)
{
    value = qToLittleEndian(value);
    m_bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
}

void JournalRecordWriter::putI64(int64_t value)
{
    value = qToLittleEndian(value);
    m_bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
}

void JournalRecordWriter::putText(QByteArrayView text)
{
    putU32(uint32_t(text.size()));
    m_bytes.append(text);
}

void JournalRecordWriter::putTags(const int *tags, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        putI32(tags[i]);
}

void JournalRecordWriter::putFingerprint(const JournalFingerprint &fingerprint)
{
    putI64(fingerprint.size);
    putU32(fingerprint.checksum);
}

// Kind, columns, rows, the tags, the total length of the texts, the length of every cell
// (row by row), then the texts one after another.
void JournalRecordWriter::putContent(IndexKind kind, const std::vector<int> &tags,
                                     const CellTable &cells, const std::atomic<bool> *stop)
{
    // Looked at every so many rows.
    constexpr int kRowsBetweenLooks = 4096;
    // Row 0 is looked at too, so a stop set beforehand ends either pass at once.
    const auto stopped = [stop](int row) {
        return stop && row % kRowsBetweenLooks == 0 && stop->load(std::memory_order_relaxed);
    };
    const int rows = cells.rowCount();
    const int columns = cells.columnCount();
    putU32(uint32_t(kind));
    putU32(uint32_t(columns));
    putU32(uint32_t(rows));
    // Needs at least as many tags as the table has columns.
    putTags(tags.data(), size_t(columns));
    qsizetype textBytes = 0;
    qsizetype lengthBytes = 0;
    // The first pass only measures, so that the buffer grows once and the total text length can
    // stand before the lengths.
    for (int row = 0; row < rows; ++row) {
        if (stopped(row))
            return;
        for (int column = 0; column < columns; ++column) {
            const qsizetype size = cells.cell(row, column).size();
            textBytes += size;
            lengthBytes += varintSize(uint32_t(size));
        }
    }
    putI64(textBytes);
    // Written in place: a pasted block can hold a million cells.
    const qsizetype start = m_bytes.size();
    m_bytes.resize(start + lengthBytes + textBytes);
    // Two write positions move through one buffer, lengths in front and texts behind. Nothing may
    // be appended to the buffer while they are in use, as it could move, and the cells must be the
    // same as when measured.
    char *lengths = m_bytes.data() + start;
    char *texts = lengths + lengthBytes;
    for (int row = 0; row < rows; ++row) {
        if (stopped(row))
            return;
        for (int column = 0; column < columns; ++column) {
            const QByteArrayView text = cells.cell(row, column);
            lengths = writeVarint(lengths, uint32_t(text.size()));
            if (!text.isEmpty())
                texts = std::copy(text.begin(), text.end(), texts);
        }
    }
}

QByteArrayView JournalRecordWriter::finish(bool opensCommand)
{
    // Only a begin mark is exactly kMarkSize long; any other record is at least 18 bytes with the
    // mark in front, so its own header starts at byte 9.
    const qsizetype start = m_bytes.size() == kMarkSize ? 0 : kMarkSize;
    char *header = m_bytes.data() + start;
    // Counts the type and the payload, not the header. With 8 bytes of payload the buffer holds 26
    // bytes, and 26 - 9 - 8 = 9.
    const uint32_t size = qToLittleEndian(uint32_t(m_bytes.size() - start - kRecordHeaderSize));
    std::memcpy(header, &size, sizeof size);
    // The checksum runs over the size, skips its own four bytes and goes on with the type and
    // payload; nextRecord() repeats it in the same order.
    uint32_t crc = journalChecksum(QByteArrayView(header, 4));
    crc = journalChecksum(QByteArrayView(m_bytes).sliced(start + kRecordHeaderSize), crc);
    crc = qToLittleEndian(crc);
    std::memcpy(header + 4, &crc, sizeof crc);
    return QByteArrayView(m_bytes).sliced(opensCommand ? 0 : start);
}

bool JournalPayloadReader::getU32(uint32_t &value)
{
    if (m_payload.size() - m_position < 4)
        return false;
    value = loadU32(m_payload.data() + m_position);
    m_position += 4;
    return true;
}

bool JournalPayloadReader::getI32(int32_t &value)
{
    uint32_t raw;
    if (!getU32(raw))
        return false;
    value = int32_t(raw);
    return true;
}

bool JournalPayloadReader::getI64(int64_t &value)
{
    if (m_payload.size() - m_position < 8)
        return false;
    std::memcpy(&value, m_payload.data() + m_position, sizeof value);
    value = qFromLittleEndian(value);
    m_position += 8;
    return true;
}

bool JournalPayloadReader::getText(QByteArrayView &text)
{
    // The length is consumed even when the text turns out to be missing. The text given is a view
    // into the payload, not a copy.
    uint32_t size;
    if (!getU32(size) || uint64_t(m_payload.size() - m_position) < size)
        return false;
    text = m_payload.sliced(m_position, qsizetype(size));
    m_position += qsizetype(size);
    return true;
}

bool JournalPayloadReader::getTags(size_t count, std::vector<int> &tags)
{
    // Checked by division before resizing, so a damaged count can neither overflow nor cause a
    // large allocation.
    if (uint64_t(m_payload.size() - m_position) / 4 < count)
        return false;
    tags.resize(count);
    for (int &tag : tags)
        getI32(tag);
    return true;
}

bool JournalPayloadReader::getFingerprint(JournalFingerprint &fingerprint)
{
    int64_t size;
    uint32_t checksum;
    if (!getI64(size) || !getU32(checksum))
        return false;
    fingerprint = {size, checksum};
    return true;
}

bool JournalPayloadReader::getVarint(uint32_t &value)
{
    value = 0;
    // Takes at most five bytes (shifts 0 to 28). Bytes 0xAC 0x02 give 44 + (2 << 7) = 300. False
    // when the payload ends, or the fifth byte still says that more follow.
    for (int shift = 0; shift < 32 && m_position < m_payload.size(); shift += 7) {
        const auto byte = uint8_t(m_payload[m_position++]);
        value |= uint32_t(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

bool JournalPayloadReader::getContent(IndexContent &content)
{
    // On failure the tags may already be overwritten, while the kind and cells keep their old
    // values, being assigned only after the last check.
    uint32_t kind, columns, rows;
    int64_t textBytes;
    if (!getU32(kind) || !getU32(columns) || !getU32(rows) || columns > kMaxColumns ||
        rows > uint32_t(INT32_MAX) || !getTags(columns, content.tags) || !getI64(textBytes))
        return false;
    const IndexKind kinds[] = {IndexKind::None, IndexKind::Births, IndexKind::Marriages,
                               IndexKind::Deaths};
    if (std::find(std::begin(kinds), std::end(kinds), IndexKind(kind)) == std::end(kinds))
        return false;
    // Every cell takes at least one byte for its length: a count beyond that is damage.
    const uint64_t cellCount = uint64_t(rows) * columns;
    // These limits come before the allocations they bound. The bytes left still include the
    // lengths here, so the room for the texts is checked again after the loop.
    const qsizetype left = m_payload.size() - m_position;
    if (cellCount > uint64_t(left) || textBytes < 0 || textBytes > left ||
        textBytes > CellTable::kMaxBaseSize)
        return false;

    QByteArray texts = PageMemory::uninitializedBytes(qsizetype(textBytes), CellTable::kTextSlack);
    PageArray<CellTable::Cell> cells;
    CellTable::Cell *cell = cells.appendUninitialized(size_t(cellCount));
    uint32_t offset = 0;
    for (uint64_t i = 0; i < cellCount; ++i, ++cell) {
        uint32_t length;
        // Keeps offset within textBytes, so the subtraction cannot wrap. Lengths 3, 0, 2 with
        // textBytes 5 place texts at 0 and 3 and end at offset 5, as the check after the loop
        // demands.
        if (!getVarint(length) || length > uint64_t(textBytes) - offset)
            return false;
        *cell = length ? CellTable::Cell{offset, length} : CellTable::Cell{};
        offset += length;
    }
    if (offset != textBytes || m_payload.size() - m_position < textBytes)
        return false;
    std::memcpy(texts.data(), m_payload.data() + m_position, size_t(textBytes));
    m_position += qsizetype(textBytes);

    content.kind = IndexKind(kind);
    content.cells = CellTable::adopt(std::move(texts), int(columns), std::move(cells));
    // Without columns there are no cells to tell the number of rows, so the rows are added
    // separately.
    if (columns == 0)
        content.cells.insertRows(0, int(rows));
    return true;
}

bool JournalFormat::isKnown(RecordType type)
{
    // Relies on the types from Base to CommandEnded being consecutive; a type numbered outside
    // that range has to be named here.
    return (type >= RecordType::Base && type <= RecordType::CommandEnded) ||
           type == RecordType::RowAnchors;
}

JournalScanner::JournalScanner(QByteArrayView file) : m_file(file)
{
    const QByteArrayView magic(JournalFormat::kMagic, JournalFormat::kMagicSize);
    // Ordered by version, since the index plus one becomes the version. The three differ only in
    // their last byte, so comparing a cut-off beginning with the newest one serves them all.
    const char *const versions[] = {JournalFormat::kFirstMagic, JournalFormat::kSecondMagic,
                                    JournalFormat::kMagic};
    for (size_t version = 0; version < std::size(versions); ++version)
        if (file.startsWith(QByteArrayView(versions[version], magic.size())))
            m_version = int(version) + 1;
    m_hasMagic = m_version > 0;
    if (m_hasMagic) {
        m_position = magic.size();
    } else {
        // A journal that died before its magic was written holds a beginning of it.
        m_end = magic.startsWith(file) ? JournalEnd::TornTail : JournalEnd::Damaged;
        m_position = file.size();
    }
}

bool JournalScanner::next(JournalRecord &record)
{
    while (nextRecord(record)) {
        const auto type = uint8_t(record.type);
        // Before the third version the high bit has no special meaning, so nothing is passed over.
        // An unknown type without the bit is also returned, and the caller has to judge it.
        if (m_version < 3 || !(type & JournalFormat::kMayPassOver) ||
            JournalFormat::isKnown(record.type))
            return true;
    }
    return false;
}

bool JournalScanner::nextRecord(JournalRecord &record)
{
    // Reaching the end exactly leaves the state Complete. After a failure the position stays at
    // the bad record's start.
    if (m_end != JournalEnd::Complete || m_position == m_file.size())
        return false;
    const qsizetype left = m_file.size() - m_position;
    if (left < kRecordHeaderSize + 1) {
        m_end = badRecordAt(m_position, m_file.size());
        return false;
    }
    const char *header = m_file.data() + m_position;
    const uint32_t size = loadU32(header);
    // Summed in 64 bits, as a damaged size can be close to 4 GiB.
    const int64_t recordEnd = int64_t(m_position) + kRecordHeaderSize + size;
    // A sound record has a size of at least 1, for its type. A tail of zero bytes therefore stops
    // here with size 0, and badRecordAt() calls it torn.
    if (size == 0 || recordEnd > m_file.size()) {
        m_end = badRecordAt(m_position, qsizetype(std::min<int64_t>(recordEnd, m_file.size())));
        return false;
    }
    const QByteArrayView body(header + kRecordHeaderSize, qsizetype(size));
    const uint32_t crc = journalChecksum(body, journalChecksum(QByteArrayView(header, 4)));
    if (crc != loadU32(header + 4)) {
        m_end = badRecordAt(m_position, qsizetype(recordEnd));
        return false;
    }
    record = {RecordType(uint8_t(body[0])), body.sliced(1)};
    m_position = qsizetype(recordEnd);
    return true;
}

bool JournalScanner::nextCommand(std::vector<JournalRecord> &command)
{
    command.clear();
    bool open = false;
    JournalRecord record;
    while (next(record)) {
        const bool mark =
            record.type == RecordType::CommandBegun || record.type == RecordType::CommandEnded;
        // The comparison catches both misplaced marks: a begin while open is true, and an end
        // while it is false. A mark with a payload is damage as well.
        if (mark &&
            (!record.payload.isEmpty() || open == (record.type == RecordType::CommandBegun))) {
            markDamaged(); // a begin inside a command, an end outside one
            break;
        }
        if (record.type == RecordType::CommandBegun) {
            open = true;
            continue;
        }
        if (record.type != RecordType::CommandEnded)
            command.push_back(record);
        else
            open = false;
        // A record outside any command returns at once, alone. A begin followed directly by an end
        // yields nothing, and the loop goes on to the next command.
        if (!open && !command.empty())
            return true;
    }
    // The bytes ended cleanly but inside a command, so its changes are dropped; an end state
    // already set by a bad record is kept.
    if (open && m_end == JournalEnd::Complete)
        m_end = JournalEnd::TornTail;
    command.clear();
    return false;
}

// A bad record that reaches the end of the file, or is followed only by zero bytes (space
// the file system gave the file before its data arrived), was being written when the process
// or the machine stopped. One with sound-looking bytes after it is damage.
JournalEnd JournalScanner::badRecordAt(qsizetype position, qsizetype recordEnd) const
{
    if (recordEnd >= m_file.size())
        return JournalEnd::TornTail;
    // Starts at the record itself, so its header must be zero too for the tail to count as torn.
    const QByteArrayView rest = m_file.sliced(position);
    const bool zeros = std::all_of(rest.begin(), rest.end(), [](char c) { return c == 0; });
    return zeros ? JournalEnd::TornTail : JournalEnd::Damaged;
}

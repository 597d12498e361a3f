#pragma once

#include "files/JournalFingerprint.h"
#include "model/CellTable.h"
#include "model/IndexKind.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

// The journal file: the magic bytes, then records. A record is the size of its type and
// payload (u32), the CRC-32C of that size, type and payload (u32), the type (one byte) and the
// payload; numbers are little-endian. The first record is the base: the index file's path,
// the fingerprint of that file, and the whole content the journal starts from. Every later
// record is one change of the index, in the order they were made. The changes of one command
// (a replace of many cells, a paste, an undo) lie between the marks of its begin and its end;
// a command without its end is left out. Journals of the first version have no such marks and
// are read as well. From the third version on, a record whose type has the high bit set may
// be passed over by a reader that does not know the type: what it carries is not needed to
// rebuild the cells. An unknown type without that bit is damage, in every version.
namespace JournalFormat {

inline constexpr char kMagic[] = "WPJRNL03";
inline constexpr char kSecondMagic[] = "WPJRNL02";
inline constexpr char kFirstMagic[] = "WPJRNL01";
// The high bit of a type that a reader may pass over (third version on).
inline constexpr uint8_t kMayPassOver = 0x80;
inline constexpr qsizetype kMagicSize = sizeof(kMagic) - 1;
inline constexpr qsizetype kRecordHeaderSize = 8;
// A record with no payload: a command's begin or end.
inline constexpr qsizetype kMarkSize = kRecordHeaderSize + 1;

enum class RecordType : uint8_t {
    Base = 1,        // path, fingerprint, content
    Cell,            // row, column, tag, text
    RowsInserted,    // row, count
    RowsRemoved,     // row, count
    ContentReplaced, // content
    ColumnsInserted, // column, count, the tag of each new column
    ColumnsRemoved,  // column, count
    ColumnMoved,     // from, to
    ColumnTags,      // the tag of every column
    Block,           // row, column, content: the block's cells and the tags of its columns
    CommandBegun,    // nothing: the changes up to CommandEnded are one command
    CommandEnded,    // nothing
    // Rows' places on their scans, passed over by a reader that does not know them: whole (1:
    // rows not named have none), count, then each: row, anchor text.
    RowAnchors = kMayPassOver | 1,
};
// The types this reader knows.
bool isKnown(RecordType type);

// The whole record of a command's end.
QByteArrayView commandEndedRecord();

} // namespace JournalFormat

// All the bytes of a file; nullopt when it cannot be read.
std::optional<QByteArray> readFileBytes(const QString &path);

// An index's content as a journal holds it: kind, the tag (catalogue number) of each table
// column in table order, and the cells.
struct IndexContent {
    IndexKind kind = IndexKind::None;
    std::vector<int> tags;
    CellTable cells;
    // Each row's anchor on its scan as a replayed journal keeps it (empty: none), one per row;
    // a journal begins with none but those it names.
    std::vector<QByteArray> rowAnchors;
};

// Builds one record at a time in a buffer kept between records.
class JournalRecordWriter {
public:
    void begin(JournalFormat::RecordType type);
    void putU32(uint32_t value);
    void putI32(int32_t value) { putU32(uint32_t(value)); }
    void putI64(int64_t value);
    void putText(QByteArrayView text);
    void putTags(const int *tags, size_t count);
    void putFingerprint(const JournalFingerprint &fingerprint);
    // Stops early, leaving the record unfinished, once `stop` is set.
    void putContent(IndexKind kind, const std::vector<int> &tags, const CellTable &cells,
                    const std::atomic<bool> *stop = nullptr);
    // The finished record, size and checksum filled in, after the record of a command's
    // begin when `opensCommand`; valid until the next begin().
    QByteArrayView finish(bool opensCommand = false);

private:
    // The mark of a command's begin, then the record.
    QByteArray m_bytes;
};

// Reads a record's payload; every read says whether the payload held it.
class JournalPayloadReader {
public:
    explicit JournalPayloadReader(QByteArrayView payload) : m_payload(payload) {}
    bool getU32(uint32_t &value);
    bool getI32(int32_t &value);
    bool getI64(int64_t &value);
    bool getText(QByteArrayView &text);
    bool getTags(size_t count, std::vector<int> &tags);
    bool getFingerprint(JournalFingerprint &fingerprint);
    // A content as putContent wrote it; the cells get texts of their own.
    bool getContent(IndexContent &content);
    bool atEnd() const { return m_position == m_payload.size(); }

private:
    bool getVarint(uint32_t &value);
    QByteArrayView m_payload;
    qsizetype m_position = 0;
};

// How the records of a journal came to an end.
enum class JournalEnd {
    Complete, // every byte belongs to a sound record
    TornTail, // the last record was cut short, as by a crash while it was written
    Damaged,  // a record in the middle fails its check; nothing after it is used
};

struct JournalRecord {
    JournalFormat::RecordType type;
    QByteArrayView payload;
};

// Walks the records of a journal's bytes, checking each one.
class JournalScanner {
public:
    explicit JournalScanner(QByteArrayView file);
    bool hasMagic() const { return m_hasMagic; }
    // The next sound record, passing over those that may be; false at the end of the sound
    // ones.
    bool next(JournalRecord &record);
    // Why next() gave false.
    JournalEnd end() const { return m_end; }
    // The records of the next whole command, or the next record made outside any command;
    // false at the end of the sound ones. A command the journal does not end (the program
    // stopped while making it) is left out as a torn tail.
    bool nextCommand(std::vector<JournalRecord> &command);
    // Calls a sound record a fault after all (it is whole but makes no sense).
    void markDamaged() { m_end = JournalEnd::Damaged; }
    // Bytes read up to the end of the last record or command given.
    qsizetype position() const { return m_position; }
    // 1 for the first version of the format, and so on; 0 without the magic.
    int version() const { return m_version; }

private:
    // The next sound record, whatever its type.
    bool nextRecord(JournalRecord &record);
    JournalEnd badRecordAt(qsizetype position, qsizetype recordEnd) const;
    QByteArrayView m_file;
    qsizetype m_position = 0;
    bool m_hasMagic = false;
    int m_version = 0;
    JournalEnd m_end = JournalEnd::Complete;
};

#include "files/JournalReplay.h"

#include <QDir>

#include <algorithm>
#include <climits>

using JournalFormat::RecordType;

namespace {

// More cells than any index holds, by far (a million rows of 64 columns): a change that makes
// more is damage.
constexpr uint64_t kMaxCells = uint64_t(1) << 26;

// Whether `count` items from `at` lie within `size`. The sum is made in 64 bits: at 4294967295
// with count 1 gives 4294967296 instead of wrapping to 0. An empty range right at the end fits.
bool fits(uint32_t at, uint32_t count, int size)
{
    return uint64_t(at) + count <= uint64_t(size);
}

// One change as its record holds it.
struct Change {
    RecordType type = RecordType::Base;
    // The meaning of a and b goes with the type: row and column for a cell or a block's corner,
    // position and count for inserting and removing, from and to for a moved column.
    uint32_t a = 0;
    uint32_t b = 0;
    // The tag the record expects column b to have; a mismatch refuses the change.
    int32_t tag = 0;
    QByteArrayView text;
    // Filled by decode() for inserted columns, but for ColumnTags not until fitsShape(), which
    // knows the count.
    std::vector<int> tags;
    IndexContent content; // a whole new content, or a block
    bool whole = false;   // row anchors: the rows not named have none
    std::vector<std::pair<uint32_t, QByteArrayView>> anchors;
};

// What the changes of a command are checked against before any of them is made: the table's
// size and the tags of its columns.
struct Shape {
    int rows = 0;
    int columns = 0;
    // One tag per column: fitsShape() compares an index with `columns` and then uses it here.
    std::vector<int> tags;
};

// Reads a change from its record; false when the record is not one.
bool decode(const JournalRecord &record, Change &change)
{
    JournalPayloadReader in(record.payload);
    change.type = record.type;
    switch (record.type) {
    case RecordType::Cell:
        // The fields are read in the order they are stored, and atEnd() refuses a record with
        // bytes left over.
        return in.getU32(change.a) && in.getU32(change.b) && in.getI32(change.tag) &&
               in.getText(change.text) && in.atEnd();
    case RecordType::RowsInserted:
    case RecordType::RowsRemoved:
    case RecordType::ColumnsRemoved:
    case RecordType::ColumnMoved:
        return in.getU32(change.a) && in.getU32(change.b) && in.atEnd();
    case RecordType::ContentReplaced:
        return in.getContent(change.content) && in.atEnd();
    case RecordType::ColumnsInserted:
        // b has to be read before the tags, since it says how many of them follow.
        return in.getU32(change.a) && in.getU32(change.b) && in.getTags(change.b, change.tags) &&
               in.atEnd();
    case RecordType::ColumnTags:
        // The count is the table's, known only when the change is checked.
        change.text = record.payload;
        return true;
    case RecordType::Block:
        return in.getU32(change.a) && in.getU32(change.b) && in.getContent(change.content) &&
               in.atEnd() && change.content.kind == IndexKind::None;
    case RecordType::RowAnchors: {
        uint32_t whole = 0;
        uint32_t count = 0;
        // An anchor takes more than one byte, so a count above the payload's size is damage.
        // Testing it before the resize keeps a short record that claims 4000000000 anchors from
        // asking for that much memory.
        if (!in.getU32(whole) || whole > 1 || !in.getU32(count) || count > record.payload.size())
            return false;
        change.whole = whole == 1;
        change.anchors.resize(count);
        for (auto &[row, text] : change.anchors)
            if (!in.getU32(row) || !in.getText(text))
                return false;
        return in.atEnd();
    }
    // These are no changes; one of them among a command's records makes the whole command fail.
    case RecordType::Base:
    case RecordType::CommandBegun:
    case RecordType::CommandEnded:
        break;
    }
    return false;
}

// Whether the change fits the table as the changes before it left it; if so, the shape
// becomes the one it leaves.
bool fitsShape(Shape &shape, Change &change)
{
    const uint32_t a = change.a;
    const uint32_t b = change.b;
    switch (change.type) {
    case RecordType::Cell:
        // The column is checked before its tag is read, as tags[b] must exist.
        return a < uint32_t(shape.rows) && b < uint32_t(shape.columns) &&
               shape.tags[b] == change.tag;
    case RecordType::RowsInserted:
        // a may equal the row count, which appends. The INT_MAX test keeps the new count within
        // int. With 64 columns, 1048576 rows make exactly kMaxCells and pass; one row more is
        // refused.
        if (a > uint32_t(shape.rows) || b > uint32_t(INT_MAX - shape.rows) ||
            (uint64_t(shape.rows) + b) * uint64_t(shape.columns) > kMaxCells)
            return false;
        shape.rows += int(b);
        return true;
    case RecordType::RowsRemoved:
        if (!fits(a, b, shape.rows))
            return false;
        shape.rows -= int(b);
        return true;
    case RecordType::ContentReplaced:
        // What follows in the same command is checked against the new content, not the one it
        // replaces.
        shape = {change.content.cells.rowCount(), change.content.cells.columnCount(),
                 change.content.tags};
        return true;
    case RecordType::ColumnsInserted:
        if (a > uint32_t(shape.columns) || b > uint32_t(INT_MAX - shape.columns) ||
            (uint64_t(shape.columns) + b) * uint64_t(shape.rows) > kMaxCells)
            return false;
        shape.columns += int(b);
        // The tags move along with the count, so later changes of the command find the right tag
        // at each position.
        shape.tags.insert(shape.tags.begin() + a, change.tags.begin(), change.tags.end());
        return true;
    case RecordType::ColumnsRemoved:
        if (!fits(a, b, shape.columns))
            return false;
        shape.columns -= int(b);
        shape.tags.erase(shape.tags.begin() + a, shape.tags.begin() + a + b);
        return true;
    case RecordType::ColumnMoved:
        if (a >= uint32_t(shape.columns) || b >= uint32_t(shape.columns))
            return false;
        // Takes the tag at a out and puts it back at b. From {1,2,3,4}, a = 0 and b = 2 give
        // {2,3,1,4}, while a = 2 and b = 0 give {3,1,2,4}. Equal positions change nothing.
        if (a < b)
            std::rotate(shape.tags.begin() + a, shape.tags.begin() + a + 1,
                        shape.tags.begin() + b + 1);
        else
            std::rotate(shape.tags.begin() + b, shape.tags.begin() + a, shape.tags.begin() + a + 1);
        return true;
    case RecordType::ColumnTags: {
        JournalPayloadReader in(change.text);
        // The count comes from the shape, so columns inserted or removed earlier in the command
        // are already reckoned in.
        if (!in.getTags(size_t(shape.columns), change.tags) || !in.atEnd())
            return false;
        shape.tags = change.tags;
        return true;
    }
    case RecordType::Block: {
        const CellTable &block = change.content.cells;
        // The size checks stand before the comparison, which reads the shape's tags from b on. A
        // block overwrites cells and leaves the shape as it is.
        return fits(a, uint32_t(block.rowCount()), shape.rows) &&
               fits(b, uint32_t(block.columnCount()), shape.columns) &&
               std::equal(change.content.tags.begin(), change.content.tags.end(),
                          shape.tags.begin() + b);
    }
    case RecordType::RowAnchors:
        return std::all_of(change.anchors.begin(), change.anchors.end(),
                           [&](const auto &anchor) { return anchor.first < uint32_t(shape.rows); });
    case RecordType::Base:
    case RecordType::CommandBegun:
    case RecordType::CommandEnded:
        break;
    }
    return false;
}

// Makes a change that fitsShape() accepted.
void apply(IndexContent &content, Change &change)
{
    CellTable &cells = content.cells;
    std::vector<int> &tags = content.tags;
    // fitsShape() has bounded both numbers by int sizes, so the casts keep their values.
    const int a = int(change.a);
    const int b = int(change.b);
    switch (change.type) {
    case RecordType::Cell:
        cells.setCell(a, b, change.text);
        break;
    case RecordType::RowsInserted:
        cells.insertRows(a, b);
        // rowAnchors has one entry per row and must follow each insertion and removal, or later
        // anchors would land on other rows. New rows start with an empty one.
        content.rowAnchors.insert(content.rowAnchors.begin() + a, size_t(b), QByteArray());
        break;
    case RecordType::RowsRemoved:
        cells.removeRows(a, b);
        content.rowAnchors.erase(content.rowAnchors.begin() + a,
                                 content.rowAnchors.begin() + a + b);
        break;
    case RecordType::ContentReplaced:
        content = std::move(change.content);
        // The content may come with another number of anchors than rows; the changes after it
        // index anchors by row.
        content.rowAnchors.resize(size_t(content.cells.rowCount()));
        break;
    case RecordType::ColumnsInserted:
        cells.insertColumns(a, b);
        tags.insert(tags.begin() + a, change.tags.begin(), change.tags.end());
        break;
    case RecordType::ColumnsRemoved:
        cells.removeColumns(a, b);
        tags.erase(tags.begin() + a, tags.begin() + a + b);
        break;
    case RecordType::ColumnMoved:
        cells.moveColumn(a, b);
        // The same rotation as in fitsShape(), so that the tags end up in the order the check
        // assumed.
        if (a < b)
            std::rotate(tags.begin() + a, tags.begin() + a + 1, tags.begin() + b + 1);
        else
            std::rotate(tags.begin() + b, tags.begin() + a, tags.begin() + a + 1);
        break;
    case RecordType::ColumnTags:
        tags = std::move(change.tags);
        break;
    case RecordType::Block: {
        const CellTable &block = change.content.cells;
        for (int r = 0; r < block.rowCount(); ++r)
            for (int c = 0; c < block.columnCount(); ++c)
                cells.setCell(a + r, b + c, block.cell(r, c));
        break;
    }
    case RecordType::RowAnchors:
        // With `whole`, 3 rows and a single anchor for row 1, rows 0 and 2 end up empty; without
        // it they keep theirs. If a row is named twice, the later text stays.
        if (change.whole)
            content.rowAnchors.assign(size_t(cells.rowCount()), QByteArray());
        for (const auto &[row, text] : change.anchors)
            content.rowAnchors[row] = text.toByteArray();
        break;
    case RecordType::Base:
    case RecordType::CommandBegun:
    case RecordType::CommandEnded:
        break;
    }
}

// Applies a whole command, or nothing of it when one of its changes does not fit.
bool applyCommand(IndexContent &content, const std::vector<JournalRecord> &records)
{
    std::vector<Change> changes(records.size());
    // A copy, so a command that fails halfway has not touched the content. Each change is checked
    // against what the earlier ones leave: with 3 rows, inserting 2 and then writing to row 4
    // passes.
    Shape shape{content.cells.rowCount(), content.cells.columnCount(), content.tags};
    for (size_t i = 0; i < records.size(); ++i)
        if (!decode(records[i], changes[i]) || !fitsShape(shape, changes[i]))
            return false;
    for (Change &change : changes)
        apply(content, change);
    return true;
}

} // namespace

// Expects a scanner at the start of the journal and leaves it after the first record, where the
// commands begin.
std::optional<JournalBase> readJournalBase(JournalScanner &scanner)
{
    JournalRecord record;
    if (!scanner.next(record) || record.type != RecordType::Base)
        return std::nullopt;
    JournalPayloadReader in(record.payload);
    JournalBase base;
    QByteArrayView path;
    if (!in.getText(path) || !in.getFingerprint(base.file) || !in.getContent(base.content) ||
        !in.atEnd())
        return std::nullopt;
    // Makes a string of its own from the path, which until here is a view of the record's bytes.
    base.indexPath = QString::fromUtf8(path);
    return base;
}

JournalReplay replayJournal(QByteArrayView journal)
{
    JournalReplay replay;
    JournalScanner scanner(journal);
    std::optional<JournalBase> base = readJournalBase(scanner);
    // The result then has its default values, `end` being Complete, so callers must look at
    // `readable` first.
    if (!base)
        return replay;
    replay.readable = true;
    replay.indexPath = base->indexPath;
    replay.baseFile = base->file;
    replay.content = std::move(base->content);
    replay.content.rowAnchors.resize(size_t(replay.content.cells.rowCount()));
    // Set before the loop, so that a journal without changes still counts its base as used.
    replay.usedBytes = scanner.position();
    std::vector<JournalRecord> command;
    while (scanner.nextCommand(command)) {
        // The scanner took this command for sound, so it has to be told of the damage for end() to
        // report it. usedBytes stays at the end of the command before.
        if (!applyCommand(replay.content, command)) {
            scanner.markDamaged();
            break;
        }
        // Counts records, not commands: a command of three changes adds 3.
        replay.changes += qint64(command.size());
        replay.usedBytes = scanner.position();
    }
    replay.end = scanner.end();
    return replay;
}

JournalReplay replayJournalFile(const QString &journalFile)
{
    const std::optional<QByteArray> bytes = readFileBytes(journalFile);
    // A file that cannot be read gives the same result as a journal without a base. The bytes live
    // until the replay returns, which the views need.
    return bytes ? replayJournal(*bytes) : JournalReplay();
}

QString changesText(qint64 count)
{
    // `tens` is the last two digits, which set 12 to 14 apart: 22 and 104 take "zmiany", but 12
    // and 112 take "zmian", as do 0, 5 and 21.
    const qint64 tens = count % 100;
    const qint64 ones = count % 10;
    if (count == 1)
        return QStringLiteral("1 zmianę");
    if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14))
        return QStringLiteral("%1 zmiany").arg(count);
    return QStringLiteral("%1 zmian").arg(count);
}

QString JournalReplay::summary() const
{
    if (!readable)
        return QStringLiteral("Dziennika odzyskiwania nie można odczytać: nie ma w nim stanu "
                              "indeksu, od którego zaczęto zapisywać zmiany.");
    // Both texts go into a single arg() call, so a "%1" within the path is not taken for a place
    // to fill.
    QString text = QStringLiteral("Odtworzono %1 indeksu „%2” z czasu od jego otwarcia lub "
                                  "ostatniego zapisu.")
                       .arg(changesText(changes), QDir::toNativeSeparators(indexPath));
    if (end == JournalEnd::TornTail)
        text += QStringLiteral(" Ostatnia zmiana nie została zapisana w całości i pominięto ją.");
    else if (end == JournalEnd::Damaged)
        text += QStringLiteral(" Dziennik jest uszkodzony: zmian zapisanych po miejscu "
                               "uszkodzenia nie odtworzono.");
    return text;
}

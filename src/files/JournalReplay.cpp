#include "files/JournalReplay.h"

#include <QDir>

#include <algorithm>
#include <climits>

using JournalFormat::RecordType;

namespace {

bool fits(uint32_t at, uint32_t count, int size)
{
    return uint64_t(at) + count <= uint64_t(size);
}

// Applies one change; false when the record does not fit the content (damage).
bool apply(IndexContent &content, const JournalRecord &record)
{
    JournalPayloadReader in(record.payload);
    CellTable &cells = content.cells;
    std::vector<int> &tags = content.tags;
    const int rows = cells.rowCount();
    const int columns = cells.columnCount();
    uint32_t a, b;
    switch (record.type) {
    case RecordType::Cell: {
        int32_t tag;
        QByteArrayView text;
        if (!in.getU32(a) || !in.getU32(b) || !in.getI32(tag) || !in.getText(text) || !in.atEnd() ||
            a >= uint32_t(rows) || b >= uint32_t(columns) || tags[b] != tag)
            return false;
        cells.setCell(int(a), int(b), text);
        return true;
    }
    case RecordType::RowsInserted:
        if (!in.getU32(a) || !in.getU32(b) || !in.atEnd() || a > uint32_t(rows) ||
            b > uint32_t(INT_MAX - rows))
            return false;
        cells.insertRows(int(a), int(b));
        return true;
    case RecordType::RowsRemoved:
        if (!in.getU32(a) || !in.getU32(b) || !in.atEnd() || !fits(a, b, rows))
            return false;
        cells.removeRows(int(a), int(b));
        return true;
    case RecordType::ContentReplaced: {
        IndexContent replaced;
        if (!in.getContent(replaced) || !in.atEnd())
            return false;
        content = std::move(replaced);
        return true;
    }
    case RecordType::ColumnsInserted: {
        std::vector<int> added;
        if (!in.getU32(a) || !in.getU32(b) || a > uint32_t(columns) ||
            b > uint32_t(INT_MAX - columns) || !in.getTags(b, added) || !in.atEnd())
            return false;
        cells.insertColumns(int(a), int(b));
        tags.insert(tags.begin() + a, added.begin(), added.end());
        return true;
    }
    case RecordType::ColumnsRemoved:
        if (!in.getU32(a) || !in.getU32(b) || !in.atEnd() || !fits(a, b, columns))
            return false;
        cells.removeColumns(int(a), int(b));
        tags.erase(tags.begin() + a, tags.begin() + a + b);
        return true;
    case RecordType::ColumnMoved:
        if (!in.getU32(a) || !in.getU32(b) || !in.atEnd() || a >= uint32_t(columns) ||
            b >= uint32_t(columns))
            return false;
        cells.moveColumn(int(a), int(b));
        if (a < b)
            std::rotate(tags.begin() + a, tags.begin() + a + 1, tags.begin() + b + 1);
        else
            std::rotate(tags.begin() + b, tags.begin() + a, tags.begin() + a + 1);
        return true;
    case RecordType::ColumnTags:
        return in.getTags(size_t(columns), tags) && in.atEnd();
    case RecordType::Block: {
        IndexContent block;
        if (!in.getU32(a) || !in.getU32(b) || !in.getContent(block) || !in.atEnd() ||
            block.kind != IndexKind::None || !fits(a, uint32_t(block.cells.rowCount()), rows) ||
            !fits(b, uint32_t(block.cells.columnCount()), columns) ||
            !std::equal(block.tags.begin(), block.tags.end(), tags.begin() + b))
            return false;
        for (int r = 0; r < block.cells.rowCount(); ++r)
            for (int c = 0; c < block.cells.columnCount(); ++c)
                cells.setCell(int(a) + r, int(b) + c, block.cells.cell(r, c));
        return true;
    }
    case RecordType::Base:
        break;
    }
    return false;
}

} // namespace

JournalReplay replayJournal(QByteArrayView journal)
{
    JournalReplay replay;
    JournalScanner scanner(journal);
    JournalRecord record;
    if (!scanner.next(record))
        return replay;
    JournalPayloadReader base(record.payload);
    QByteArrayView path;
    if (record.type != RecordType::Base || !base.getText(path) ||
        !base.getFingerprint(replay.baseFile) || !base.getContent(replay.content) || !base.atEnd())
        return replay;
    replay.readable = true;
    replay.indexPath = QString::fromUtf8(path);
    while (scanner.next(record)) {
        if (!apply(replay.content, record)) {
            scanner.markDamaged();
            break;
        }
        ++replay.changes;
    }
    replay.end = scanner.end();
    return replay;
}

JournalReplay replayJournalFile(const QString &journalFile)
{
    const std::optional<QByteArray> bytes = readFileBytes(journalFile);
    return bytes ? replayJournal(*bytes) : JournalReplay();
}

QString changesText(qint64 count)
{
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

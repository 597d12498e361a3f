// libFuzzer target for the index file reader: any bytes give a table or no table, never a
// crash, and a table read comes back the same through the writer.
#include "files/IndexFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "index reader: %s\n", what);
        std::abort();
    }
}

bool sameTable(const IndexTable &a, const IndexTable &b)
{
    if (a.titles != b.titles || a.cells.rowCount() != b.cells.rowCount() ||
        a.cells.columnCount() != b.cells.columnCount())
        return false;
    for (int row = 0; row < a.cells.rowCount(); ++row)
        for (int column = 0; column < a.cells.columnCount(); ++column)
            if (a.cells.cell(row, column) != b.cells.cell(row, column))
                return false;
    return true;
}

// A one-column table with an empty title or cell has a line that is written blank, which
// reading skips: the format cannot carry it.
bool writesBlankLine(const IndexTable &table)
{
    if (table.titles.size() != 1)
        return false;
    if (table.titles.front().isEmpty())
        return true;
    for (int row = 0; row < table.cells.rowCount(); ++row)
        if (table.cells.cell(row, 0).isEmpty())
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<IndexTable> read = decodeIndex(bytes);
    const bool blank =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return uint8_t(c) <= 0x20; });
    check(read.has_value() != blank, "a table exactly when some byte is above 0x20");
    if (!read)
        return 0;
    check(!read->titles.isEmpty(), "a header gives at least one column");
    check(read->cells.columnCount() == read->titles.size(), "one column per title");
    for (int row = 0; row < read->cells.rowCount(); ++row)
        for (int column = 0; column < read->cells.columnCount(); ++column) {
            const QByteArrayView text = read->cells.cell(row, column);
            check(!text.contains('\r') && !text.contains('\n'), "no line end inside a cell");
        }
    if (writesBlankLine(*read))
        return 0;

    const QByteArray written = encodeIndex(read->titles, read->cells);
    const std::optional<IndexTable> again = decodeIndex(written);
    check(again && sameTable(*read, *again), "read(write(t)) == t");
    check(encodeIndex(again->titles, again->cells) == written, "write(read(write(t))) == write(t)");
    return 0;
}

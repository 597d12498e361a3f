// libFuzzer target for opening an index file as the program does: any bytes give an index of
// a kind or a refusal naming the file, never a crash, and an index read comes back the same
// through the writer.
#include "files/IndexFormat.h"
#include "files/IndexLoad.h"
#include "model/Catalogue.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QStringLiteral("/indeksy/parafia.b.csv");
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Outcome<LoadedIndex> loaded = loadIndexFromBytes(path, bytes);
    const bool blank =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return uint8_t(c) <= 0x20; });
    if (!loaded) {
        check(loaded.reason().contains(path), "a refusal names the file");
        return 0;
    }
    check(!blank, "a blank file is refused");
    check(loaded->kind != IndexKind::None, "an index opened has a kind");
    const IndexTable &read = loaded->table;
    check(kindFromKeyPrefix(read.titles.value(0)) == loaded->kind, "the kind of the first key");
    check(read.titles.size() == Catalogue::rowCount(loaded->kind), "the kind's width");
    check(read.cells.columnCount() == read.titles.size(), "one column per title");
    for (int row = 0; row < read.cells.rowCount(); ++row)
        for (int column = 0; column < read.cells.columnCount(); ++column) {
            const QByteArrayView text = read.cells.cell(row, column);
            check(!text.contains('\r') && !text.contains('\n'), "no line end inside a cell");
        }

    const QByteArray written = encodeIndex(read.titles, read.cells);
    const Outcome<LoadedIndex> again = loadIndexFromBytes(path, written);
    check(again && again->kind == loaded->kind && sameTable(read, again->table),
          "read(write(t)) == t");
    check(encodeIndex(again->table.titles, again->table.cells) == written,
          "write(read(write(t))) == write(t)");
    return 0;
}

// libFuzzer target for opening an index file as the program does: any bytes give an index of
// a kind or a refusal naming the file, never a crash, and an index read comes back the same
// through the writer. The same bytes taken as cells of an index, written and read, give back
// the same cells.
#include "FuzzCheck.h"

#include "files/IndexFormat.h"
#include "files/IndexLoad.h"
#include "model/Catalogue.h"

#include <algorithm>
#include <cstdint>

namespace {

const QString kPath = QStringLiteral("/indeksy/parafia.b.csv");

void check(bool condition, const char *what)
{
    fuzzCheck(condition, "index reader", what);
}

bool sameTable(const IndexTable &a, const IndexTable &b)
{
    return a.titles == b.titles && sameCells(a.cells, b.cells);
}

// The bytes as the cells of a births index, row by row: each cell a length byte (up to 63)
// and as many bytes, its line ends made spaces, since no cell holds one.
CellTable cellsOf(QByteArrayView bytes, int columns)
{
    CellTable cells(columns);
    int column = 0;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        if (column == 0)
            cells.insertRows(cells.rowCount(), 1);
        const qsizetype length =
            std::min<qsizetype>(uint8_t(bytes[at]) % 64, bytes.size() - at - 1);
        QByteArray text = bytes.sliced(at + 1, length).toByteArray();
        cells.setCell(cells.rowCount() - 1, column, text.replace('\r', ' ').replace('\n', ' '));
        at += length;
        column = (column + 1) % columns;
    }
    return cells;
}

void checkWrittenCellsReadBack(QByteArrayView bytes)
{
    QList<QByteArray> keys;
    for (int n = 1; n <= Catalogue::rowCount(IndexKind::Births); ++n)
        keys << Catalogue::definition(IndexKind::Births, n).key;
    const IndexTable written{keys, cellsOf(bytes, int(keys.size()))};
    const Outcome<LoadedIndex> read = loadIndexFromBytes(kPath, encodeIndex(keys, written.cells));
    check(read && read->kind == IndexKind::Births && sameTable(written, read->table),
          "read(write(cells)) == cells");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkWrittenCellsReadBack(bytes);
    const Outcome<LoadedIndex> loaded = loadIndexFromBytes(kPath, bytes);
    const bool blank =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return uint8_t(c) <= 0x20; });
    if (!loaded) {
        check(loaded.reason().contains(kPath), "a refusal names the file");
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
    const Outcome<LoadedIndex> again = loadIndexFromBytes(kPath, written);
    check(again && again->kind == loaded->kind && sameTable(read, again->table),
          "read(write(t)) == t");
    check(encodeIndex(again->table.titles, again->table.cells) == written,
          "write(read(write(t))) == write(t)");
    return 0;
}

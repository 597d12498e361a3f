// libFuzzer target for clipboard text pasted into an index's cells as "Wklej" does: never a
// crash; the cells hold one line each, with no control character, and digits only where only
// digits can be typed; the table keeps its shape; a copy of the parsed cells reads back the
// same; and the index saved and opened gives back the same cells.
#include "FuzzCheck.h"

#include "entry/CellPaste.h"
#include "files/IndexFormat.h"
#include "model/Catalogue.h"
#include "model/ClipboardText.h"
#include "model/IndexDocument.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>

namespace {

constexpr IndexKind kKind = IndexKind::Births;
constexpr int kRowsBefore = 3;

void check(bool condition, const char *what)
{
    fuzzCheck(condition, "clipboard paste", what);
}

bool digitsColumn(int column)
{
    return Catalogue::definition(kKind, column + 1).input_kind == InputKind::digits;
}

// A line break or another control character, in the bytes of a cell.
bool holdsControl(QByteArrayView text)
{
    const auto byte = [&](qsizetype at) { return at < text.size() ? uint8_t(text[at]) : 0; };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (byte(i) < 0x20 || byte(i) == 0x7f)
            return true;
        if (byte(i) == 0xc2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9f)
            return true; // NEL and the other C1 controls
        if (byte(i) == 0xe2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0xa8 || byte(i + 2) == 0xa9))
            return true; // LS, PS
    }
    return false;
}

// An index of the kind with a few rows of its own, in catalogue order.
void startIndex(IndexDocument &document)
{
    const int columns = Catalogue::rowCount(kKind);
    CellTable cells(columns);
    cells.insertRows(0, kRowsBefore);
    for (int row = 0; row < kRowsBefore; ++row)
        for (int column = 0; column < columns; ++column)
            cells.setCell(row, column, QByteArray::number(row * 100 + column));
    std::vector<int> tags(static_cast<size_t>(columns));
    std::iota(tags.begin(), tags.end(), 1);
    document.replaceContent(kKind, std::move(cells), std::move(tags));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    const CellTable pasted = ClipboardText::parse(text);
    const qsizetype lineEnds =
        std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r');
    check((pasted.rowCount() == 0) == text.isEmpty(), "rows from any text but an empty one");
    check(pasted.rowCount() <= lineEnds + 1, "no more rows than lines");
    check(pasted.columnCount() <= std::count(text.begin(), text.end(), '\t') + 1,
          "no more columns than tabs");

    std::vector<int> all(size_t(pasted.columnCount()));
    std::iota(all.begin(), all.end(), 0);
    const QByteArray copied = pasted.rowCount() > 0
                                  ? ClipboardText::copy(pasted, 0, pasted.rowCount() - 1, all)
                                  : QByteArray();
    check(sameCells(ClipboardText::parse(copied), pasted), "parse(copy(cells)) == cells");

    // Where it goes, from the text's size: any row down to the one past the end, any column.
    IndexDocument document;
    startIndex(document);
    const int columns = document.columnCount();
    const int row = int(size % (kRowsBefore + 1));
    std::vector<int> into(size_t(columns - int(size / 7 % size_t(columns))));
    std::iota(into.begin(), into.end(), columns - int(into.size()));
    const CellTable before = document.copyBlock(0, 0, kRowsBefore, columns);
    const CellPaste::Area area =
        CellPaste::paste(document, row, into, pasted, [](int column, QByteArrayView cell) {
            return CellPaste::cleanText(cell, digitsColumn(column),
                                        std::numeric_limits<int>::max());
        });

    if (pasted.rowCount() == 0) {
        check(sameCells(document.cells(), before), "nothing pasted, nothing changed");
        return 0;
    }
    const int width = std::min(pasted.columnCount(), int(into.size()));
    check(area.top == row && area.bottom == row + pasted.rowCount() - 1, "the rows pasted");
    check(area.left == into.front() && area.right == into[size_t(width) - 1], "the columns pasted");
    check(document.rowCount() == std::max(kRowsBefore, area.bottom + 1), "rows appended as needed");
    for (int r = 0; r < document.rowCount(); ++r)
        for (int c = 0; c < columns; ++c) {
            const QByteArrayView cell = document.cell(r, c);
            check(!holdsControl(cell), "one line, no control character, in a cell");
            const bool inArea =
                r >= area.top && r <= area.bottom && c >= area.left && c <= area.right;
            if (inArea && digitsColumn(c))
                check(std::all_of(cell.begin(), cell.end(),
                                  [](char ch) { return ch >= '0' && ch <= '9'; }),
                      "only digits in a digits column");
            if (!inArea)
                check(cell == (r < kRowsBefore ? before.cell(r, c) : QByteArrayView()),
                      "the cells around kept");
        }

    QList<QByteArray> keys;
    for (int n = 1; n <= columns; ++n)
        keys << Catalogue::definition(kKind, n).key;
    const Outcome<IndexTable> opened = decodeIndex(encodeIndex(keys, document.cells()));
    check(opened && opened->titles == keys && sameCells(opened->cells, document.cells()),
          "saved and opened, the same cells");
    return 0;
}

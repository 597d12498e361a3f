#pragma once

#include "model/CellTable.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <vector>

class IndexDocument;

// Pasting a table of cells into the open index.
namespace CellPaste {

// What a pasted text becomes in a column: one line (ClipboardText::oneLine), only its digits
// where only digits can be typed, and no more characters than the cell editor takes (counted
// as the editor counts them).
QByteArray cleanText(QByteArrayView text, bool digitsOnly, int maxCharacters);

// Where the pasted cells went: data rows top..bottom, table columns left..right.
struct Area {
    int top = 0;
    int bottom = -1;
    int left = 0;
    int right = -1;
};

// The pasted cells go from `row` down and into `columns` (ascending table columns, the
// first the one pasted at), one pasted column to each; pasted columns beyond them are left
// out. Rows past the end of the index are appended empty first. Each text goes through
// clean(column, text). The columns between the given ones keep their cells. The rows that
// were there and the appended ones are written as one block each.
using Clean = std::function<QByteArray(int column, QByteArrayView text)>;
Area paste(IndexDocument &document, int row, const std::vector<int> &columns,
           const CellTable &pasted, const Clean &clean);

} // namespace CellPaste

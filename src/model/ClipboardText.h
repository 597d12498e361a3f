#pragma once

#include "model/CellTable.h"

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// Cells as text on the clipboard, the way spreadsheets exchange them: cells separated by
// tabs, rows ended by line ends. A cell holding a tab, a line end or a leading quote is
// quoted, with its quotes doubled.
namespace ClipboardText {

// Rows top..bottom of the table, only the given columns, in their order.
QByteArray copy(const CellTable &cells, int top, int bottom, const std::vector<int> &columns);

// A clipboard text as a table as wide as its widest row. Line ends may be LF or CRLF; the
// line end after the last row is optional. A quoted cell may hold tabs and line ends; a line
// end in a cell becomes a space, as the cell editor makes it. An empty text gives no rows.
CellTable parse(QByteArrayView text);

} // namespace ClipboardText

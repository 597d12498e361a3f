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

// A clipboard text as a table as wide as its widest row, each cell's text as the clipboard
// holds it (oneLine makes it a cell's). Line ends may be LF or CRLF, or a CR at the very end;
// the line end after the last row is optional; a lone CR elsewhere is part of its cell. A
// quoted cell may hold tabs and line ends. An empty text gives no rows.
CellTable parse(QByteArrayView text);

// What a character of pasted text becomes in a cell, which holds one line: a line break (CR,
// LF, VT, FF, NEL, LS, PS) or another control character (TAB and DEL among them) a space,
// NUL nothing. CR LF is one line break.
enum class InCell { Kept, Space, Dropped };
InCell inCell(char32_t code);

// A pasted text as one cell's, character by character as inCell says; bytes that are no
// UTF-8 stay as they are.
QByteArray oneLine(QByteArrayView text);

} // namespace ClipboardText

#include "model/ClipboardText.h"

#include <algorithm>

namespace {

bool needsQuotes(QByteArrayView text)
{
    // One pass: cells are short, and a copy of the whole index asks for millions of them.
    return text.startsWith('"') || std::any_of(text.begin(), text.end(), [](char ch) {
               return ch == '\t' || ch == '\n' || ch == '\r';
           });
}

void appendQuoted(QByteArray &out, QByteArrayView text)
{
    out += '"';
    for (const char ch : text) {
        if (ch == '"')
            out += '"';
        out += ch;
    }
    out += '"';
}

bool endsCell(QByteArrayView text, qsizetype at)
{
    return at == text.size() || text[at] == '\t' || text[at] == '\n' ||
           (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ||
           (text[at] == '\r' && at + 1 == text.size());
}

// A quoted cell starting at `at`: its text and the position after its closing quote, or
// nothing when the quotes do not close right before the end of a cell (then the quote is
// part of a plain text).
bool readQuoted(QByteArrayView text, qsizetype at, QByteArray &cell, qsizetype &end)
{
    cell.clear();
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
                continue;
            }
            end = i + 1;
            return endsCell(text, end);
        }
        if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // one space for CRLF
        cell += ch == '\n' || ch == '\r' ? ' ' : ch;
    }
    return false;
}

} // namespace

namespace ClipboardText {

QByteArray copy(const CellTable &cells, int top, int bottom, const std::vector<int> &columns)
{
    QByteArray out;
    qsizetype size = 0;
    for (int row = top; row <= bottom; ++row)
        for (const int column : columns)
            size += cells.cell(row, column).size() + 1;
    out.reserve(size);
    for (int row = top; row <= bottom; ++row) {
        bool first = true;
        for (const int column : columns) {
            if (!first)
                out += '\t';
            first = false;
            const QByteArrayView text = cells.cell(row, column);
            if (needsQuotes(text))
                appendQuoted(out, text);
            else
                out += text;
        }
        out += '\n';
    }
    return out;
}

CellTable parse(QByteArrayView text)
{
    std::vector<std::vector<QByteArray>> rows;
    std::vector<QByteArray> row;
    qsizetype at = 0;
    QByteArray cell;
    while (at < text.size()) {
        qsizetype end = at;
        if (!(text[at] == '"' && readQuoted(text, at, cell, end))) {
            end = at;
            while (!endsCell(text, end))
                ++end;
            cell = text.sliced(at, end - at).toByteArray();
        }
        row.push_back(cell);
        if (end < text.size() && text[end] == '\t') {
            at = end + 1;
            if (at == text.size())
                row.emplace_back(); // a tab at the very end leaves an empty last cell
            continue;
        }
        rows.push_back(std::move(row));
        row.clear();
        at = end + (end < text.size() && text[end] == '\r' ? 2 : 1);
    }
    if (!row.empty()) // the text ended with a tab
        rows.push_back(std::move(row));
    size_t width = 0;
    for (const std::vector<QByteArray> &cells : rows)
        width = std::max(width, cells.size());
    CellTable table{int(width)};
    table.insertRows(0, int(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                table.setCell(int(r), int(c), rows[r][c]);
    return table;
}

} // namespace ClipboardText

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
        cell += ch;
    }
    return false;
}

struct Character {
    char32_t code;
    qsizetype length;
};

// The character at `at` where it may be a control character or a line break: an ASCII byte,
// or the UTF-8 of U+0080 to U+00BF (C2 xx) or of U+2000 to U+203F (E2 80 xx). Any other byte
// stands for itself as a replacement character, so that bytes of other encodings are kept.
Character characterAt(QByteArrayView text, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return i < text.size() ? uint8_t(text[i]) : 0; };
    const auto continues = [&](qsizetype i) { return (byte(i) & 0xc0) == 0x80; };
    if (byte(at) < 0x80)
        return {char32_t(byte(at)), 1};
    if (byte(at) == 0xc2 && continues(at + 1))
        return {char32_t(byte(at + 1)), 2};
    if (byte(at) == 0xe2 && byte(at + 1) == 0x80 && continues(at + 2))
        return {0x2000u | (byte(at + 2) & 0x3fu), 3};
    return {0xfffd, 1};
}

bool mayHoldControls(QByteArrayView text)
{
    return std::any_of(text.begin(), text.end(), [](char ch) {
        const auto byte = uint8_t(ch);
        return byte < 0x20 || byte == 0x7f || byte == 0xc2 || byte == 0xe2;
    });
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

InCell inCell(char32_t code)
{
    if (code == 0)
        return InCell::Dropped;
    const bool control = code < 0x20 || (code >= 0x7f && code <= 0x9f);
    return control || code == 0x2028 || code == 0x2029 ? InCell::Space : InCell::Kept;
}

QByteArray oneLine(QByteArrayView text)
{
    if (!mayHoldControls(text))
        return text.toByteArray();
    // NULs go first: the bytes on either side of one must not join into a line break.
    if (text.contains('\0')) {
        QByteArray withoutNul = text.toByteArray();
        withoutNul.removeIf([](char ch) { return ch == '\0'; });
        return oneLine(withoutNul);
    }
    QByteArray line;
    line.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at; // CR LF is one line break
        const Character character = characterAt(text, at);
        switch (inCell(character.code)) {
        case InCell::Kept:
            line.append(text.sliced(at, character.length));
            break;
        case InCell::Space:
            line += ' ';
            break;
        case InCell::Dropped:
            break;
        }
        at += character.length;
    }
    return line;
}

} // namespace ClipboardText

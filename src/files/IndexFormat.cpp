#include "files/IndexFormat.h"

#include "model/PageMemory.h"

#include <array>
#include <cstring>
#include <stdexcept>

namespace {

using Cell = CellTable::Cell;

// Byte classes of the reader and the writer.
enum : uint8_t {
    kLineEnd = 1,   // CR, LF
    kSpace = 2,     // 0x00 to 0x20 but the line ends: skipped between fields, blank in a line
    kPlainStop = 4, // ends a plain field: ";", a line end, a control byte but NUL and TAB
    kQuoteIt = 8,   // makes the writer quote a field: 0x00 to 0x20, the double quote, ";"
};

constexpr std::array<uint8_t, 256> kClass = [] {
    std::array<uint8_t, 256> classes{};
    for (int b = 0; b <= 0x20; ++b)
        classes[b] |= kSpace | kQuoteIt;
    for (int b = 0x01; b < 0x20; ++b)
        if (b != '\t')
            classes[b] |= kPlainStop;
    for (int b : {'\r', '\n'})
        classes[b] = (classes[b] & ~kSpace) | kLineEnd;
    classes[';'] |= kPlainStop | kQuoteIt;
    classes['"'] |= kQuoteIt;
    return classes;
}();

bool is(char byte, uint8_t byteClass)
{
    return kClass[uint8_t(byte)] & byteClass;
}

bool atLineEnd(const char *p, const char *end)
{
    return p == end || is(*p, kLineEnd);
}

// Past one line end (CR LF, CR or LF) at p, if any.
char *afterLineEnd(char *p, const char *end)
{
    if (p == end)
        return p;
    if (*p++ == '\r' && p != end && *p == '\n')
        ++p;
    return p;
}

// The start of the next line that holds a byte above 0x20, or end.
char *nextNonBlankLine(char *p, const char *end)
{
    for (char *line = p; line != end; line = afterLineEnd(p, end)) {
        p = line;
        while (p != end && is(*p, kSpace))
            ++p;
        if (!atLineEnd(p, end))
            return line;
    }
    return const_cast<char *>(end);
}

// A quoted field whose opening quote is just before p: its text is unescaped in place and
// ends at *textEnd. Returns the position after the closing quote, or the line's end.
char *readQuoted(char *p, const char *end, char **textEnd)
{
    char *out = p;
    for (;;) {
        char *q = p;
        while (q != end && *q != '"' && !is(*q, kLineEnd))
            ++q;
        if (out != p)
            std::memmove(out, p, size_t(q - p));
        out += q - p;
        if (q == end || *q != '"') { // unclosed: the field runs to the line's end
            *textEnd = out;
            return q;
        }
        if (q + 1 == end || q[1] != '"') {
            *textEnd = out;
            return q + 1;
        }
        *out++ = '"'; // a doubled quote stands for one
        p = q + 2;
    }
}

// Reads the fields of the line at p, calling field(begin, end) for each; returns the start
// of the next line.
template <typename Field> char *readLine(char *p, const char *end, Field &&field)
{
    for (bool first = true; !atLineEnd(p, end); first = false) {
        if (!first && *p == ';' && atLineEnd(++p, end)) {
            field(p, p);
            break;
        }
        if (*p == '"') {
            char *text = p + 1;
            char *textEnd;
            p = readQuoted(text, end, &textEnd);
            field(text, textEnd);
        } else {
            char *text = p;
            while (p != end && !is(*p, kPlainStop))
                ++p;
            field(text, p);
        }
        while (p != end && is(*p, kSpace))
            ++p;
    }
    return afterLineEnd(p, end);
}

size_t largestField(QByteArrayView text)
{
    return size_t(text.size()) * 2 + 2; // every byte a doubled quote, between quotes
}

char *writeField(char *out, QByteArrayView text)
{
    const char *p = text.data();
    const qsizetype size = text.size();
    if (size == 0)
        return out;
    qsizetype plain = 0;
    while (plain < size && !is(p[plain], kQuoteIt))
        ++plain;
    if (plain == size) {
        std::memcpy(out, p, size_t(size));
        return out + size;
    }
    *out++ = '"';
    std::memcpy(out, p, size_t(plain));
    out += plain;
    for (qsizetype i = plain; i < size; ++i) {
        *out++ = p[i];
        if (p[i] == '"')
            *out++ = '"';
    }
    *out++ = '"';
    return out;
}

} // namespace

QByteArray encodeIndex(const QList<QByteArray> &titles, const CellTable &cells,
                       const std::vector<int> &columnOrder)
{
    std::vector<int> order = columnOrder;
    if (order.empty())
        for (int column = 0; column < titles.size(); ++column)
            order.push_back(column);
    const int rows = cells.rowCount();
    const auto text = [&](int row, int column) {
        return column < cells.columnCount() ? cells.cell(row, column) : QByteArrayView();
    };

    // Room for the worst case first: untouched room costs no memory.
    size_t room = 0;
    for (int column : order)
        room += largestField(titles.value(column)) + 1;
    for (int row = 0; row < rows; ++row)
        for (int column : order)
            room += largestField(text(row, column)) + 1;
    room += size_t(rows + 1) * 2;
    QByteArray bytes = PageMemory::uninitializedBytes(qsizetype(room));

    char *out = bytes.data();
    const auto writeLine = [&](auto field) {
        for (size_t i = 0; i < order.size(); ++i) {
            if (i > 0)
                *out++ = ';';
            out = writeField(out, field(order[i]));
        }
        *out++ = '\r';
        *out++ = '\n';
    };
    writeLine([&](int column) { return QByteArrayView(titles.value(column)); });
    for (int row = 0; row < rows; ++row)
        writeLine([&](int column) { return text(row, column); });
    bytes.truncate(out - bytes.constData());
    return bytes;
}

std::optional<IndexTable> decodeIndex(QByteArray bytes)
{
    if (bytes.size() > CellTable::kMaxBaseSize)
        throw std::length_error("index file too large");
    char *const begin = bytes.data();
    const char *const end = begin + bytes.size();

    char *p = nextNonBlankLine(begin, end);
    if (p == end)
        return std::nullopt;
    IndexTable table;
    p = readLine(p, end, [&](const char *text, const char *textEnd) {
        table.titles.append(QByteArray(text, textEnd - text));
    });

    const size_t columns = size_t(table.titles.size());
    PageArray<Cell> cells;
    while ((p = nextNonBlankLine(p, end)) != end) {
        Cell *row = cells.appendUninitialized(columns);
        size_t field = 0;
        p = readLine(p, end, [&](const char *text, const char *textEnd) {
            if (field < columns)
                row[field] = {uint32_t(text - begin), uint32_t(textEnd - text)};
            ++field;
        });
        for (; field < columns; ++field)
            row[field] = {};
    }
    cells.shrinkToFit();
    table.cells = CellTable::adopt(std::move(bytes), int(columns), std::move(cells));
    return table;
}

#include "files/IndexFormat.h"

#include "files/ByteClasses.h"
#include "files/FieldScanner.h"
#include "model/PageMemory.h"
#include "platform/SystemMemory.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

using ByteClasses::is;
using ByteClasses::kLineEnd;
using ByteClasses::kQuoteIt;
using ByteClasses::kSpace;
using Cell = CellTable::Cell;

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
char *readQuoted(FieldScanner &scanner, char *p, const char *end, char **textEnd)
{
    char *out = p;
    for (;;) {
        char *q = const_cast<char *>(scanner.nextQuotedStop(p));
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
template <typename Field>
char *readLine(FieldScanner &scanner, char *p, const char *end, Field &&field)
{
    for (bool first = true; !atLineEnd(p, end); first = false) {
        if (!first && *p == ';' && atLineEnd(++p, end)) {
            field(p, p);
            break;
        }
        if (*p == '"') {
            char *text = p + 1;
            char *textEnd;
            p = readQuoted(scanner, text, end, &textEnd);
            field(text, textEnd);
        } else {
            char *text = p;
            p = const_cast<char *>(scanner.nextPlainStop(p));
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

char *writeQuoted(char *out, const char *p, qsizetype size)
{
    *out++ = '"';
    for (const char *end = p + size; p != end; ++p) {
        *out++ = *p;
        if (*p == '"')
            *out++ = '"';
    }
    *out++ = '"';
    return out;
}

// Any text: copies while it looks, most fields need no quotes.
char *writeField(char *out, QByteArrayView text)
{
    const char *p = text.data();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (is(p[i], kQuoteIt))
            return writeQuoted(out, p, size);
        out[i] = p[i];
    }
    return out + size;
}

#ifdef __SSE2__
// A cell's text, 16 bytes at a time: it may read CellTable::kTextSlack bytes past the text
// and write as many past the field.
char *writeCellField(char *out, QByteArrayView text)
{
    const char *p = text.data();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i controlOrSpace = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x20)), v);
        const __m128i quoteOrSeparator = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')),
                                                      _mm_cmpeq_epi8(v, _mm_set1_epi8(';')));
        uint32_t quoteIt =
            uint32_t(_mm_movemask_epi8(_mm_or_si128(controlOrSpace, quoteOrSeparator)));
        if (size - i < 16)
            quoteIt &= (1u << (size - i)) - 1;
        if (quoteIt)
            return writeQuoted(out, p, size);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), v);
    }
    return out + size;
}
#else
char *writeCellField(char *out, QByteArrayView text)
{
    return writeField(out, text);
}
#endif

size_t quarterOfMemory()
{
    static const size_t quarter = size_t(platform::physicalMemoryBytes() / 4);
    return quarter;
}

Failure tooLarge(size_t cellBytesLimit)
{
    return {QStringLiteral("Plik jest za duży: jego tabela zajęłaby ponad %1 MB pamięci.")
                .arg(cellBytesLimit >> 20)};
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

    // Room for the worst case: pages are mapped in only as the text reaches them.
    size_t room = 0;
    for (int column : order)
        room += largestField(titles.value(column)) + 1;
    for (int row = 0; row < rows; ++row)
        for (int column : order)
            room += largestField(text(row, column)) + 1;
    room += size_t(rows + 1) * 2 + CellTable::kTextSlack;
    QByteArray bytes(qsizetype(room), Qt::Uninitialized);
    PageMemory::adviseHugePages(bytes.data(), room);

    char *out = bytes.data();
    PageMemory::PopulateAhead ahead(out, out + room);
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0)
            *out++ = ';';
        out = writeField(out, titles.value(order[i]));
    }
    *out++ = '\r';
    *out++ = '\n';
    for (int row = 0; row < rows; ++row) {
        ahead.at(out);
        for (size_t i = 0; i < order.size(); ++i) {
            if (i > 0)
                *out++ = ';';
            out = writeCellField(out, text(row, order[i]));
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

Outcome<IndexTable> decodeIndex(QByteArray bytes, const DecodeLimits &limits)
{
    const size_t cellBytesLimit = limits.maxCellBytes ? limits.maxCellBytes : quarterOfMemory();
    if (bytes.size() > CellTable::kMaxBaseSize)
        return tooLarge(cellBytesLimit);
    char *const begin = bytes.data();
    const char *const end = begin + bytes.size();

    char *p = nextNonBlankLine(begin, end);
    if (p == end)
        return Failure{QStringLiteral("Plik jest pusty: nie ma w nim nawet nagłówka.")};
    FieldScanner scanner(begin, end);
    IndexTable table;
    qsizetype headerFields = 0;
    p = readLine(scanner, p, end, [&](const char *text, const char *textEnd) {
        if (headerFields++ < limits.maxColumns)
            table.titles.append(QByteArray(text, textEnd - text));
    });
    std::vector<int> places;
    if (limits.checkHeader) {
        Outcome<std::vector<int>> header = limits.checkHeader(table.titles, headerFields);
        if (!header)
            return Failure{header.reason()};
        places = std::move(*header);
    }
    if (headerFields > limits.maxColumns)
        return Failure{QStringLiteral("Nagłówek ma za dużo pól: %1, a najwyżej %2.")
                           .arg(headerFields)
                           .arg(limits.maxColumns)};

    const size_t columns = size_t(table.titles.size());
    // Where each field goes; null: where it stands.
    const int *place = places.size() == columns ? places.data() : nullptr;
    if (place) {
        QList<QByteArray> titles(table.titles.size());
        for (size_t field = 0; field < columns; ++field)
            titles[place[field]] = table.titles[qsizetype(field)];
        table.titles = std::move(titles);
    }
    const size_t maxCells = cellBytesLimit / sizeof(Cell);
    PageArray<Cell> cells;
    while ((p = nextNonBlankLine(p, end)) != end) {
        const size_t needed = cells.size() + columns;
        if (needed > maxCells)
            return tooLarge(cellBytesLimit);
        // Where doubling would pass the limit, grow only up to it.
        if (needed > cells.capacity() && 2 * cells.capacity() > maxCells)
            cells.reserve(maxCells);
        Cell *row = cells.appendUninitialized(columns);
        size_t field = 0;
        p = readLine(scanner, p, end, [&](const char *text, const char *textEnd) {
            if (field < columns)
                row[place ? size_t(place[field]) : field] = {uint32_t(text - begin),
                                                             uint32_t(textEnd - text)};
            ++field;
        });
        for (; field < columns; ++field)
            row[place ? size_t(place[field]) : field] = {};
    }
    cells.shrinkToFit();
    table.cells = CellTable::adopt(std::move(bytes), int(columns), std::move(cells));
    return table;
}

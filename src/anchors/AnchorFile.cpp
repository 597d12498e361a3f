/*
 * Turns anchors into tab-separated text and back, for a whole file or a single anchor. A file has
 * a version line, a line with the size and checksum of its index, then one line per anchored row:
 * the row number from 1, path, top and height. Reading cuts the input into views with one splitter
 * and refuses the whole file at the first line that does not fit. A file with another index's
 * fingerprint is not refused, but its rows are left unread.
 */
#include "anchors/AnchorFile.h"

#include <charconv>
#include <cmath>

namespace {

constexpr QByteArrayView kVersionLine = "KRQ Wpisownik: miejsca wierszy, wersja 1";
constexpr QByteArrayView kIndexWord = "indeks ";

void putNumber(QByteArray &out, double value)
{
    char text[32];
    // The shortest text that reads back as the same number.
    const auto written = std::to_chars(text, text + sizeof text, value);
    out.append(text, written.ptr - text);
}

// Tabs separate fields and line feeds end lines, so neither may stand bare in a path. The
// backslash is doubled so that getPath can tell it from the start of an escape.
void putPath(QByteArray &out, const QString &path)
{
    const QByteArray bytes = path.toUtf8();
    for (const char c : bytes) {
        switch (c) {
        case '\t':
            out.append("\\t");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\\':
            out.append("\\\\");
            break;
        default:
            out.append(c);
        }
    }
}

bool getPath(QByteArrayView field, QByteArray &path)
{
    path.clear();
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            path.append(field[i]);
            continue;
        }
        // A backslash with nothing after it is refused, as is one before a character that putPath
        // never escapes.
        if (++i == field.size())
            return false;
        switch (field[i]) {
        case 't':
            path.append('\t');
            break;
        case 'n':
            path.append('\n');
            break;
        case 'r':
            path.append('\r');
            break;
        case '\\':
            path.append('\\');
            break;
        default:
            return false;
        }
    }
    return !path.isEmpty();
}

template <typename Number> bool getNumber(QByteArrayView field, Number &value)
{
    const char *end = field.data() + field.size();
    const auto [ptr, error] = std::from_chars(field.data(), end, value);
    // The number must fill the field: "12x" stops before the end and is refused, as are an empty
    // field and a value too large for the type.
    return error == std::errc() && ptr == end;
}

// Splits off the text up to the next `separator` (or to the end); false when nothing is left.
bool nextField(QByteArrayView &rest, char separator, QByteArrayView &field)
{
    // A null view means nothing is left, while an empty one still holds a last empty field. So "a"
    // and a tab give "a", then an empty field, then false.
    if (rest.isNull())
        return false;
    const qsizetype at = rest.indexOf(separator);
    if (at < 0) {
        field = rest;
        rest = QByteArrayView();
    } else {
        field = rest.first(at);
        rest = rest.sliced(at + 1);
    }
    return true;
}

// Rows of one scan follow each other: they share its path, read once.
struct PathReader {
    QByteArray bytes;
    // A view into the text being read, which must outlive this reader.
    QByteArrayView lastField;
    QString last;

    bool read(QByteArrayView field, QString &path)
    {
        // Must come before the comparison: an empty field equals the initial lastField and would
        // pass as an empty path.
        if (field.isEmpty())
            return false;
        if (field != lastField) {
            if (!getPath(field, bytes))
                return false;
            last = QString::fromUtf8(bytes);
            lastField = field;
        }
        path = last;
        return true;
    }
};

// An anchor's fields: path, top, height.
bool getAnchor(QByteArrayView fields, RowAnchor &anchor, PathReader &paths)
{
    QByteArrayView field;
    // The null check after the height refuses a fourth field. from_chars also accepts "inf" and
    // "nan", hence the isfinite tests. When this returns false, the anchor may be partly filled.
    return nextField(fields, '\t', field) && paths.read(field, anchor.scan) &&
           nextField(fields, '\t', field) && getNumber(field, anchor.top) &&
           nextField(fields, '\t', field) && getNumber(field, anchor.height) && fields.isNull() &&
           std::isfinite(anchor.top) && std::isfinite(anchor.height) && anchor.top >= 0.0 &&
           anchor.height > 0.0;
}

void putAnchor(QByteArray &out, const RowAnchor &anchor)
{
    putPath(out, anchor.scan);
    out.append('\t');
    putNumber(out, anchor.top);
    out.append('\t');
    putNumber(out, anchor.height);
}

Failure damaged(int line)
{
    return Failure{QStringLiteral("Wiersz %1 pliku nie jest miejscem wiersza indeksu.").arg(line)};
}

} // namespace

QString AnchorFile::sideFileOf(const QString &indexFile)
{
    return indexFile + QLatin1String(kSuffix);
}

QByteArray AnchorFile::write(const std::vector<RowAnchor> &anchors, const JournalFingerprint &index)
{
    QByteArray out;
    out.reserve(64 + qsizetype(anchors.size()) * 40);
    out.append(kVersionLine).append('\n');
    out.append(kIndexWord)
        .append(QByteArray::number(index.size))
        .append(' ')
        .append(QByteArray::number(index.checksum, 16))
        .append('\n');
    for (size_t row = 0; row < anchors.size(); ++row) {
        const RowAnchor &anchor = anchors[row];
        // Rows without an anchor get no line, so each line carries its own row number.
        if (!anchor.isSet())
            continue;
        out.append(QByteArray::number(qulonglong(row) + 1)).append('\t');
        putAnchor(out, anchor);
        out.append('\n');
    }
    return out;
}

Outcome<AnchorFile::Contents> AnchorFile::read(QByteArrayView bytes,
                                               const JournalFingerprint &index, int rowCount)
{
    QByteArrayView rest = bytes;
    QByteArrayView line;
    if (!nextField(rest, '\n', line) || line != kVersionLine)
        return Failure{QStringLiteral("To nie jest plik miejsc wierszy tego programu albo "
                                      "zapisała go jego nowsza wersja.")};
    Contents contents;
    JournalFingerprint savedWith;
    QByteArrayView size;
    QByteArrayView checksum;
    if (!nextField(rest, '\n', line) || !line.startsWith(kIndexWord))
        return damaged(2);
    line = line.sliced(kIndexWord.size());
    // Exactly two fields are allowed: after the checksum the line must be null, so even a trailing
    // space is refused.
    if (!nextField(line, ' ', size) || !nextField(line, ' ', checksum) || !line.isNull() ||
        !getNumber(size, savedWith.size)) {
        return damaged(2);
    }
    const char *checksumEnd = checksum.data() + checksum.size();
    if (const auto read = std::from_chars(checksum.data(), checksumEnd, savedWith.checksum, 16);
        read.ec != std::errc() || read.ptr != checksumEnd)
        return damaged(2);
    // The header is sound but belongs to other index bytes, so row numbers could point at the
    // wrong rows.
    if (savedWith != index)
        return contents;

    contents.matchesIndex = true;
    // One entry per row up front: rows the file does not mention stay unset.
    contents.anchors.resize(size_t(rowCount));
    PathReader paths;
    int lastRow = 0;
    // Counting starts at 3, after the two header lines, so a refusal names the line as an editor
    // shows it.
    for (int number = 3; nextField(rest, '\n', line); ++number) {
        if (line.isEmpty() && rest.isNull())
            break; // the end of the last line
        QByteArrayView field;
        int row = 0;
        if (!nextField(line, '\t', field) || !getNumber(field, row) || row <= lastRow ||
            row > rowCount || !getAnchor(line, contents.anchors[size_t(row - 1)], paths))
            return damaged(number);
        lastRow = row;
    }
    return contents;
}

// Gives the fields of a file line without the row number, and empty text for an unset anchor.
QByteArray AnchorFile::anchorText(const RowAnchor &anchor)
{
    QByteArray text;
    if (anchor.isSet())
        putAnchor(text, anchor);
    return text;
}

bool AnchorFile::readAnchorText(QByteArrayView text, RowAnchor &anchor)
{
    anchor = {};
    PathReader paths;
    // Empty text is valid and leaves the anchor cleared, matching what anchorText writes.
    return text.isEmpty() || getAnchor(text, anchor, paths);
}

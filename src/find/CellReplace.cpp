/*
 * Replaces a pattern's matches in document cells. The replacement text is first fitted to the
 * column, then the cell's new content is built and written back through the document if it
 * differs. Replacing in one cell and in all rows share these steps.
 */
#include "find/CellReplace.h"

#include "find/CellPattern.h"
#include "model/Catalogue.h"
#include "model/IndexDocument.h"

namespace CellReplace {

QByteArray replacementFor(IndexKind kind, int tag, QStringView replacement)
{
    const t_column *definition = Catalogue::findDefinition(kind, tag);
    // For a digits column "a1b2" becomes "12", and a text without digits becomes empty, so the
    // matches are deleted. A tag without a definition takes the whole text.
    if (!definition || definition->input_kind != InputKind::digits)
        return replacement.toUtf8();
    QByteArray digits;
    for (const QChar ch : replacement) {
        if (ch >= u'0' && ch <= u'9')
            digits.append(char(ch.unicode()));
    }
    return digits;
}

namespace {

bool replaceWith(IndexDocument &document, const CellPattern &pattern, int row, int column,
                 QByteArrayView replacement)
{
    const QByteArrayView before = document.cell(row, column);
    const std::optional<QByteArray> after = pattern.replacedIn(before, replacement);
    // Replacing a text with itself is no change: the document is not written and the cell not
    // counted.
    if (!after || *after == before)
        return false;
    document.setCell(row, column, *after);
    return true;
}

} // namespace

bool replaceInCell(IndexDocument &document, const CellPattern &pattern, int row, int column,
                   QStringView replacement)
{
    if (row < 0 || row >= document.rowCount() || column < 0 || column >= document.columnCount())
        return false;
    return replaceWith(document, pattern, row, column,
                       replacementFor(document.kind(), document.columnTag(column), replacement));
}

int replaceAll(IndexDocument &document, const CellPattern &pattern, const std::vector<int> &columns,
               QStringView replacement)
{
    // Worked out once per column, in the order of `columns`, instead of again for each row.
    std::vector<QByteArray> replacements;
    replacements.reserve(columns.size());
    for (const int column : columns)
        replacements.push_back(
            replacementFor(document.kind(), document.columnTag(column), replacement));
    int changed = 0;
    for (int row = 0; row < document.rowCount(); ++row) {
        for (size_t place = 0; place < columns.size(); ++place) {
            if (replaceWith(document, pattern, row, columns[place], replacements[place]))
                ++changed;
        }
    }
    return changed;
}

} // namespace CellReplace

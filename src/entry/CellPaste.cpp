/*
 * Writes a pasted table into the document in whole blocks: paste works out the target area,
 * appends the rows it lacks, then copies each block out, replaces the target cells and puts it
 * back. The caller's Clean function decides what each text becomes; cleanText is the routine that
 * reduces a text to one line or to digits.
 */
#include "entry/CellPaste.h"

#include "model/ClipboardText.h"
#include "model/IndexDocument.h"

#include <QString>

#include <algorithm>

namespace CellPaste {

// With digitsOnly "12a-3" becomes "123". The limit is applied in a QString, so a letter of two
// bytes in UTF-8 counts once.
QByteArray cleanText(QByteArrayView text, bool digitsOnly, int maxCharacters)
{
    QByteArray clean;
    if (digitsOnly) {
        for (const char ch : text)
            if (ch >= '0' && ch <= '9')
                clean += ch;
    } else {
        clean = ClipboardText::oneLine(text);
    }
    // No text has more characters than bytes.
    if (clean.size() > maxCharacters)
        clean = QString::fromUtf8(clean).left(maxCharacters).toUtf8();
    return clean;
}

Area paste(IndexDocument &document, int row, const std::vector<int> &columns,
           const CellTable &pasted, const Clean &clean)
{
    const int width = std::min(pasted.columnCount(), int(columns.size()));
    const int rows = pasted.rowCount();
    // A row equal to rowCount() is allowed and only appends. Nothing is written otherwise, and the
    // returned area is empty, its bottom above its top.
    if (width < 1 || rows < 1 || row < 0 || row > document.rowCount())
        return {};
    // Pasting 3 rows of 2 columns at row 10 into columns {2, 4, 5} gives rows 10..12 and columns
    // 2..4. With 11 rows in the index, one exists and two are appended.
    const Area area{row, row + rows - 1, columns.front(), columns[size_t(width) - 1]};
    const int existing = std::min(rows, document.rowCount() - row);
    if (existing < rows)
        document.insertRows(document.rowCount(), rows - existing);

    // One block for the rows that were there, one for the appended ones.
    for (const auto &[from, count] :
         {std::pair{0, existing}, std::pair{existing, rows - existing}}) {
        if (count < 1)
            continue;
        // The block spans the skipped columns too, so it starts from their present cells; column 3
        // in the example is written back unchanged.
        CellTable block =
            document.copyBlock(row + from, area.left, count, area.right - area.left + 1);
        for (int r = 0; r < count; ++r)
            for (int c = 0; c < width; ++c) {
                const int column = columns[size_t(c)];
                block.setCell(r, column - area.left, clean(column, pasted.cell(from + r, c)));
            }
        document.setBlock(row + from, area.left, block);
    }
    return area;
}

} // namespace CellPaste

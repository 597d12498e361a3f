/*
 * Loads another index file, refuses it if its kind differs, and copies its cells into a new table
 * laid out in the open index's column order.
 */
#include "files/IndexJoin.h"

#include "files/IndexLoad.h"

#include <QDir>

Outcome<CellTable> rowsToJoin(const QString &path, IndexKind kind, const std::vector<int> &tags)
{
    Outcome<LoadedIndex> loaded = loadIndex(path);
    if (!loaded)
        return Failure{loaded.reason()};
    if (loaded->kind != kind)
        return Failure{QStringLiteral("Nie można dołączyć pliku „%1”: to indeks %2, a otwarty "
                                      "jest indeks %3.")
                           .arg(QDir::toNativeSeparators(path), kindNameGenitive(loaded->kind),
                                kindNameGenitive(kind))};
    // The file holds the columns in catalogue order: file column n - 1 is catalogue number n.
    const CellTable &file = loaded->table.cells;
    CellTable rows(int(tags.size()));
    rows.insertRows(0, file.rowCount());
    for (int column = 0; column < int(tags.size()); ++column) {
        // Catalogue numbers start at 1, so tag 3 reads file column 2. A tag of 0 gives -1 and is
        // skipped, as is a number beyond the file's columns; nothing is written to that column of
        // the new rows.
        const int fileColumn = tags[size_t(column)] - 1;
        if (fileColumn < 0 || fileColumn >= file.columnCount())
            continue;
        for (int row = 0; row < file.rowCount(); ++row)
            if (const QByteArrayView text = file.cell(row, fileColumn); !text.isEmpty())
                rows.setCell(row, column, text);
    }
    return rows;
}

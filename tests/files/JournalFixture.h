#pragma once

#include "files/FileForm.h"
#include "files/IndexFormat.h"
#include "files/Journal.h"
#include "files/JournalReplay.h"
#include "model/Catalogue.h"
#include "model/IndexChange.h"
#include "model/IndexDocument.h"

#include <QObject>

#include <algorithm>
#include <numeric>

// What a save writes of a content: keys as titles, columns in catalogue order.
inline QByteArray savedBytes(IndexKind kind, const std::vector<int> &tags, const CellTable &cells)
{
    const FileForm form = fileForm(kind, tags);
    return encodeIndex(form.titles, cells, form.columnOrder);
}
inline QByteArray savedBytes(const IndexDocument &document)
{
    return savedBytes(document.kind(), document.columnTags(), document.cells());
}
inline QByteArray savedBytes(const IndexContent &content)
{
    return savedBytes(content.kind, content.tags, content.cells);
}

// A births index of `rows` rows shown in a user's order: the surname before the given name.
inline void fillBirths(IndexDocument &document, int rows)
{
    const int columns = Catalogue::rowCount(IndexKind::Births);
    std::vector<int> tags(static_cast<size_t>(columns));
    std::iota(tags.begin(), tags.end(), 1);
    std::rotate(tags.begin() + 4, tags.begin() + 7, tags.begin() + 8);
    CellTable cells(columns);
    cells.insertRows(0, rows);
    for (int row = 0; row < rows; ++row) {
        cells.setCell(row, 0, QByteArray::number(row + 1));
        cells.setCell(row, 1, "1850");
        cells.setCell(row, 4, row % 2 ? "Nowak" : "Wiśniewska");
        cells.setCell(row, 5, "Jan Maria");
    }
    document.replaceContent(IndexKind::Births, std::move(cells), tags);
}

// A document whose every reported change and command goes to its journal.
struct JournaledDocument {
    explicit JournaledDocument(const QString &folder) : journal(folder)
    {
        QObject::connect(&document, &IndexDocument::changed, &journal,
                         [this](const IndexChange &change) { journal.record(change, document); });
        QObject::connect(&document, &IndexDocument::commandBegun, &journal, &Journal::beginCommand);
        QObject::connect(&document, &IndexDocument::commandEnded, &journal, &Journal::endCommand);
    }
    IndexDocument document;
    Journal journal;
};

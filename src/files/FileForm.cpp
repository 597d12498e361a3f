/*
 * Derives titles and column order from the catalogue tags and passes both to the encoder with the
 * cells. Titles stay in table order; only the list of column positions is sorted, so no cell has
 * to move.
 */
#include "files/FileForm.h"

#include "files/IndexFormat.h"
#include "model/Catalogue.h"

#include <algorithm>
#include <numeric>

FileForm fileForm(IndexKind kind, const std::vector<int> &columnTags)
{
    FileForm form;
    form.titles.reserve(qsizetype(columnTags.size()));
    for (const int tag : columnTags) {
        const t_column *definition = Catalogue::findDefinition(kind, tag);
        form.titles.append(definition ? definition->key : QByteArray());
    }
    form.columnOrder.resize(columnTags.size());
    std::iota(form.columnOrder.begin(), form.columnOrder.end(), 0);
    // Sorts positions by their tags: tags 30, 10, 20 give the order 1, 2, 0.
    std::stable_sort(form.columnOrder.begin(), form.columnOrder.end(),
                     [&](int a, int b) { return columnTags[size_t(a)] < columnTags[size_t(b)]; });
    return form;
}

QByteArray savedIndexBytes(IndexKind kind, const std::vector<int> &columnTags,
                           const CellTable &cells)
{
    const FileForm form = fileForm(kind, columnTags);
    return encodeIndex(form.titles, cells, form.columnOrder);
}

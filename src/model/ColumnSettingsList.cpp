#include "model/ColumnSettingsList.h"

#include "model/Catalogue.h"

#include <algorithm>
#include <numeric>

std::vector<ColumnListEntry> columnListInScreenOrder(IndexKind kind)
{
    const auto &columns = Catalogue::table(kind);
    // A stable sort by position gives the lookup-by-place order for a permutation, and
    // still lists every definition once when stored positions are duplicated or missing,
    // so confirming the list mends them.
    std::vector<size_t> order(columns.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&columns](size_t a, size_t b) {
        return columns[a].position < columns[b].position;
    });

    std::vector<ColumnListEntry> list;
    list.reserve(order.size());
    for (size_t row : order)
        list.push_back({columns[row].caption, columns[row].visible, columns[row].tabstop});
    return list;
}

void checkRequiredColumns(IndexKind kind, std::vector<ColumnListEntry> &list)
{
    for (ColumnListEntry &entry : list) {
        const t_column *definition =
            Catalogue::findDefinition(kind, Catalogue::rowWithCaption(kind, entry.caption));
        if (definition && definition->required)
            entry.checked = true;
    }
}

void applyColumnList(IndexKind kind, const std::vector<ColumnListEntry> &list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        t_column *definition =
            Catalogue::findDefinition(kind, Catalogue::rowWithCaption(kind, list[i].caption));
        if (!definition)
            continue;
        definition->position = int(i) + 1;
        definition->visible = list[i].checked;
        definition->tabstop = list[i].tabStop;
    }
}

#pragma once

#include "model/IndexKind.h"

#include <QString>

#include <vector>

// One line of a column settings list: the caption of a definition, its check mark and its
// "Tab" mark.
struct ColumnListEntry {
    QString caption;
    bool checked;
    bool tabStop = true;
};

// The kind's definitions in screen order, each checked as it is shown. Every definition is
// listed exactly once, even when the stored positions are not a permutation.
std::vector<ColumnListEntry> columnListInScreenOrder(IndexKind kind);

// Checks every entry whose definition is required, wherever it stands in the list.
void checkRequiredColumns(IndexKind kind, std::vector<ColumnListEntry> &list);

// Takes the list back into the catalogue, finding each definition by its caption: its
// position becomes its place in the list (1 = top), its visibility the check mark, its Tab stop
// the "Tab" mark.
void applyColumnList(IndexKind kind, const std::vector<ColumnListEntry> &list);

#pragma once

#include "model/IndexKind.h"

class CellTable;

#include <QByteArray>
#include <QList>

#include <vector>

// How the grid's columns go into a file, whatever order and titles the user sees: each
// column's key as its title, and the columns in catalogue order.
struct FileForm {
    QList<QByteArray> titles;     // titles[c]: key of the definition of table column c
    std::vector<int> columnOrder; // table columns by catalogue number
};

// columnTags[c] is the catalogue number (Tag) of table column c. A tag that names no
// definition gives an empty title; equal tags keep their order.
FileForm fileForm(IndexKind kind, const std::vector<int> &columnTags);

// The bytes a save writes of an index: its columns in file form, encoded.
QByteArray savedIndexBytes(IndexKind kind, const std::vector<int> &columnTags,
                           const CellTable &cells);

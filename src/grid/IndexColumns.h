#pragma once

#include "model/IndexKind.h"

class IndexGrid;

// The grid's columns from the column catalogue: built for a kind, arranged in the user's order
// and visibility, and their widths kept in the settings store.

// A new, empty index of the kind in the grid: one empty data row and the kind's columns in
// the user's order, each with its caption, width and visibility.
void BuildColumns(IndexGrid &grid, IndexKind kind);
// A file's columns, in catalogue order, get their captions, widths and Tags; then they are
// arranged.
void ShowFileColumns(IndexGrid &grid, IndexKind kind);
// Puts the catalogue's visibility, Tab stops and order onto the columns of an index of the kind.
void ArrangeColumns(IndexGrid &grid, IndexKind kind);
// The widths of the open index's columns, hidden ones included, into catalogue and store.
void StoreColumnWidths(const IndexGrid &grid);

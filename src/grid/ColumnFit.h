#pragma once

#include "model/IndexKind.h"

class IndexGrid;

// Column widths fitted to the work. Both keep every visible heading whole.

// "Dopasuj szerokości kolumn": each visible column as wide as the widest of its heading and
// the cells now on screen.
void FitColumnsToShownCells(IndexGrid &grid);

// For an indexer with no widths of their own: each visible column at least as wide as its
// heading and its usual width, then all of them widened together to fill `available` pixels
// when they leave room.
void FitColumnsToWidth(IndexGrid &grid, int available);

// A new or opened index of the kind, for an indexer who has no widths of the kind stored:
// the columns fill the width of the grid's place in the window.
void FitColumnsForNewcomer(IndexGrid &grid, IndexKind kind);

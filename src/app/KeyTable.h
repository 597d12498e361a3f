#pragma once

#include <span>

// The program's keys and mouse gestures that no menu item carries: the grid's, the cell
// editor's, the completion's and the viewer's. "Wszystkie skróty" lists them beside the
// shortcuts of the menus; whoever gives the program such a key adds it here.
struct KeyTableEntry {
    const char *area;        // the group it is listed under, UTF-8
    const char *keys;        // as the indexer presses them, UTF-8
    const char *description; // UTF-8
};
std::span<const KeyTableEntry> keysWithoutMenuItems();

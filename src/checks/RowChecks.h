#pragma once

#include "checks/CheckedIndex.h"
#include "checks/Finding.h"

#include <QByteArray>
#include <QSet>

#include <optional>
#include <vector>

// What the checks need besides the index: today's year and the open scans folder.
struct CheckContext {
    int currentYear = 0;
    // The names of the files in the open scans folder; nullopt when none is open.
    std::optional<QSet<QByteArray>> scanNames;
};

// A finding in one cell, the cell named by its catalogue column.
struct CellFinding {
    int tag;
    Finding finding;
};

// Every check that reads one row alone (and, for the copy check, the row above it).
std::vector<CellFinding> checkRow(const CheckedIndex &index, int row, const CheckContext &context);

// The row repeats the row above in every column but the running number, and is not empty.
bool repeatsRowAbove(const CheckedIndex &index, int row);

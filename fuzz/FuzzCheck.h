#pragma once

#include "model/CellTable.h"

#include <cstdio>
#include <cstdlib>

// Stops the fuzzer with what went wrong, so that the input is kept as a crash.
inline void fuzzCheck(bool condition, const char *target, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "%s: %s\n", target, what);
        std::abort();
    }
}

// The same cells, byte for byte, in tables of the same size.
inline bool sameCells(const CellTable &a, const CellTable &b)
{
    if (a.rowCount() != b.rowCount() || a.columnCount() != b.columnCount())
        return false;
    for (int row = 0; row < a.rowCount(); ++row)
        for (int column = 0; column < a.columnCount(); ++column)
            if (a.cell(row, column) != b.cell(row, column))
                return false;
    return true;
}

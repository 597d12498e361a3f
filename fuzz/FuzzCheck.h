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

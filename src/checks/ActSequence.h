#pragma once

#include "checks/Finding.h"

#include <QByteArrayView>

#include <span>
#include <vector>

// The act-number checks over the rows of one year, in the order they stand in the index.
namespace ActSequence {

struct Entry {
    int row;
    int act; // -1 when the act number is empty or not a number
    QByteArrayView suffix;
};

// A finding for the act number of `row`. A duplicate names another row holding the same
// act: its message then ends where that row's number, counted from 1, is to follow.
struct ActFinding {
    int row;
    Finding finding;
    int otherRow = -1;
};

// The same act number and suffix in two rows (błąd, in each of them); an act number lower
// than the one before it, or more than one above it (uwaga). Rows without a number are passed
// over: the act before a row is the nearest one above it with a number.
std::vector<ActFinding> check(std::span<const Entry> entries, int year);

} // namespace ActSequence

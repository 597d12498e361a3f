#pragma once

#include "checks/CheckedIndex.h"

#include <vector>

// Two rows that record the same act, one in each index; -1 on the side without such a row.
struct RowPair {
    int here = -1;
    int there = -1;
};

// Pairs the rows of two indexes of one kind by what they record: the year, the act number
// (read as numbers where they are, so "012" is act 12) and the suffix; where one act stands
// in several rows, rows naming the same scan pair first, the rest in the order they stand.
// Every row of either index is in exactly one pair. The pairs follow the rows of `here`; a
// row only `there` comes after the pair of the nearest row above it that has a partner.
std::vector<RowPair> pairRows(const CheckedIndex &here, const CheckedIndex &there);

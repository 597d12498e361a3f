#pragma once

#include "checks/CheckedIndex.h"

// Rows from `firstNew` to the last that repeat the year, act number and suffix of a row
// above `firstNew`; rows without a year or an act number repeat nothing. The year and the
// act are read as the act-number checks read them, so "012" repeats "12".
int countRepeatedActs(const CheckedIndex &index, int firstNew);

#pragma once

#include "model/CellTable.h"
#include "model/IndexKind.h"
#include "model/Outcome.h"

#include <QString>

#include <vector>

// The rows of another index file, to be appended to an open index of `kind` whose table
// column c carries catalogue number tags[c]: the file's rows with their cells in that order.
// Or, in Polish and naming the file, why they cannot be joined: the file would be refused by
// opening, or it is an index of another kind.
Outcome<CellTable> rowsToJoin(const QString &path, IndexKind kind, const std::vector<int> &tags);

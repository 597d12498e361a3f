#pragma once

#include "model/IndexKind.h"

#include <QByteArray>
#include <QStringView>

#include <vector>

class CellPattern;
class IndexDocument;

// Replacing what a pattern matches, through the document so that every listener sees it.
namespace CellReplace {

// The replacement as a column takes it: in a digits-only column only its digits, as typing
// would leave them; in any other column the whole text.
QByteArray replacementFor(IndexKind kind, int tag, QStringView replacement);

// Replaces every match in one cell; true when the cell changed.
bool replaceInCell(IndexDocument &document, const CellPattern &pattern, int row, int column,
                   QStringView replacement);

// Replaces every match in every row of `columns`; returns the count of cells changed.
int replaceAll(IndexDocument &document, const CellPattern &pattern, const std::vector<int> &columns,
               QStringView replacement);

} // namespace CellReplace

#pragma once

#include "entry/GivenNames.h"
#include "model/CellTable.h"
#include "model/IndexKind.h"

#include <QByteArray>

#include <span>

// What the columns that fill themselves take from their own row: "nazwisko (wsp)" the row's
// "nazwisko (org)", "płeć" the sex recorded for the row's given name.
namespace FillFromRow {

enum class Fill { Surname, Sex };

// A column filled (target) from another of the same row (source), by key.
struct Rule {
    const char *target;
    const char *source;
    Fill fill;
};
std::span<const Rule> rulesOf(IndexKind kind);
// The rule filling the column with this key, or the one taking from it; null when none.
const Rule *ruleForTarget(IndexKind kind, const QByteArray &key);
const Rule *ruleForSource(IndexKind kind, const QByteArray &key);

// The sex this index records for a given name: the sex cell of the nearest other row with the
// same name (rows above first). Without one, the list's sex for the name, written as this
// index writes that sex elsewhere ("M" or "K" when it does not yet). Empty when unknown.
QByteArray recordedSex(const CellTable &cells, int nameColumn, int sexColumn, int row,
                       const GivenNames *list);

// What the rule puts into the target cell of `row` (a data row of `cells`); empty for nothing.
QByteArray fillFor(const Rule &rule, const CellTable &cells, int row, int sourceColumn,
                   int targetColumn, const GivenNames *list);

} // namespace FillFromRow

#pragma once

#include "checks/Finding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>

#include <optional>

// The checks that look at one cell alone. Each gives nothing for an empty cell.
namespace CellRules {

// Four digits, from 1500 to the current year.
MaybeFinding year(QByteArrayView text, int currentYear);

// A number as the act-number checks read the year and the act: decimal digits only, in the
// 32-bit range; nullopt for anything else, the empty cell included.
std::optional<int> digitsNumber(QByteArrayView text);
MaybeFinding actNumberText(QByteArrayView text);

// A day that exists, written day.month.year with 1 or 2, 1 or 2 and 4 digits.
struct Date {
    int day;
    int month;
    int year;
};
std::optional<Date> parseDate(QByteArrayView text);
MaybeFinding date(QByteArrayView text);
// The date's year against the row's year: more than one year apart. Nothing unless both
// are valid.
MaybeFinding dateYear(QByteArrayView date, QByteArrayView year, int currentYear);

// A given name, surname or place: no small first letter (of every word, for given names),
// no digit, no space at either end, no two spaces in a row.
enum class NameKind { GivenNames, SurnameOrPlace };
MaybeFinding nameText(QByteArrayView text, NameKind kind);

// The scan file named in the row, against the names of the open scans folder: the cell's
// whole text or its last path part is one of them.
MaybeFinding scanFile(QByteArrayView text, const QSet<QByteArray> &scanNames);

} // namespace CellRules

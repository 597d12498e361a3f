/*
 * Tells the checks which table columns hold which data in each kind of index. CheckedColumns::of
 * hands out a table per kind, which build fills by looking up field keys in the catalogue through
 * column. Births and deaths describe one person, while marriages repeat the person's fields for
 * two sides.
 */
#include "checks/CheckedColumns.h"

#include "model/Catalogue.h"

namespace {

using PersonRules::Sex;
using NameKind = CellRules::NameKind;

int column(IndexKind kind, const char *field)
{
    // Field names are given without the prefix of the kind, so one name such as "data" serves all
    // three kinds.
    return Catalogue::rowWithKey(kind, QByteArray(kindInfo(kind).keyPrefix) + field);
}

void addName(CheckedColumns &columns, IndexKind kind, const char *field, NameKind nameKind)
{
    columns.names.push_back({column(kind, field), nameKind});
}

void addSurname(CheckedColumns &columns, IndexKind kind, const char *field, std::optional<Sex> sex)
{
    // A surname goes into both lists: one carries the sex expected of its bearer, the other puts
    // it through the same text check as a place.
    columns.surnames.push_back({column(kind, field), sex});
    addName(columns, kind, field, NameKind::SurnameOrPlace);
}

CheckedColumns build(IndexKind kind)
{
    CheckedColumns columns;
    columns.runningNumber = Catalogue::kRunningNumber;
    columns.year = Catalogue::kYear;
    columns.actNumber = Catalogue::kActNumber;
    columns.suffix = column(kind, "aktsufix");
    columns.date = column(kind, "data");
    columns.scanFile = Catalogue::scanFileColumn(kind);
    if (kind == IndexKind::Marriages) {
        for (const char *side : {"m", "w"}) {
            const Sex sex = *side == 'm' ? Sex::Male : Sex::Female;
            // The side letter goes in front of each field: "m" and "imie1" give "mimie1", "w" and
            // "nazmatki" give "wnazmatki".
            const QByteArray s(side);
            for (const char *given : {"imie1", "imiona", "imieojca", "imiematki"})
                addName(columns, kind, s + given, NameKind::GivenNames);
            for (const char *surname : {"nazorg", "nazwsp", "nazvel"})
                addSurname(columns, kind, s + surname, sex);
            // A mother's surname is a woman's on either side, so it does not take the side's sex.
            addSurname(columns, kind, s + "nazmatki", Sex::Female);
        }
    } else {
        // Set only in this branch: a marriage has no single sex or first name column, and its
        // fields keep their defaults.
        columns.sex = column(kind, "plec");
        columns.firstName = column(kind, "imie1");
        for (const char *given : {"imie1", "imiona", "imieojca", "imiematki"})
            addName(columns, kind, given, NameKind::GivenNames);
        // No sex is fixed by the column here, since the person may be of either.
        for (const char *surname : {"nazorg", "nazwsp", "nazvel"})
            addSurname(columns, kind, surname, std::nullopt);
        addSurname(columns, kind, "nazmatki", Sex::Female);
    }
    addName(columns, kind, "miejsc", NameKind::SurnameOrPlace);
    return columns;
}

} // namespace

const CheckedColumns &CheckedColumns::of(IndexKind kind)
{
    // Each table is built once, on the first call, and lives until the program ends, so callers
    // may keep the reference.
    static const CheckedColumns births = build(IndexKind::Births);
    static const CheckedColumns marriages = build(IndexKind::Marriages);
    static const CheckedColumns deaths = build(IndexKind::Deaths);
    // For a kind without columns callers still get a valid object, with its default values and
    // empty lists.
    static const CheckedColumns none;
    switch (kind) {
    case IndexKind::Births:
        return births;
    case IndexKind::Marriages:
        return marriages;
    case IndexKind::Deaths:
        return deaths;
    case IndexKind::None:
        break;
    }
    return none;
}

#pragma once

#include "checks/CellRules.h"
#include "checks/PersonRules.h"
#include "model/IndexKind.h"

#include <optional>
#include <vector>

// Which catalogue columns of a kind each check reads, by catalogue number (0: none).
struct CheckedColumns {
    int runningNumber = 0;
    int year = 0;
    int actNumber = 0;
    int suffix = 0;
    int date = 0;
    int sex = 0;       // births and deaths only
    int firstName = 0; // the person the sex column describes
    int scanFile = 0;

    struct Name {
        int column;
        CellRules::NameKind kind;
    };
    std::vector<Name> names;

    // A surname column and the sex its form must have: a fixed one, or the sex column's.
    struct Surname {
        int column;
        std::optional<PersonRules::Sex> fixedSex;
    };
    std::vector<Surname> surnames;

    static const CheckedColumns &of(IndexKind kind);
};

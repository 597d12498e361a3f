#pragma once

#include "checks/Finding.h"

#include <QByteArrayView>

#include <optional>

// The checks of a person's sex against the sex column, the first given name and the form of
// a surname. Each gives nothing when a cell it needs is empty.
namespace PersonRules {

enum class Sex { Male, Female };

// "m" or "k", either case; nullopt for anything else.
std::optional<Sex> sexFromColumn(QByteArrayView text);
MaybeFinding sexText(QByteArrayView text);

// The sex a first given name suggests by the Polish rule: female names end in "a", save the
// known exceptions both ways. nullopt when the name does not end in a letter.
std::optional<Sex> sexOfFirstName(QByteArrayView name);
MaybeFinding sexMatchesName(QByteArrayView sex, QByteArrayView firstName);

// A surname with a gendered ending (-ski/-ska, -cki/-cka, -dzki/-dzka), in any of its
// hyphen- or space-separated parts, in the other sex's form.
MaybeFinding surnameForm(QByteArrayView surname, Sex expected);

} // namespace PersonRules

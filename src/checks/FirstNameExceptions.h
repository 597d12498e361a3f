#pragma once

#include <QByteArrayList>

// Given names whose ending misleads the rule that female names end in "a", written in small
// letters: men's names that end in "a" and women's names that do not.
namespace FirstNameExceptions {
const QByteArrayList &male();
const QByteArrayList &female();
} // namespace FirstNameExceptions

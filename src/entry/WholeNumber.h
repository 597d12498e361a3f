#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// Whole numbers as the digits columns hold them: an optional sign and decimal digits, in the
// 32-bit signed range. Nothing else (blanks, hexadecimal, an empty text) is one.
std::optional<qint32> parseWholeNumber(QByteArrayView text);

// The decimal digits of the number after the one the text holds ("007" gives "8"); empty when
// the text holds no whole number or its successor leaves the 32-bit range.
QByteArray nextWholeNumber(QByteArrayView text);

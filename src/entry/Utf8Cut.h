#pragma once

#include <QByteArrayView>

// The longest beginning of `text` of at most `maxBytes` bytes that ends on a whole UTF-8
// character; an undecodable byte sequence counts as one character of its own.
QByteArrayView cutOnCharacter(QByteArrayView text, qsizetype maxBytes);

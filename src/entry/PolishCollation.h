#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// Polish collation of UTF-8 texts, the same whatever the machine's own locale: the order of
// the name dictionaries (letter case counts, lower case first) and their matching (letter case
// ignored). Canonically equivalent texts (precomposed or decomposed letters) collate alike;
// undecodable bytes collate as U+FFFD.
namespace PolishCollation {

// Comparing two sort keys bytewise orders their texts as the case-sensitive collation does.
QByteArray sortKey(QByteArrayView text);

// The beginning of a sort key that holds the alphabetic (primary) weights only. Texts equal
// apart from accents and letter case have equal primary parts.
QByteArrayView primaryPart(QByteArrayView sortKey);

// The beginning of a sort key that leaves letter case out: texts equal apart from letter case
// have equal case-ignoring parts (accents still count).
QByteArrayView caseIgnoringPart(QByteArrayView sortKey);

// Byte positions inside `text`, on character boundaries, where a cut separates characters that
// collate together (a letter and a combining accent after it, a contraction): there alone the
// primary part of the beginning's key may not begin the primary part of the whole text's key.
std::vector<qsizetype> entangledCuts(QByteArrayView text);

// True when the text holds undecodable bytes or U+FFFD itself.
bool holdsReplacementCharacter(QByteArrayView text);

} // namespace PolishCollation

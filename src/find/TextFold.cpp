/*
 * Reduces characters to the form in which find compares them. Characters below kTableSize are
 * folded in advance by foldOne into one table per combination of rules, and foldWide works out the
 * rest on demand, without bareLetter. A result of 0 means the character is left out.
 */
#include "find/TextFold.h"

#include <QChar>
#include <QList>
#include <QString>

#include <array>
#include <memory>

namespace {

bool foldsAway(char32_t ch, FoldRules rules)
{
    return !rules.keepDiacritics && QChar::category(ch) == QChar::Mark_NonSpacing;
}

// The letter without its accents: canonical decompositions give it, ł and Ł have none.
char32_t bareLetter(char32_t ch)
{
    // Repeats because one step may remove one accent only: ế gives ê, then e.
    for (;;) {
        if (ch == U'ł')
            return U'l';
        if (ch == U'Ł')
            return U'L';
        // Compatibility forms stay as they are: ² does not become 2.
        if (QChar::decompositionTag(ch) != QChar::Canonical)
            return ch;
        const QString parts = QChar::decomposition(ch);
        if (parts.isEmpty() || parts.front().isSurrogate())
            return ch;
        ch = parts.front().unicode();
    }
}

char32_t foldOne(char32_t ch, FoldRules rules)
{
    if (foldsAway(ch, rules))
        return 0;
    if (!rules.keepDiacritics)
        ch = bareLetter(ch);
    return rules.matchCase ? ch : QChar::toCaseFolded(ch);
}

using Table = std::array<char32_t, TextFold::kTableSize>;

std::unique_ptr<Table> buildTable(FoldRules rules)
{
    auto table = std::make_unique<Table>();
    for (char32_t ch = 0; ch < TextFold::kTableSize; ++ch)
        (*table)[ch] = foldOne(ch, rules);
    return table;
}

} // namespace

namespace TextFold {

const char32_t *table(FoldRules rules)
{
    // Built once, on the first call. The order must fit the index below: matchCase alone is entry
    // 2.
    static const std::array<std::unique_ptr<Table>, 4> tables = {
        buildTable({false, false}), buildTable({false, true}), buildTable({true, false}),
        buildTable({true, true})};
    return tables[size_t(rules.matchCase) * 2 + size_t(rules.keepDiacritics)]->data();
}

char32_t foldWide(char32_t ch, FoldRules rules)
{
    if (foldsAway(ch, rules))
        return 0;
    return rules.matchCase ? ch : QChar::toCaseFolded(ch);
}

std::u32string foldText(QStringView text, FoldRules rules)
{
    const char32_t *folds = table(rules);
    std::u32string folded;
    for (const char32_t ch : text.toUcs4()) {
        if (const char32_t f = fold(ch, folds, rules))
            folded.push_back(f);
    }
    return folded;
}

} // namespace TextFold

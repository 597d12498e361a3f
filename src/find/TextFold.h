#pragma once

#include <QStringView>

#include <string>

// Which differences between letters find and replace notice.
struct FoldRules {
    bool matchCase = false;      // "Uwzględniaj wielkość liter"
    bool keepDiacritics = false; // "Uwzględniaj polskie znaki": off, "lodz" finds "Łódź"
};

// Characters reduced to what find compares: lower case unless letter case counts, the bare
// letter (ł as l included) unless accents count. Tables built once; nothing allocates.
namespace TextFold {

// Characters below this are folded by a table lookup.
constexpr char32_t kTableSize = 0x2000;

// The table for `rules`: entry c is the folded form of c, or 0 for a character that folds
// away (a combining accent that does not count).
const char32_t *table(FoldRules rules);

// The folded form of a character at or above kTableSize.
char32_t foldWide(char32_t ch, FoldRules rules);

inline char32_t fold(char32_t ch, const char32_t *table, FoldRules rules)
{
    return ch < kTableSize ? table[ch] : foldWide(ch, rules);
}

// The folded characters of a text, those folding away left out.
std::u32string foldText(QStringView text, FoldRules rules);

// Decodes the UTF-8 character at `at` (before `end`) into `ch` and returns its length in
// bytes. A byte that starts no valid character is U+FFFD of length 1, as the grid shows it.
inline int decodeUtf8(const unsigned char *at, const unsigned char *end, char32_t &ch)
{
    const unsigned lead = at[0];
    if (lead < 0x80) {
        ch = lead;
        return 1;
    }
    int length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    }
    if (length == 0 || end - at < length) {
        ch = 0xFFFD;
        return 1;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned next = at[i];
        if ((next & 0xC0) != 0x80) {
            ch = 0xFFFD;
            return 1;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ch = 0xFFFD;
        return 1;
    }
    ch = value;
    return length;
}

} // namespace TextFold

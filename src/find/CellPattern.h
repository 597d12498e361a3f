#pragma once

#include "find/TextFold.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <array>
#include <optional>
#include <string>

// A text looked for in cells (UTF-8 bytes, compared as the grid shows them): anywhere in a
// cell or as its whole content, with letter case and accents counting or not. The text is
// folded once; matching a cell allocates nothing.
class CellPattern {
public:
    struct Options {
        FoldRules fold;
        bool wholeCell = false; // "Cała zawartość komórki"
    };
    // Bytes [begin, end) of a cell.
    struct Span {
        qsizetype begin;
        qsizetype end;
    };

    CellPattern(QStringView text, Options options);

    // Nothing folded remains of the text (it was empty): it matches no cell.
    bool isEmpty() const { return m_needle.empty(); }
    bool matches(QByteArrayView cell) const { return findIn(cell, 0).has_value(); }
    // The first match starting at or after byte `from`; accents that fold away right after
    // it belong to it.
    std::optional<Span> findIn(QByteArrayView cell, qsizetype from) const;
    // The cell with every match, left to right, replaced by `replacement`; nothing when the
    // cell holds none.
    std::optional<QByteArray> replacedIn(QByteArrayView cell, QByteArrayView replacement) const;

private:
    // The end of a match beginning at `at`, or nullptr.
    const unsigned char *matchAt(const unsigned char *at, const unsigned char *end) const;

    FoldRules m_rules;
    bool m_wholeCell;
    const char32_t *m_table;
    std::u32string m_needle;
    // Bytes that may begin a character folding to the needle's first one.
    std::array<bool, 256> m_startBytes{};
};

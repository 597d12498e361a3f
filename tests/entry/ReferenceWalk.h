/*
 * Finds the first entry whose leading bytes match a prefix, and tells whether two texts stand in
 * order. Both questions pass through the same normalizing step and differ in the collator: the
 * search ignores case but heeds diacritics, the order check heeds case too. The collators are
 * opened once and reused; a failure in opening or normalizing throws.
 */
#pragma once

#include "entry/NameDictionary.h"
#include "entry/Utf8Cut.h"

#include <QByteArray>
#include <QByteArrayView>

#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Completion by the plain walk over every entry from the first, comparing with ICU's Polish
// collation directly: what the dictionary's search must answer. For tests and benchmarks.
// Texts are compared in their decomposed normal form, where ICU's direct comparison is exact.
class ReferenceWalk {
public:
    ReferenceWalk()
    {
        UErrorCode status = U_ZERO_ERROR;
        // ICU calls do nothing once the status holds a failure, so the single check at the end
        // covers them all.
        m_caseIgnored = ucol_open("pl", &status);
        m_caseSensitive = ucol_clone(m_caseIgnored, &status);
        // Set after cloning, so the clone keeps the default strength. At secondary strength "jan"
        // equals "JAN", but "o" and "ó" still differ.
        ucol_setStrength(m_caseIgnored, UCOL_SECONDARY);
        // Owned by ICU and never closed, unlike the two collators.
        m_nfd = unorm2_getNFDInstance(&status);
        if (U_FAILURE(status))
            throw std::runtime_error("no Polish collator");
    }
    ~ReferenceWalk()
    {
        ucol_close(m_caseSensitive);
        ucol_close(m_caseIgnored);
    }
    // A copy would close the same collators a second time.
    ReferenceWalk(const ReferenceWalk &) = delete;
    ReferenceWalk &operator=(const ReferenceWalk &) = delete;

    std::optional<QByteArray> firstMatch(const std::vector<NameDictionaryEntry> &entries,
                                         QByteArrayView prefix) const
    {
        // An empty prefix has no match, rather than matching the first entry.
        prefix = cutOnCharacter(prefix, NameDictionary::kMaxTextBytes);
        if (prefix.isEmpty())
            return std::nullopt;
        const std::u16string wanted = decomposed(prefix);
        // Lengths are compared in bytes. A cut through a character leaves a broken one that cannot
        // match: for prefix "J", the entry "Łuk" is cut inside "Ł" and compared as U+FFFD.
        for (const NameDictionaryEntry &entry : entries)
            if (entry.BDTekst.size() >= prefix.size() &&
                compare(m_caseIgnored,
                        decomposed(QByteArrayView(entry.BDTekst).first(prefix.size())),
                        wanted) == UCOL_EQUAL)
                return entry.BDTekst;
        return std::nullopt;
    }

    // The case-sensitive order: true when a may stand before b.
    bool inOrder(QByteArrayView a, QByteArrayView b) const
    {
        // Equal texts are in order both ways.
        return compare(m_caseSensitive, decomposed(a), decomposed(b)) != UCOL_GREATER;
    }

private:
    std::u16string decomposed(QByteArrayView text) const
    {
        UErrorCode status = U_ZERO_ERROR;
        // UTF-16 never needs more units than UTF-8 needs bytes; the extra one is for the
        // terminator.
        std::u16string utf16(size_t(text.size()) + 1, u'\0');
        int32_t length = 0;
        // Malformed bytes become U+FFFD instead of failing the conversion.
        u_strFromUTF8WithSub(utf16.data(), int32_t(utf16.size()), &length, text.data(),
                             int32_t(text.size()), 0xFFFD, nullptr, &status);
        // Decomposing makes a text at most four times as long in UTF-16.
        std::u16string normal(size_t(length) * 4 + 1, u'\0');
        length = unorm2_normalize(m_nfd, utf16.data(), length, normal.data(),
                                  int32_t(normal.size()), &status);
        if (U_FAILURE(status))
            throw std::runtime_error("cannot normalize");
        normal.resize(size_t(length));
        return normal;
    }

    static UCollationResult compare(const UCollator *collator, const std::u16string &a,
                                    const std::u16string &b)
    {
        return ucol_strcoll(collator, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()));
    }

    UCollator *m_caseIgnored = nullptr;
    UCollator *m_caseSensitive = nullptr;
    const UNormalizer2 *m_nfd = nullptr;
};

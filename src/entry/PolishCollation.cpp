#include "entry/PolishCollation.h"

#include <QVarLengthArray>
#include <QtGlobal>

#include <unicode/ucol.h>
#include <unicode/uset.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <bitset>
#include <memory>

namespace {

// A set of code points with a bitmap for the Basic Multilingual Plane, which all names use.
class CodePointSet {
public:
    explicit CodePointSet(USet *set) : m_set(set)
    {
        UErrorCode status = U_ZERO_ERROR;
        for (int32_t i = 0, n = uset_getItemCount(set); i < n; ++i) {
            UChar32 start, end;
            if (uset_getItem(set, i, &start, &end, nullptr, 0, &status) == 0)
                for (UChar32 c = start; c <= end && c < 0x10000; ++c)
                    m_bmp[size_t(c)] = true;
            status = U_ZERO_ERROR; // strings of the set are not code points
        }
    }
    ~CodePointSet() { uset_close(m_set); }
    CodePointSet(const CodePointSet &) = delete;
    CodePointSet &operator=(const CodePointSet &) = delete;

    // False for the negative values that stand for undecodable bytes.
    bool contains(UChar32 c) const
    {
        if (c < 0)
            return false;
        return c < 0x10000 ? m_bmp[size_t(c)] : bool(uset_contains(m_set, c));
    }

private:
    USet *m_set;
    std::bitset<0x10000> m_bmp;
};

void check(UErrorCode status, const char *what)
{
    if (U_FAILURE(status))
        qFatal("ICU: %s: %s", what, u_errorName(status));
}

// The two sides of a cut that may join in the collation. Before: characters that
// normalization may reorder with what follows (those ending in a combining mark) and all but
// the last character of each contraction. After: characters normalization may reorder with
// what precedes (combining marks) and all but the first character of each contraction.
struct JoiningSets {
    USet *before = nullptr;
    USet *after = nullptr;
};

JoiningSets joiningSets(const UCollator *collator)
{
    UErrorCode status = U_ZERO_ERROR;
    JoiningSets sets{uset_openPattern(u"[[:^tccc=0:][:^lccc=0:]]", -1, &status),
                     uset_openPattern(u"[[:^lccc=0:]]", -1, &status)};
    check(status, "combining marks");
    USet *contractions = uset_openEmpty();
    ucol_getContractionsAndExpansions(collator, contractions, nullptr, false, &status);
    check(status, "contractions");
    for (int32_t i = 0, n = uset_getItemCount(contractions); i < n; ++i) {
        UChar text[64];
        UChar32 start, end;
        const int32_t length = uset_getItem(contractions, i, &start, &end, text, 64, &status);
        check(status, "contraction");
        UChar32 c;
        for (int32_t at = 0; at < length;) {
            const bool first = at == 0;
            U16_NEXT(text, at, length, c);
            if (!first)
                uset_add(sets.after, c);
            if (at < length)
                uset_add(sets.before, c);
        }
    }
    uset_close(contractions);
    return sets;
}

struct Collation {
    Collation()
    {
        UErrorCode status = U_ZERO_ERROR;
        collator = ucol_open("pl", &status);
        check(status, "Polish collator");
        ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        check(status, "normalization");
        const JoiningSets sets = joiningSets(collator);
        before = std::make_unique<CodePointSet>(sets.before);
        after = std::make_unique<CodePointSet>(sets.after);
    }
    ~Collation() { ucol_close(collator); }
    Collation(const Collation &) = delete;
    Collation &operator=(const Collation &) = delete;

    // Sort keys only: ICU's direct comparison misorders some texts whose combining marks
    // are not in canonical order, while its sort keys get them right.
    UCollator *collator = nullptr;
    std::unique_ptr<CodePointSet> before;
    std::unique_ptr<CodePointSet> after;
};

const Collation &collation()
{
    static const Collation instance;
    return instance;
}

const uint8_t *bytesOf(QByteArrayView text)
{
    return reinterpret_cast<const uint8_t *>(text.data());
}

constexpr char kLevelSeparator = '\x01';

} // namespace

namespace PolishCollation {

QByteArray sortKey(QByteArrayView text)
{
    QVarLengthArray<UChar, 64> utf16(text.size() + 1);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(utf16.data(), int32_t(utf16.size()), &length, text.data(),
                         int32_t(text.size()), 0xFFFD, nullptr, &status);
    check(status, "UTF-8 conversion");
    const UCollator *collator = collation().collator;
    QByteArray key(4 * text.size() + 16, Qt::Uninitialized);
    int32_t needed = ucol_getSortKey(collator, utf16.data(), length,
                                     reinterpret_cast<uint8_t *>(key.data()), int32_t(key.size()));
    if (needed > key.size()) {
        key.resize(needed);
        needed = ucol_getSortKey(collator, utf16.data(), length,
                                 reinterpret_cast<uint8_t *>(key.data()), int32_t(key.size()));
    }
    key.resize(needed - 1); // without the terminating zero byte
    return key;
}

QByteArrayView primaryPart(QByteArrayView sortKey)
{
    const qsizetype separator = sortKey.indexOf(kLevelSeparator);
    return separator < 0 ? sortKey : sortKey.first(separator);
}

QByteArrayView caseIgnoringPart(QByteArrayView sortKey)
{
    const qsizetype separator = sortKey.indexOf(kLevelSeparator, primaryPart(sortKey).size() + 1);
    return separator < 0 ? sortKey : sortKey.first(separator);
}

std::vector<qsizetype> entangledCuts(QByteArrayView text)
{
    const Collation &sets = collation();
    std::vector<qsizetype> cuts;
    const auto length = int32_t(text.size());
    UChar32 previous = -1;
    for (int32_t at = 0; at < length;) {
        const int32_t start = at;
        UChar32 c;
        U8_NEXT(bytesOf(text), at, length, c);
        if (start > 0 && sets.before->contains(previous) && sets.after->contains(c))
            cuts.push_back(start);
        previous = c;
    }
    return cuts;
}

bool holdsReplacementCharacter(QByteArrayView text)
{
    const auto length = int32_t(text.size());
    for (int32_t at = 0; at < length;) {
        UChar32 c;
        U8_NEXT(bytesOf(text), at, length, c);
        if (c < 0 || c == 0xFFFD)
            return true;
    }
    return false;
}

} // namespace PolishCollation

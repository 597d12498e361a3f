#include "find/CellPattern.h"

namespace {

// Lead bytes of 4-byte UTF-8 sequences: characters beyond the Basic Multilingual Plane.
constexpr unsigned kFirstLead4 = 0xF0;
constexpr unsigned kLastLead4 = 0xF4;

unsigned leadByte(char32_t ch)
{
    if (ch < 0x80)
        return unsigned(ch);
    if (ch < 0x800)
        return 0xC0 | unsigned(ch >> 6);
    if (ch < 0x10000)
        return 0xE0 | unsigned(ch >> 12);
    return 0xF0 | unsigned(ch >> 18);
}

} // namespace

CellPattern::CellPattern(QStringView text, Options options)
    : m_rules(options.fold), m_wholeCell(options.wholeCell), m_table(TextFold::table(m_rules)),
      m_needle(TextFold::foldText(text, m_rules))
{
    if (m_needle.empty())
        return;
    const char32_t first = m_needle.front();
    // Every character of the Basic Multilingual Plane that folds to the first one marks its
    // lead byte; characters beyond it are checked whenever they occur.
    for (char32_t ch = 0; ch < 0x10000; ++ch) {
        if (ch >= 0xD800 && ch <= 0xDFFF)
            continue;
        if (TextFold::fold(ch, m_table, m_rules) == first)
            m_startBytes[leadByte(ch)] = true;
    }
    for (unsigned lead = kFirstLead4; lead <= kLastLead4; ++lead)
        m_startBytes[lead] = true;
    // A byte that begins no valid character shows as U+FFFD.
    if (first == TextFold::fold(0xFFFD, m_table, m_rules)) {
        for (unsigned byte = 0x80; byte < 0x100; ++byte)
            m_startBytes[byte] = true;
    }
}

const unsigned char *CellPattern::matchAt(const unsigned char *at, const unsigned char *end) const
{
    size_t matched = 0;
    char32_t ch;
    while (matched < m_needle.size()) {
        if (at == end)
            return nullptr;
        at += TextFold::decodeUtf8(at, end, ch);
        const char32_t folded = TextFold::fold(ch, m_table, m_rules);
        if (folded == 0)
            continue;
        if (folded != m_needle[matched])
            return nullptr;
        ++matched;
    }
    while (at != end) {
        const int length = TextFold::decodeUtf8(at, end, ch);
        if (TextFold::fold(ch, m_table, m_rules) != 0)
            break;
        at += length;
    }
    return at;
}

std::optional<CellPattern::Span> CellPattern::findIn(QByteArrayView cell, qsizetype from) const
{
    // Every character of a match takes at least one byte.
    if (m_needle.empty() || cell.size() - from < qsizetype(m_needle.size()))
        return std::nullopt;
    const auto *begin = reinterpret_cast<const unsigned char *>(cell.data());
    const auto *end = begin + cell.size();
    if (m_wholeCell) {
        const unsigned char *matchEnd = from == 0 ? matchAt(begin, end) : nullptr;
        if (matchEnd != end)
            return std::nullopt;
        return Span{0, cell.size()};
    }
    const unsigned char *last = end - m_needle.size();
    for (const unsigned char *at = begin + from; at <= last; ++at) {
        if (!m_startBytes[*at])
            continue;
        if (const unsigned char *matchEnd = matchAt(at, end))
            return Span{at - begin, matchEnd - begin};
    }
    return std::nullopt;
}

std::optional<QByteArray> CellPattern::replacedIn(QByteArrayView cell,
                                                  QByteArrayView replacement) const
{
    std::optional<Span> match = findIn(cell, 0);
    if (!match)
        return std::nullopt;
    QByteArray replaced;
    qsizetype kept = 0;
    while (match) {
        replaced.append(cell.sliced(kept, match->begin - kept));
        replaced.append(replacement);
        kept = match->end;
        // An empty match cannot happen: the needle holds at least one character.
        match = findIn(cell, kept);
    }
    replaced.append(cell.sliced(kept));
    return replaced;
}

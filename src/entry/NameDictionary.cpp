#include "entry/NameDictionary.h"

#include "entry/PolishCollation.h"
#include "entry/Utf8Cut.h"

#include <algorithm>
#include <string_view>

namespace {

// Bytewise, unsigned: the order of sort keys.
std::string_view bytes(QByteArrayView text)
{
    return {text.data(), size_t(text.size())};
}

QByteArray entangledKey(qsizetype cut, std::string_view primary)
{
    QByteArray key;
    key.reserve(qsizetype(primary.size()) + 1);
    key.append(char(cut));
    key.append(primary.data(), qsizetype(primary.size()));
    return key;
}

} // namespace

void NameDictionary::add(QByteArrayView text)
{
    addAll({text});
}

void NameDictionary::addAll(const std::vector<QByteArrayView> &texts)
{
    std::vector<Id> fresh;
    for (QByteArrayView text : texts)
        if (const std::optional<Id> id = count(text))
            fresh.push_back(*id);
    const auto byOrder = [this](Id a, Id b) { return less(a, b); };
    std::sort(fresh.begin(), fresh.end(), byOrder);
    // Merged from the back, each new text's place found by binary search: a few new texts
    // cost a few searches and one shift, however many texts the dictionary holds.
    auto held = ptrdiff_t(m_order.size());
    m_order.resize(m_order.size() + fresh.size());
    auto to = m_order.end();
    for (auto id = fresh.rbegin(); id != fresh.rend(); ++id) {
        const auto end = m_order.begin() + held;
        const auto place = std::upper_bound(m_order.begin(), end, *id, byOrder);
        to = std::move_backward(place, end, to);
        *--to = *id;
        held = place - m_order.begin();
    }
}

std::optional<NameDictionary::Id> NameDictionary::count(QByteArrayView text)
{
    text = cutOnCharacter(text, kMaxTextBytes);
    ++m_size;
    const auto found = m_ids.constFind(QByteArray::fromRawData(text.data(), text.size()));
    if (found != m_ids.cend()) {
        ++m_texts[*found].entries;
        return std::nullopt;
    }

    const auto id = Id(m_texts.size());
    Text added{text.toByteArray(), PolishCollation::sortKey(text), 0, 1};
    added.primaryLength = PolishCollation::primaryPart(added.key).size();
    for (qsizetype cut : PolishCollation::entangledCuts(text)) {
        const QByteArray beginning = PolishCollation::sortKey(text.first(cut));
        m_entangled[entangledKey(cut, bytes(PolishCollation::primaryPart(beginning)))].push_back(
            id);
    }
    m_ids.insert(added.text, id);
    m_texts.push_back(std::move(added));
    return id;
}

std::optional<QByteArray> NameDictionary::findCompletion(QByteArrayView prefix) const
{
    const QByteArrayView text = cutOnCharacter(prefix, kMaxTextBytes);
    if (text.isEmpty())
        return std::nullopt;
    const QByteArray key = PolishCollation::sortKey(text);
    const Prefix wanted{text, PolishCollation::caseIgnoringPart(key)};

    Id best = kNoText;
    if (PolishCollation::holdsReplacementCharacter(text)) {
        // A cut through a character of an entry collates as U+FFFD too, anywhere in the
        // order: such a prefix (only from undecodable text) is checked against every text.
        best = firstMatchInOrder(wanted);
    } else {
        // A match begins with the prefix's primary weights, and unless its cut entangles
        // characters so does the whole match: those texts stand together in the order.
        const std::string_view primary = bytes(PolishCollation::primaryPart(key));
        auto at = std::lower_bound(m_order.begin(), m_order.end(), primary,
                                   [this](Id id, std::string_view p) { return primaryOf(id) < p; });
        for (; at != m_order.end() && primaryOf(*at).starts_with(primary); ++at)
            if (matches(*at, wanted)) {
                best = *at;
                break;
            }
        if (!m_entangled.isEmpty()) {
            const auto found = m_entangled.constFind(entangledKey(text.size(), primary));
            if (found != m_entangled.cend())
                for (Id id : *found)
                    if (matches(id, wanted) && (best == kNoText || less(id, best)))
                        best = id;
        }
    }
    if (best == kNoText)
        return std::nullopt;
    return m_texts[best].text;
}

void NameDictionary::clear()
{
    m_texts = {};
    m_order = {};
    m_ids = {};
    m_entangled = {};
    m_size = 0;
}

std::vector<NameDictionaryEntry> NameDictionary::entries() const
{
    std::vector<NameDictionaryEntry> all;
    all.reserve(size_t(m_size));
    for (Id id : m_order)
        all.insert(all.end(), size_t(m_texts[id].entries), NameDictionaryEntry{m_texts[id].text});
    return all;
}

bool NameDictionary::less(Id a, Id b) const
{
    const int byKey = bytes(m_texts[a].key).compare(bytes(m_texts[b].key));
    return byKey != 0 ? byKey < 0 : bytes(m_texts[a].text) < bytes(m_texts[b].text);
}

bool NameDictionary::matches(Id id, const Prefix &prefix) const
{
    const QByteArrayView text = m_texts[id].text;
    if (text.size() < prefix.text.size())
        return false;
    const QByteArrayView beginning = text.first(prefix.text.size());
    return beginning == prefix.text ||
           PolishCollation::caseIgnoringPart(PolishCollation::sortKey(beginning)) ==
               prefix.caseIgnoring;
}

NameDictionary::Id NameDictionary::firstMatchInOrder(const Prefix &prefix) const
{
    const auto found =
        std::find_if(m_order.begin(), m_order.end(), [&](Id id) { return matches(id, prefix); });
    return found == m_order.end() ? kNoText : *found;
}

std::string_view NameDictionary::primaryOf(Id id) const
{
    return {m_texts[id].key.constData(), size_t(m_texts[id].primaryLength)};
}

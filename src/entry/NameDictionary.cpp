/*
 * Keeps different texts with their counts and proposes those that begin with a prefix,
 * alphabetically or by frequency. count() gives a new text an id, its index in m_texts, and
 * insertInOrder() places that id in m_order, which is sorted by collation key. A lookup narrows
 * m_order to a range by the prefix's primary weights, adds texts indexed separately in
 * m_entangled, and confirms candidates with matches(). The frequency ranking works on places in
 * m_order, so a new text makes it stale, and ranking() rebuilds it when next needed.
 */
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

// The cut is stored in one byte before the weights. Should two lengths share that byte, a lookup
// only finds extra ids, which candidates() filters with matches().
QByteArray entangledKey(qsizetype cut, std::string_view primary)
{
    QByteArray key;
    key.reserve(qsizetype(primary.size()) + 1);
    key.append(char(cut));
    key.append(primary.data(), qsizetype(primary.size()));
    return key;
}

} // namespace

void NameDictionary::add(QByteArrayView text, qsizetype times)
{
    if (times < 1)
        return;
    std::vector<Id> fresh;
    if (const std::optional<Id> id = count(text, times))
        fresh.push_back(*id);
    insertInOrder(std::move(fresh));
}

// New ids are collected and merged in one go, so filling from many cells shifts the order once. A
// text repeated within the batch is fresh only the first time.
void NameDictionary::addAll(const std::vector<QByteArrayView> &texts)
{
    std::vector<Id> fresh;
    for (QByteArrayView text : texts)
        if (const std::optional<Id> id = count(text, 1))
            fresh.push_back(*id);
    insertInOrder(std::move(fresh));
}

void NameDictionary::insertInOrder(std::vector<Id> fresh)
{
    if (fresh.empty())
        return;
    // New ids move the places of others, so the counts held by place no longer fit.
    m_rankingStale = true;
    const auto byOrder = [this](Id a, Id b) { return less(a, b); };
    std::sort(fresh.begin(), fresh.end(), byOrder);
    // Merged from the back, each new text's place found by binary search: a few new texts
    // cost a few searches and one shift, however many texts the dictionary holds.
    auto held = ptrdiff_t(m_order.size());
    m_order.resize(m_order.size() + fresh.size());
    auto to = m_order.end();
    // With B, D held and C, E new: E goes into the last slot, D moves up one, and C takes D's old
    // slot, giving B, C, D, E. Working from the largest down means no held id is overwritten
    // before it has moved.
    for (auto id = fresh.rbegin(); id != fresh.rend(); ++id) {
        const auto end = m_order.begin() + held;
        const auto place = std::upper_bound(m_order.begin(), end, *id, byOrder);
        to = std::move_backward(place, end, to);
        *--to = *id;
        // The remaining new ids are no greater than this one, so they belong before this place and
        // the search range shrinks to it.
        held = place - m_order.begin();
    }
}

// Returns an id only for a text not held before. The caller must then pass it to insertInOrder(),
// or the text would be counted but missing from the order.
std::optional<NameDictionary::Id> NameDictionary::count(QByteArrayView text, qsizetype times)
{
    text = cutOnCharacter(text, kMaxTextBytes);
    m_size += times;
    // The lookup key only wraps the caller's bytes; a copy is made further down, and only for a
    // new text.
    const auto found = m_ids.constFind(QByteArray::fromRawData(text.data(), text.size()));
    if (found != m_ids.cend()) {
        Text &held = m_texts[*found];
        held.entries += times;
        // A repeated text keeps its place, so a current ranking is corrected directly. When it is
        // stale, m_placeOf may not match the order, and the rebuild will read the new count
        // anyway.
        if (!m_rankingStale)
            m_ranking.set(m_placeOf[*found], held.entries);
        return std::nullopt;
    }

    const auto id = Id(m_texts.size());
    Text added{text.toByteArray(), PolishCollation::sortKey(text), 0, times};
    added.primaryLength = PolishCollation::primaryPart(added.key).size();
    // At these cuts the beginning's weights need not begin the whole text's weights, so the range
    // search could miss the text. It is filed under the cut's length and the beginning's own
    // weights instead.
    for (qsizetype cut : PolishCollation::entangledCuts(text)) {
        const QByteArray beginning = PolishCollation::sortKey(text.first(cut));
        m_entangled[entangledKey(cut, bytes(PolishCollation::primaryPart(beginning)))].push_back(
            id);
    }
    // Must come before the move below, which takes the text out of `added`.
    m_ids.insert(added.text, id);
    m_texts.push_back(std::move(added));
    return id;
}

std::optional<QByteArray> NameDictionary::findCompletion(QByteArrayView prefix) const
{
    std::vector<QByteArray> first = proposals(prefix, ProposalOrder::Alphabetical, 1);
    if (first.empty())
        return std::nullopt;
    return std::move(first.front());
}

std::vector<QByteArray> NameDictionary::proposals(QByteArrayView prefix, ProposalOrder order,
                                                  int limit) const
{
    // Cut to the same length as the stored texts; a longer prefix could otherwise not match even
    // the text it came from.
    const QByteArrayView text = cutOnCharacter(prefix, kMaxTextBytes);
    // An empty prefix proposes nothing, rather than the whole dictionary.
    if (text.isEmpty() || limit < 1)
        return {};
    const QByteArray key = PolishCollation::sortKey(text);
    const Prefix wanted{text, PolishCollation::caseIgnoringPart(key)};
    const Candidates found = candidates(wanted, PolishCollation::primaryPart(key));
    const std::vector<Id> ids = order == ProposalOrder::MostFrequent
                                    ? mostFrequent(wanted, found, limit)
                                    : alphabetical(wanted, found, limit);
    std::vector<QByteArray> texts;
    texts.reserve(ids.size());
    for (Id id : ids)
        texts.push_back(m_texts[id].text);
    return texts;
}

NameDictionary::Candidates NameDictionary::candidates(const Prefix &prefix,
                                                      QByteArrayView primaryKey) const
{
    Candidates found;
    // A cut through a character of an entry collates as U+FFFD too, anywhere in the order:
    // such a prefix (only from undecodable text) is checked against every text.
    if (PolishCollation::holdsReplacementCharacter(prefix.text)) {
        found.everywhere = true;
        found.end = qsizetype(m_order.size());
        return found;
    }
    // A match begins with the prefix's primary weights, and unless its cut entangles
    // characters so does the whole match: those texts stand together in the order.
    const std::string_view primary = bytes(primaryKey);
    // The order sorts by keys that start with the primary weights, so the texts sharing this
    // beginning form one unbroken run. lower_bound finds its start and partition_point its end.
    const auto begins = [this, primary](Id id) { return primaryOf(id).starts_with(primary); };
    const auto from =
        std::lower_bound(m_order.begin(), m_order.end(), primary,
                         [this](Id id, std::string_view p) { return primaryOf(id) < p; });
    found.first = from - m_order.begin();
    found.end = std::partition_point(from, m_order.end(), begins) - m_order.begin();
    if (!m_entangled.isEmpty()) {
        const auto entangled = m_entangled.constFind(entangledKey(prefix.text.size(), primary));
        // These ids are checked here because alphabetical() and mostFrequent() add them without
        // calling matches() again.
        if (entangled != m_entangled.cend())
            for (Id id : *entangled)
                if (matches(id, prefix))
                    found.entangled.push_back(id);
    }
    return found;
}

std::vector<NameDictionary::Id>
NameDictionary::alphabetical(const Prefix &prefix, const Candidates &found, int limit) const
{
    std::vector<Id> ids;
    // The range is already alphabetical, so the first `limit` matches are its best ones and the
    // scan can stop there.
    for (qsizetype place = found.first; place < found.end && int(ids.size()) < limit; ++place)
        if (const Id id = m_order[size_t(place)]; matches(id, prefix))
            ids.push_back(id);
    const auto byOrder = [this](Id a, Id b) { return less(a, b); };
    // Entangled texts may belong anywhere in the order and may also lie in the range. Sorting puts
    // them in place and brings duplicates together for unique(), and only then is the list cut to
    // the limit.
    ids.insert(ids.end(), found.entangled.begin(), found.entangled.end());
    std::sort(ids.begin(), ids.end(), byOrder);
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (int(ids.size()) > limit)
        ids.resize(size_t(limit));
    return ids;
}

std::vector<NameDictionary::Id>
NameDictionary::mostFrequent(const Prefix &prefix, const Candidates &found, int limit) const
{
    std::vector<Id> ids;
    // Stopping at `limit` matches is right only if walk() offers higher counts first and, among
    // equal counts, the earlier place, which is how byRank sorts.
    ranking().walk(found.first, found.end, [&](qsizetype place) {
        if (const Id id = m_order[size_t(place)]; matches(id, prefix))
            ids.push_back(id);
        return int(ids.size()) < limit;
    });
    // Equal counts fall back to alphabetical order. Since no two ids hold the same text, only the
    // same id compares equal, which unique() relies on.
    const auto byRank = [this](Id a, Id b) {
        return m_texts[a].entries != m_texts[b].entries ? m_texts[a].entries > m_texts[b].entries
                                                        : less(a, b);
    };
    ids.insert(ids.end(), found.entangled.begin(), found.entangled.end());
    std::sort(ids.begin(), ids.end(), byRank);
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (int(ids.size()) > limit)
        ids.resize(size_t(limit));
    return ids;
}

const CountRanking &NameDictionary::ranking() const
{
    // Delaying the rebuild lets many additions share one; alphabetical lookups do not need it at
    // all.
    if (m_rankingStale) {
        std::vector<qsizetype> counts(m_order.size());
        m_placeOf.resize(m_texts.size());
        for (size_t place = 0; place < m_order.size(); ++place) {
            counts[place] = m_texts[m_order[place]].entries;
            // The inverse of m_order, from id to place, which count() uses to update a single
            // text's count.
            m_placeOf[m_order[place]] = quint32(place);
        }
        m_ranking.assign(counts);
        m_rankingStale = false;
    }
    return m_ranking;
}

void NameDictionary::clear()
{
    m_texts = {};
    m_order = {};
    m_ids = {};
    m_entangled = {};
    m_size = 0;
    m_ranking = {};
    m_placeOf = {};
    // The next frequency lookup then builds the ranking for the new contents instead of using the
    // emptied one.
    m_rankingStale = true;
}

void NameDictionary::forEachText(
    const std::function<void(QByteArrayView text, qsizetype entries)> &visit) const
{
    for (Id id : m_order)
        visit(m_texts[id].text, m_texts[id].entries);
}

std::vector<NameDictionaryEntry> NameDictionary::entries() const
{
    std::vector<NameDictionaryEntry> all;
    all.reserve(size_t(m_size));
    // A text counted three times appears three times in a row. m_size is the sum of the counts, so
    // the reserved space fits exactly.
    for (Id id : m_order)
        all.insert(all.end(), size_t(m_texts[id].entries), NameDictionaryEntry{m_texts[id].text});
    return all;
}

bool NameDictionary::less(Id a, Id b) const
{
    const int byKey = bytes(m_texts[a].key).compare(bytes(m_texts[b].key));
    // Different texts can share a sort key; comparing their bytes then keeps the order strict, so
    // different texts are not treated as duplicates.
    return byKey != 0 ? byKey < 0 : bytes(m_texts[a].text) < bytes(m_texts[b].text);
}

bool NameDictionary::matches(Id id, const Prefix &prefix) const
{
    const QByteArrayView text = m_texts[id].text;
    if (text.size() < prefix.text.size())
        return false;
    const QByteArrayView beginning = text.first(prefix.text.size());
    // Compares as many bytes as the prefix has. Equal bytes settle it without building a sort key,
    // which the case-ignoring comparison needs for the text's beginning.
    return beginning == prefix.text ||
           PolishCollation::caseIgnoringPart(PolishCollation::sortKey(beginning)) ==
               prefix.caseIgnoring;
}

// A view into the stored key, to be used before m_texts changes.
std::string_view NameDictionary::primaryOf(Id id) const
{
    return {m_texts[id].key.constData(), size_t(m_texts[id].primaryLength)};
}

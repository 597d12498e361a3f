#pragma once

#include "entry/CountRanking.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// One entry of a name dictionary: the text as it was added and its count.
struct NameDictionaryEntry {
    QByteArray BDTekst;
    qint32 BDIlosc = 1;
};

// Which of the matching texts a proposal list puts first.
enum class ProposalOrder {
    Alphabetical, // the dictionary's order
    MostFrequent, // the text added most often first; equal counts in the dictionary's order
};

// Given names, surnames or place names learned from the open index, kept in Polish collation
// order (letter case counts, lower case first), duplicates included: each addition is one
// more entry. Completion answers the first entry in that order whose beginning equals a
// prefix with letter case ignored, found by search rather than by a walk over the entries.
class NameDictionary {
public:
    // Longer texts and prefixes are cut to this many bytes, on a whole character.
    static constexpr qsizetype kMaxTextBytes = 30;

    void add(QByteArrayView text, qsizetype times = 1);
    // Adds each text as add() would, putting the new ones in order together.
    void addAll(const std::vector<QByteArrayView> &texts);

    // The text of the first entry whose first n bytes equal the prefix of n bytes, letter case
    // ignored; entries shorter than the prefix never match. None for an empty prefix.
    std::optional<QByteArray> findCompletion(QByteArrayView prefix) const;
    // Up to `limit` different texts that match the prefix as findCompletion's answer does, in
    // the order asked for; the first alphabetical one is findCompletion's answer.
    std::vector<QByteArray> proposals(QByteArrayView prefix, ProposalOrder order, int limit) const;

    void clear();
    qsizetype size() const { return m_size; }
    // Every entry in the dictionary's order.
    std::vector<NameDictionaryEntry> entries() const;
    // Each different text once, in the dictionary's order, with its number of entries.
    void
    forEachText(const std::function<void(QByteArrayView text, qsizetype entries)> &visit) const;

private:
    // A distinct text, its sort key and the number of entries holding it.
    struct Text {
        QByteArray text;
        QByteArray key;
        qsizetype primaryLength = 0;
        qsizetype entries = 0;
    };
    using Id = quint32;

    // Counts one more entry of the text, cut to size; a text not held yet becomes a new
    // distinct text whose id is returned for the caller to put in order.
    std::optional<Id> count(QByteArrayView text, qsizetype times);
    void insertInOrder(std::vector<Id> fresh);
    bool less(Id a, Id b) const;
    // A prefix with the part of its sort key that leaves letter case out.
    struct Prefix {
        QByteArrayView text;
        QByteArrayView caseIgnoring;
    };
    bool matches(Id id, const Prefix &prefix) const;
    // The texts that match, found the way findCompletion finds the first: those whose primary
    // weights begin as the prefix's (places [first, end) of m_order), and the entangled ones.
    // `everywhere` is set when only a walk over every text can tell.
    struct Candidates {
        qsizetype first = 0;
        qsizetype end = 0;
        std::vector<Id> entangled;
        bool everywhere = false;
    };
    Candidates candidates(const Prefix &prefix, QByteArrayView primary) const;
    std::vector<Id> alphabetical(const Prefix &prefix, const Candidates &found, int limit) const;
    std::vector<Id> mostFrequent(const Prefix &prefix, const Candidates &found, int limit) const;
    const CountRanking &ranking() const;
    std::string_view primaryOf(Id id) const;

    std::vector<Text> m_texts;
    std::vector<Id> m_order;     // distinct texts in collation order, equal keys by bytes
    QHash<QByteArray, Id> m_ids; // text -> its distinct text
    // Texts whose beginning of some length collates apart from the whole text, under
    // that length (one byte) followed by the beginning's primary weights.
    QHash<QByteArray, std::vector<Id>> m_entangled;
    qsizetype m_size = 0;
    // The entries of each text by its place in m_order, built when first asked for and kept
    // up to date until a new text shifts the places.
    mutable CountRanking m_ranking;
    mutable std::vector<quint32> m_placeOf; // id -> place in m_order, with m_ranking
    mutable bool m_rankingStale = true;
};

// The operations under the names the rest of the program uses.
inline void AddToDictionary(NameDictionary &dictionary, QByteArrayView text)
{
    dictionary.add(text);
}
inline std::optional<QByteArray> FindCompletion(const NameDictionary &dictionary,
                                                QByteArrayView prefix)
{
    return dictionary.findCompletion(prefix);
}

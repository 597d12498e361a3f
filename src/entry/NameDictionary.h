#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <optional>
#include <string_view>
#include <vector>

// One entry of a name dictionary: the text as it was added and its count.
struct NameDictionaryEntry {
    QByteArray BDTekst;
    qint32 BDIlosc = 1;
};

// Given names, surnames or place names learned from the open index, kept in Polish collation
// order (letter case counts, lower case first), duplicates included: each addition is one
// more entry. Completion answers the first entry in that order whose beginning equals a
// prefix with letter case ignored, found by search rather than by a walk over the entries.
class NameDictionary {
public:
    // Longer texts and prefixes are cut to this many bytes, on a whole character.
    static constexpr qsizetype kMaxTextBytes = 30;

    void add(QByteArrayView text);
    // Adds each text as add() would, putting the new ones in order together.
    void addAll(const std::vector<QByteArrayView> &texts);

    // The text of the first entry whose first n bytes equal the prefix of n bytes, letter case
    // ignored; entries shorter than the prefix never match. None for an empty prefix.
    std::optional<QByteArray> findCompletion(QByteArrayView prefix) const;

    void clear();
    qsizetype size() const { return m_size; }
    // Every entry in the dictionary's order.
    std::vector<NameDictionaryEntry> entries() const;

private:
    // A distinct text, its sort key and the number of entries holding it.
    struct Text {
        QByteArray text;
        QByteArray key;
        qsizetype primaryLength = 0;
        qsizetype entries = 0;
    };
    using Id = quint32;
    static constexpr Id kNoText = ~Id(0);

    // Counts one more entry of the text, cut to size; a text not held yet becomes a new
    // distinct text whose id is returned for the caller to put in order.
    std::optional<Id> count(QByteArrayView text);
    bool less(Id a, Id b) const;
    // A prefix with the part of its sort key that leaves letter case out.
    struct Prefix {
        QByteArrayView text;
        QByteArrayView caseIgnoring;
    };
    bool matches(Id id, const Prefix &prefix) const;
    Id firstMatchInOrder(const Prefix &prefix) const;
    std::string_view primaryOf(Id id) const;

    std::vector<Text> m_texts;
    std::vector<Id> m_order;     // distinct texts in collation order, equal keys by bytes
    QHash<QByteArray, Id> m_ids; // text -> its distinct text
    // Texts whose beginning of some length collates apart from the whole text, under
    // that length (one byte) followed by the beginning's primary weights.
    QHash<QByteArray, std::vector<Id>> m_entangled;
    qsizetype m_size = 0;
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

/*
 * Keeps the texts of an index's columns in dictionaries and proposes completions from them. The
 * feed tables tie column keys to dictionaries; filling, learning, resetting and lookup all go
 * through them. Proposals come from the column's own dictionary first, then, if asked for, from a
 * pool merging all given names or all surnames of the kind, then from the loaded list of given
 * names. Pools are caches: they are bound to one kind at a time and rebuilt when their entry total
 * differs from their members'.
 */
#include "entry/Dictionaries.h"

#include "model/Catalogue.h"

#include <algorithm>
#include <span>

namespace {

// A pointer to member, not to an object, lets one constant table serve every Dictionaries
// instance.
struct Feed {
    const char *key;
    NameDictionary Dictionaries::*dictionary;
};

using D = Dictionaries;

constexpr Feed kBirths[] = {
    {"b_imie1", &D::BDImiona},       {"b_imieojca", &D::BDImionaO},
    {"b_imiematki", &D::BDImionaM},  {"b_nazorg", &D::BDNazwiskaOrg},
    {"b_nazwsp", &D::BDNazwiskaWsp}, {"b_nazmatki", &D::BDNazwiskaM},
    {"b_miejsc", &D::BDMiejscowosc},
};

// The man's and the woman's own names have dictionaries each; their parents' names share.
constexpr Feed kMarriages[] = {
    {"m_mimie1", &D::BDImiona},       {"m_wimie1", &D::BDImionaK},
    {"m_mimieojca", &D::BDImionaO},   {"m_wimieojca", &D::BDImionaO},
    {"m_mimiematki", &D::BDImionaM},  {"m_wimiematki", &D::BDImionaM},
    {"m_mnazorg", &D::BDNazwiskaOrg}, {"m_wnazorg", &D::BDNazwiskaOrgK},
    {"m_mnazwsp", &D::BDNazwiskaWsp}, {"m_wnazwsp", &D::BDNazwiskaWspK},
    {"m_mnazmatki", &D::BDNazwiskaM}, {"m_wnazmatki", &D::BDNazwiskaM},
    {"m_miejsc", &D::BDMiejscowosc},
};

// The same seven dictionaries as for births under other keys, so resetting either kind empties the
// other's texts too.
constexpr Feed kDeaths[] = {
    {"d_imie1", &D::BDImiona},       {"d_imieojca", &D::BDImionaO},
    {"d_imiematki", &D::BDImionaM},  {"d_nazorg", &D::BDNazwiskaOrg},
    {"d_nazwsp", &D::BDNazwiskaWsp}, {"d_nazmatki", &D::BDNazwiskaM},
    {"d_miejsc", &D::BDMiejscowosc},
};

// None has no feeds, so no column of it finds a dictionary.
std::span<const Feed> feedsOf(IndexKind kind)
{
    switch (kind) {
    case IndexKind::Births:
        return kBirths;
    case IndexKind::Marriages:
        return kMarriages;
    case IndexKind::Deaths:
        return kDeaths;
    case IndexKind::None:
        break;
    }
    return {};
}

} // namespace

// Several keys may lead to one object: "m_mimieojca" and "m_wimieojca" both give BDImionaO. A key
// the kind doesn't feed gives null.
NameDictionary *Dictionaries::DictionaryForColumn(IndexKind kind, const QByteArray &key)
{
    for (const Feed &feed : feedsOf(kind))
        if (key == feed.key)
            return &(this->*feed.dictionary);
    return nullptr;
}

// Clears only what the kind feeds; a births reset leaves BDImionaK alone. Both pools are dropped
// as well, because they hold copies of the cleared texts.
void Dictionaries::ResetDictionaries(IndexKind kind)
{
    for (const Feed &feed : feedsOf(kind))
        (this->*feed.dictionary).clear();
    m_givenNames = {};
    m_surnames = {};
}

void Dictionaries::learn(IndexKind kind, const QByteArray &key, QByteArrayView text)
{
    NameDictionary *dictionary = DictionaryForColumn(kind, key);
    if (!dictionary)
        return;
    Pool *pool = poolOf(kind, dictionary);
    // Compared before the text is added, as adding changes the member's total. A pool in step gets
    // the same text and stays in step; one that is behind is left for pooled() to rebuild.
    const bool inStep = pool && pool->kind == kind && pool->all.size() == entriesOf(*pool);
    dictionary->add(text);
    if (inStep)
        pool->all.add(text);
}

std::vector<QByteArray> Dictionaries::proposals(IndexKind kind, const QByteArray &key,
                                                QByteArrayView prefix, ProposalOptions options,
                                                int limit)
{
    const NameDictionary *own = DictionaryForColumn(kind, key);
    if (!own)
        return {};
    const ProposalOrder order =
        options.mostFrequent ? ProposalOrder::MostFrequent : ProposalOrder::Alphabetical;
    std::vector<QByteArray> texts = own->proposals(prefix, order, limit);
    Pool *pool = options.shared ? poolOf(kind, own) : nullptr;
    if (pool && int(texts.size()) < limit) {
        // The own texts are all listed already, so this many pooled ones leave enough others.
        const int ownCount = int(texts.size());
        // With 3 own texts and a limit of 10, 13 are requested: at most 3 of them repeat own
        // texts, which leaves 10 for the 7 free places.
        for (QByteArray &text : pooled(*pool).proposals(prefix, order, limit + ownCount)) {
            if (int(texts.size()) == limit)
                break;
            if (std::find(texts.begin(), texts.begin() + ownCount, text) ==
                texts.begin() + ownCount)
                texts.push_back(std::move(text));
        }
    }
    appendListedNames(key, prefix, limit, texts);
    return texts;
}

// Appends to texts without reordering them. givenNames() is tested last, so the list is loaded
// only for a given-name column that still has places free.
void Dictionaries::appendListedNames(const QByteArray &key, QByteArrayView prefix, int limit,
                                     std::vector<QByteArray> &texts)
{
    const int indexCount = int(texts.size());
    const std::optional<GivenNameColumn> column = givenNameColumn(key);
    if (indexCount >= limit || !column || !givenNames())
        return;
    // What the index has keeps its place; the list only fills the places left.
    for (QByteArray &name : m_list->proposals(prefix, column->sex, limit + indexCount)) {
        if (int(texts.size()) == limit)
            break;
        if (std::find(texts.begin(), texts.begin() + indexCount, name) ==
            texts.begin() + indexCount)
            texts.push_back(std::move(name));
    }
}

// Dropping the present list makes the next givenNames() call use the new loader. Pointers handed
// out earlier end here.
void Dictionaries::setGivenNames(std::function<GivenNames()> load)
{
    m_loadGivenNames = std::move(load);
    m_list.reset();
}

// Loads on first use and keeps the result; null means that no loader was set.
const GivenNames *Dictionaries::givenNames()
{
    if (!m_list && m_loadGivenNames)
        m_list = m_loadGivenNames();
    return m_list ? &*m_list : nullptr;
}

// Finds the pool by the member's address and gives null for one in neither group, such as
// BDMiejscowosc. A change of kind empties the pool and lists its members anew, but copies no
// texts; pooled() does that when they are needed.
Dictionaries::Pool *Dictionaries::poolOf(IndexKind kind, const NameDictionary *member)
{
    static constexpr NameDictionary Dictionaries::*kGivenNames[] = {&D::BDImiona, &D::BDImionaK,
                                                                    &D::BDImionaO, &D::BDImionaM};
    static constexpr NameDictionary Dictionaries::*kSurnames[] = {
        &D::BDNazwiskaOrg, &D::BDNazwiskaOrgK, &D::BDNazwiskaWsp, &D::BDNazwiskaWspK,
        &D::BDNazwiskaM};
    const auto isIn = [this, member](std::span<NameDictionary Dictionaries::*const> group) {
        return std::any_of(group.begin(), group.end(),
                           [&](auto dictionary) { return &(this->*dictionary) == member; });
    };
    Pool *pool = isIn(kGivenNames) ? &m_givenNames : isIn(kSurnames) ? &m_surnames : nullptr;
    if (!pool || pool->kind == kind)
        return pool;
    // Only the dictionaries the kind uses: a births index never reads the women's ones.
    const std::span<NameDictionary Dictionaries::*const> group =
        pool == &m_givenNames ? std::span<NameDictionary Dictionaries::*const>(kGivenNames)
                              : std::span<NameDictionary Dictionaries::*const>(kSurnames);
    pool->all.clear();
    pool->kind = kind;
    pool->members.clear();
    // Marriages feed BDImionaO from two columns; without the second search it would be a member
    // twice and its entries would count double.
    for (const Feed &feed : feedsOf(kind))
        if (NameDictionary *dictionary = &(this->*feed.dictionary);
            std::find(group.begin(), group.end(), feed.dictionary) != group.end() &&
            std::find(pool->members.begin(), pool->members.end(), dictionary) ==
                pool->members.end())
            pool->members.push_back(dictionary);
    return pool;
}

// FillDictionaries adds to the members without touching the pool, so the totals then differ and
// the next call rebuilds it. Each text is added with its number of entries, which keeps the
// frequency order right across members.
NameDictionary &Dictionaries::pooled(Pool &pool)
{
    if (pool.all.size() != entriesOf(pool)) {
        pool.all.clear();
        for (const NameDictionary *member : pool.members)
            member->forEachText(
                [&pool](QByteArrayView text, qsizetype entries) { pool.all.add(text, entries); });
    }
    return pool.all;
}

qsizetype Dictionaries::entriesOf(const Pool &pool)
{
    qsizetype entries = 0;
    for (const NameDictionary *member : pool.members)
        entries += member->size();
    return entries;
}

// Adds to what the dictionaries already hold, so a fresh start needs ResetDictionaries first. The
// tag at position i describes table column i; columns without a tag, a definition or a dictionary
// are skipped.
void Dictionaries::FillDictionaries(IndexKind kind, const CellTable &cells,
                                    const std::vector<int> &columnTags)
{
    struct Source {
        int column;
        NameDictionary *dictionary;
        std::vector<QByteArrayView> texts;
    };
    std::vector<Source> sources;
    const int columns = std::min(cells.columnCount(), int(columnTags.size()));
    for (int column = 0; column < columns; ++column) {
        const t_column *definition = Catalogue::findDefinition(kind, columnTags[size_t(column)]);
        if (NameDictionary *dictionary =
                definition ? DictionaryForColumn(kind, definition->key) : nullptr)
            sources.push_back({column, dictionary, {}});
    }
    // Rows in blocks, each row's cells read together: the table is stored row by row.
    constexpr int kBlockRows = 4096;
    // 10000 rows make blocks starting at 0, 4096 and 8192, the last with 1808 rows.
    for (int first = 0; first < cells.rowCount(); first += kBlockRows) {
        const int end = std::min(cells.rowCount(), first + kBlockRows);
        for (int row = first; row < end; ++row)
            for (Source &source : sources)
                source.texts.push_back(cells.cell(row, source.column));
        // The views point into the table's cells, and each block is handed over before the next is
        // gathered, which bounds the views held at once to 4096 for each source.
        for (Source &source : sources) {
            source.dictionary->addAll(source.texts);
            source.texts.clear();
        }
    }
}

#pragma once

#include "entry/GivenNames.h"
#include "entry/NameDictionary.h"
#include "model/CellTable.h"
#include "model/IndexKind.h"

#include <QByteArray>

#include <functional>
#include <optional>
#include <vector>

// How the cell editor proposes: the plain first entry in the dictionary's order, or the
// two options of the configuration.
struct ProposalOptions {
    bool mostFrequent = false; // "Podpowiadaj najczęściej wpisywane"
    bool shared = false;       // "Wspólne podpowiedzi imion i nazwisk"
};

// The ten name dictionaries of the main window and which columns of each kind feed them.
struct Dictionaries {
    NameDictionary BDImiona, BDImionaK, BDImionaO, BDImionaM, BDNazwiskaOrg, BDNazwiskaOrgK,
        BDNazwiskaWsp, BDNazwiskaWspK, BDNazwiskaM, BDMiejscowosc;

    // The dictionary of the column with this key in an index of this kind, or null.
    NameDictionary *DictionaryForColumn(IndexKind kind, const QByteArray &key);
    // Empties the dictionaries the kind uses (seven, or ten for marriages); the others keep
    // their entries.
    void ResetDictionaries(IndexKind kind);
    // Adds every data row's cell of each column with a dictionary, hidden columns and empty
    // cells included. columnTags[c] is the catalogue number (Tag) of table column c.
    void FillDictionaries(IndexKind kind, const CellTable &cells,
                          const std::vector<int> &columnTags);

    // A finished cell of the column with this key: its dictionary, if any, learns the text.
    void learn(IndexKind kind, const QByteArray &key, QByteArrayView text);
    // Up to `limit` different texts to propose for the prefix in the column with this key.
    // Shared: when the column's own dictionary has fewer, the other given-name dictionaries of
    // the kind (or the other surname ones) follow, pooled, after the column's own texts.
    // In given-name columns the list of given names follows, the names of the column's sex
    // that are not listed yet.
    std::vector<QByteArray> proposals(IndexKind kind, const QByteArray &key, QByteArrayView prefix,
                                      ProposalOptions options, int limit);

    // The list of given names, loaded when first needed; without a loader there is none.
    void setGivenNames(std::function<GivenNames()> load);
    // Null without a loader.
    const GivenNames *givenNames();

private:
    // The given-name or surname dictionaries of a kind as one, built when first asked for and
    // kept in step with what learn() adds; rebuilt whenever its members hold other entries.
    struct Pool {
        NameDictionary all;
        IndexKind kind = IndexKind::None;
        std::vector<NameDictionary *> members;
    };
    Pool *poolOf(IndexKind kind, const NameDictionary *member);
    NameDictionary &pooled(Pool &pool);
    static qsizetype entriesOf(const Pool &pool);

    void appendListedNames(const QByteArray &key, QByteArrayView prefix, int limit,
                           std::vector<QByteArray> &texts);

    Pool m_givenNames, m_surnames;
    std::function<GivenNames()> m_loadGivenNames;
    std::optional<GivenNames> m_list;
};

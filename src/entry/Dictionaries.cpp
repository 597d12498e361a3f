#include "entry/Dictionaries.h"

#include "model/Catalogue.h"

#include <algorithm>
#include <span>

namespace {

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

constexpr Feed kDeaths[] = {
    {"d_imie1", &D::BDImiona},       {"d_imieojca", &D::BDImionaO},
    {"d_imiematki", &D::BDImionaM},  {"d_nazorg", &D::BDNazwiskaOrg},
    {"d_nazwsp", &D::BDNazwiskaWsp}, {"d_nazmatki", &D::BDNazwiskaM},
    {"d_miejsc", &D::BDMiejscowosc},
};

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

NameDictionary *Dictionaries::DictionaryForColumn(IndexKind kind, const QByteArray &key)
{
    for (const Feed &feed : feedsOf(kind))
        if (key == feed.key)
            return &(this->*feed.dictionary);
    return nullptr;
}

void Dictionaries::ResetDictionaries(IndexKind kind)
{
    for (const Feed &feed : feedsOf(kind))
        (this->*feed.dictionary).clear();
}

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
    for (int first = 0; first < cells.rowCount(); first += kBlockRows) {
        const int end = std::min(cells.rowCount(), first + kBlockRows);
        for (int row = first; row < end; ++row)
            for (Source &source : sources)
                source.texts.push_back(cells.cell(row, source.column));
        for (Source &source : sources) {
            source.dictionary->addAll(source.texts);
            source.texts.clear();
        }
    }
}

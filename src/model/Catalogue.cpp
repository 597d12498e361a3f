/*
 * Column definitions for the three kinds of index are held twice: constant defaults and a current
 * copy that the rest of the program changes. table and defaults choose by kind, and the other
 * functions go through them. A column is known by its catalogue number, its row counted from 1,
 * which stays fixed while position, its place on screen, may change. Lookups answer 0 or null when
 * nothing fits.
 */
#include "model/Catalogue.h"

namespace {

// Catalogue order is file order: never reorder these rows.
const std::vector<t_column> kBirthsDefaults = {
    {"b_lp", QStringLiteral("L.p."), true, false, 1, 50, InputKind::digits},
    {"b_rok", QStringLiteral("rok"), true, true, 2, 50, InputKind::digits},
    {"b_aktnr", QStringLiteral("akt"), true, true, 3, 50, InputKind::digits},
    {"b_aktsufix", QStringLiteral("sufix"), true, true, 4, 50, InputKind::free_text},
    {"b_imie1", QStringLiteral("1 imię"), true, true, 5, 50, InputKind::free_text},
    {"b_imiona", QStringLiteral("imiona"), false, true, 6, 50, InputKind::free_text},
    {"b_nazorg", QStringLiteral("nazwisko (org)"), true, true, 7, 50, InputKind::free_text},
    {"b_nazwsp", QStringLiteral("nazwisko (wsp)"), true, true, 8, 50, InputKind::free_text},
    {"b_nazvel", QStringLiteral("vel"), true, true, 9, 50, InputKind::free_text},
    {"b_plec", QStringLiteral("płeć"), false, true, 10, 50, InputKind::free_text},
    {"b_miejsc", QStringLiteral("miejscowość"), false, true, 11, 50, InputKind::free_text},
    {"b_plik", QStringLiteral("plik"), false, true, 12, 50, InputKind::free_text},
    {"b_uwagi", QStringLiteral("uwagi"), false, true, 13, 50, InputKind::free_text},
    {"b_data", QStringLiteral("data"), false, true, 14, 50, InputKind::date},
    {"b_imieojca", QStringLiteral("imię ojca"), false, true, 15, 50, InputKind::free_text},
    {"b_imiematki", QStringLiteral("imię matki"), false, true, 16, 50, InputKind::free_text},
    {"b_nazmatki", QStringLiteral("nazwisko matki"), true, true, 17, 50, InputKind::free_text},
    {"b_idautor", QStringLiteral("ID autora"), false, false, 18, 50, InputKind::digits},
    {"b_idwer", QStringLiteral("ID weryfikującego"), false, false, 19, 50, InputKind::digits},
};

// Marriages have 26 rows against 19 for the other kinds, as names and parents are kept for both
// (m) and (k). The first four rows have the same roles in all three tables, so the constants for
// running number, year and act number need no kind; later numbers differ, as with "plik" at 16
// instead of 12.
const std::vector<t_column> kMarriagesDefaults = {
    {"m_lp", QStringLiteral("L.p."), true, false, 1, 50, InputKind::digits},
    {"m_rok", QStringLiteral("rok"), true, true, 2, 50, InputKind::digits},
    {"m_aktnr", QStringLiteral("akt"), true, true, 3, 50, InputKind::digits},
    {"m_aktsufix", QStringLiteral("sufix"), true, true, 4, 50, InputKind::free_text},
    {"m_mimie1", QStringLiteral("1 imię (m)"), true, true, 5, 50, InputKind::free_text},
    {"m_mimiona", QStringLiteral("imiona (m)"), false, true, 6, 50, InputKind::free_text},
    {"m_mnazorg", QStringLiteral("nazwisko (org)(m)"), true, true, 7, 50, InputKind::free_text},
    {"m_mnazwsp", QStringLiteral("nazwisko (wsp)(m)"), true, true, 8, 50, InputKind::free_text},
    {"m_mnazvel", QStringLiteral("vel (m)"), true, true, 9, 50, InputKind::free_text},
    {"m_wimie1", QStringLiteral("1 imię (k)"), true, true, 10, 50, InputKind::free_text},
    {"m_wimiona", QStringLiteral("imiona (k)"), false, true, 11, 50, InputKind::free_text},
    {"m_wnazorg", QStringLiteral("nazwisko (org)(k)"), true, true, 12, 50, InputKind::free_text},
    {"m_wnazwsp", QStringLiteral("nazwisko (wsp)(k)"), true, true, 13, 50, InputKind::free_text},
    {"m_wnazvel", QStringLiteral("vel (k)"), true, true, 14, 50, InputKind::free_text},
    {"m_miejsc", QStringLiteral("miejscowość"), false, true, 15, 50, InputKind::free_text},
    {"m_plik", QStringLiteral("plik"), false, true, 16, 50, InputKind::free_text},
    {"m_uwagi", QStringLiteral("uwagi"), false, true, 17, 50, InputKind::free_text},
    {"m_data", QStringLiteral("data"), false, true, 18, 50, InputKind::date},
    {"m_mimieojca", QStringLiteral("imię ojca (m)"), false, true, 19, 50, InputKind::free_text},
    {"m_mimiematki", QStringLiteral("imię matki (m)"), false, true, 20, 50, InputKind::free_text},
    {"m_mnazmatki", QStringLiteral("nazwisko matki (m)"), true, true, 21, 50, InputKind::free_text},
    {"m_wimieojca", QStringLiteral("imię ojca (k)"), false, true, 22, 50, InputKind::free_text},
    {"m_wimiematki", QStringLiteral("imię matki (k)"), false, true, 23, 50, InputKind::free_text},
    {"m_wnazmatki", QStringLiteral("nazwisko matki (k)"), true, true, 24, 50, InputKind::free_text},
    {"m_idautor", QStringLiteral("ID autora"), false, false, 25, 50, InputKind::digits},
    {"m_idwer", QStringLiteral("ID weryfikującego"), false, false, 26, 50, InputKind::digits},
};

// Row for row the same as the births but for the key prefix, which lets the role functions below
// give both kinds the same number.
const std::vector<t_column> kDeathsDefaults = {
    {"d_lp", QStringLiteral("L.p."), true, false, 1, 50, InputKind::digits},
    {"d_rok", QStringLiteral("rok"), true, true, 2, 50, InputKind::digits},
    {"d_aktnr", QStringLiteral("akt"), true, true, 3, 50, InputKind::digits},
    {"d_aktsufix", QStringLiteral("sufix"), true, true, 4, 50, InputKind::free_text},
    {"d_imie1", QStringLiteral("1 imię"), true, true, 5, 50, InputKind::free_text},
    {"d_imiona", QStringLiteral("imiona"), false, true, 6, 50, InputKind::free_text},
    {"d_nazorg", QStringLiteral("nazwisko (org)"), true, true, 7, 50, InputKind::free_text},
    {"d_nazwsp", QStringLiteral("nazwisko (wsp)"), true, true, 8, 50, InputKind::free_text},
    {"d_nazvel", QStringLiteral("vel"), true, true, 9, 50, InputKind::free_text},
    {"d_plec", QStringLiteral("płeć"), false, true, 10, 50, InputKind::free_text},
    {"d_miejsc", QStringLiteral("miejscowość"), false, true, 11, 50, InputKind::free_text},
    {"d_plik", QStringLiteral("plik"), false, true, 12, 50, InputKind::free_text},
    {"d_uwagi", QStringLiteral("uwagi"), false, true, 13, 50, InputKind::free_text},
    {"d_data", QStringLiteral("data"), false, true, 14, 50, InputKind::date},
    {"d_imieojca", QStringLiteral("imię ojca"), false, true, 15, 50, InputKind::free_text},
    {"d_imiematki", QStringLiteral("imię matki"), false, true, 16, 50, InputKind::free_text},
    {"d_nazmatki", QStringLiteral("nazwisko matki"), true, true, 17, 50, InputKind::free_text},
    {"d_idautor", QStringLiteral("ID autora"), false, false, 18, 50, InputKind::digits},
    {"d_idwer", QStringLiteral("ID weryfikującego"), false, false, 19, 50, InputKind::digits},
};

// These copies must stay below the defaults: objects in one source file are initialised in the
// order they are defined, and a copy placed higher would be taken from a vector not yet built.
// Static initialisers in other files can't count on either being ready.
std::vector<t_column> g_births = kBirthsDefaults;
std::vector<t_column> g_marriages = kMarriagesDefaults;
std::vector<t_column> g_deaths = kDeathsDefaults;

} // namespace

namespace Catalogue {

// Returns the live table, so a change through the reference is seen by the whole program at once.
// There is no lock here.
std::vector<t_column> &table(IndexKind kind)
{
    switch (kind) {
    case IndexKind::Marriages:
        return g_marriages;
    case IndexKind::Deaths:
        return g_deaths;
    // IndexKind::None lands here too and gets the births, so a caller that may have no index open
    // asks rowCount or findDefinition, which treat None as empty.
    default:
        return g_births;
    }
}

const std::vector<t_column> &defaults(IndexKind kind)
{
    switch (kind) {
    case IndexKind::Marriages:
        return kMarriagesDefaults;
    case IndexKind::Deaths:
        return kDeathsDefaults;
    default:
        return kBirthsDefaults;
    }
}

int rowCount(IndexKind kind)
{
    // None is tested before table is asked, since table would answer with the 19 births rows.
    return kind == IndexKind::None ? 0 : int(table(kind).size());
}

t_column &definition(IndexKind kind, int catalogueNumber)
{
    // Number 1 is element 0. The number must already be within 1 to rowCount, as nothing is
    // checked here; findDefinition is the one for numbers that may be out of range. Don't hold the
    // reference across resetToDefaults, which assigns the whole table.
    return table(kind)[size_t(catalogueNumber - 1)];
}

t_column *findDefinition(IndexKind kind, int catalogueNumber)
{
    // For None rowCount is 0, so every number is refused and the births table is never reached by
    // mistake.
    if (catalogueNumber < 1 || catalogueNumber > rowCount(kind))
        return nullptr;
    return &definition(kind, catalogueNumber);
}

// Common search of the three rowWith functions: the lowest catalogue number whose definition
// matches, or 0, which is no valid number. With None the loop doesn't run and the answer is 0.
template <typename Match> static int firstRow(IndexKind kind, Match match)
{
    for (int row = 1; row <= rowCount(kind); ++row)
        if (match(definition(kind, row)))
            return row;
    return 0;
}

int rowWithPlace(IndexKind kind, int place)
{
    // With broken positions two columns can share a place; the lower catalogue number is then
    // returned, and a place nobody holds gives 0.
    return firstRow(kind, [place](const t_column &c) { return c.position == place; });
}

int rowWithKey(IndexKind kind, const QByteArray &key)
{
    // Keys carry the kind's prefix, so "m_plik" gives 16 for marriages and 0 for births.
    return firstRow(kind, [&key](const t_column &c) { return c.key == key; });
}

int rowWithCaption(IndexKind kind, const QString &caption)
{
    // The caption must match exactly, with letter case and suffix: in marriages "vel (m)" gives 9,
    // while "vel" alone gives 0.
    return firstRow(kind, [&caption](const t_column &c) { return c.caption == caption; });
}

void resetToDefaults()
{
    // Whole rows are copied, so widths and tab stops go back as well, unlike in
    // resetVisibilityAndPositions.
    for (IndexKind kind : allKinds)
        table(kind) = defaults(kind);
}

void resetVisibilityAndPositions(IndexKind kind)
{
    auto &current = table(kind);
    const auto &initial = defaults(kind);
    // Rows are paired by index, which holds only while the current table keeps the length and
    // order of its defaults. Both fields are put back for the whole table, since restoring single
    // positions could leave two columns on one place. Width and tabstop keep the user's values.
    for (size_t i = 0; i < current.size(); ++i) {
        current[i].visible = initial[i].visible;
        current[i].position = initial[i].position;
    }
}

// True when the positions are exactly 1 to count, each used once. It is enough to refuse values
// out of range and repeats: count values without a repeat, all within count places, must fill
// every place. For None the answer is false, because count is 0 while table gives the births.
bool positionsArePermutation(IndexKind kind)
{
    const int count = rowCount(kind);
    // One element more than count, so a position can be the index itself; element 0 stays unused.
    std::vector<bool> seen(size_t(count) + 1, false);
    for (const t_column &c : table(kind)) {
        // The range tests must come first, as they guard the index into seen. With three columns
        // at 1, 3, 3 the second 3 is found already seen; a 0 or a 4 fails on range.
        if (c.position < 1 || c.position > count || seen[size_t(c.position)])
            return false;
        seen[size_t(c.position)] = true;
    }
    return true;
}

int scanFileColumn(IndexKind kind)
{
    // These numbers repeat the row order of the tables above: "plik" is row 16 in marriages and
    // row 12 in births and deaths. A row added or moved in a table has to be followed here and in
    // the two functions below. None gets the births number.
    return kind == IndexKind::Marriages ? 16 : 12;
}

int indexerIdColumn(IndexKind kind)
{
    // The row captioned "ID autora", the last but one in each table.
    return kind == IndexKind::Marriages ? 25 : 18;
}

int verifierIdColumn(IndexKind kind)
{
    // The row captioned "ID weryfikującego", the last in each table, so it equals the table's
    // size: 26 or 19.
    return kind == IndexKind::Marriages ? 26 : 19;
}

} // namespace Catalogue

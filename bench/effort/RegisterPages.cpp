/*
 * Draws a register from one seeded generator: first fourteen families, then for each act a family,
 * the child's sex, the spelling of the surname and a given name. Parents, maiden name and village
 * are copied from the family, so they recur together from entry to entry. The order of the draws
 * is part of the result: adding or moving one changes everything drawn after it for the same seed.
 */
#include "RegisterPages.h"

#include <random>

namespace {

// The order matters, as pick() favours the front of a list. Each surname here also needs its row
// in kOldSpellings, or it is never written the old way.
const char *const kFamilies[] = {"Kowalczyk", "Nowak",     "Wójcik", "Mazur",
                                 "Krawczyk",  "Kaczmarek", "Zając",  "Król",
                                 "Wieczorek", "Sikora",    "Baran",  "Duda"};
const char *const kVillages[] = {"Wola Wielka", "Zagórze", "Brzezinki", "Łęki", "Podlesie"};
const char *const kBoys[] = {"Jan",      "Józef", "Antoni",  "Franciszek", "Stanisław",
                             "Wojciech", "Jakub", "Andrzej", "Michał",     "Tomasz"};
const char *const kGirls[] = {"Marianna", "Katarzyna",  "Agnieszka", "Józefa",  "Zofia",
                              "Anna",     "Franciszka", "Magdalena", "Rozalia", "Jadwiga"};

// How a register wrote a surname now and then, before its spelling settled.
const char *const kOldSpellings[][2] = {
    {"Kowalczyk", "Kowalczik"}, {"Nowak", "Nowack"},      {"Wójcik", "Woycik"},
    {"Mazur", "Mazor"},         {"Krawczyk", "Krawczik"}, {"Kaczmarek", "Kaczmarzek"},
    {"Zając", "Zaiąc"},         {"Król", "Krul"},         {"Wieczorek", "Wieczorck"},
    {"Sikora", "Sykora"},       {"Baran", "Barany"},      {"Duda", "Dudda"}};

// Mazur becomes Mazor; a surname without a row comes back unchanged.
QString oldSpelling(const QString &surname)
{
    for (const auto &[now, then] : kOldSpellings)
        if (surname == QString::fromUtf8(now))
            return QString::fromUtf8(then);
    return surname;
}

// A family: the father's name, the mother's given and maiden names, its village.
struct Family {
    QString surname, father, mother, maiden, village;
};

// With a skew of 0.2 the first indexes have chances of 0.2, 0.16 and 0.128; a larger skew favours
// the front more.
template <size_t N> QString pick(std::mt19937 &random, const char *const (&names)[N], double skew)
{
    // Low indexes far more often: a few names make most of the register.
    std::geometric_distribution<size_t> index(skew);
    // The distribution has no upper end, so the remainder brings it into range: 13 among 12 names
    // gives 1.
    return QString::fromUtf8(names[index(random) % N]);
}

} // namespace

std::vector<BirthEntry> registerPages(unsigned seed, int pages, int entriesPerPage)
{
    // The standard fixes this generator's numbers for a seed but not how the distributions use
    // them, so another standard library may give other pages.
    std::mt19937 random(seed);
    std::vector<Family> families;
    for (int i = 0; i < 14; ++i)
        families.push_back({pick(random, kFamilies, 0.2), pick(random, kBoys, 0.3),
                            pick(random, kGirls, 0.3), pick(random, kFamilies, 0.15),
                            pick(random, kVillages, 0.35)});
    std::vector<BirthEntry> entries;
    // Acts run on without a mark between pages: 2 pages of 20 give 1 to 40.
    for (int act = 1; act <= pages * entriesPerPage; ++act) {
        const Family &family =
            families[std::geometric_distribution<size_t>(0.12)(random) % families.size()];
        const bool boy = random() % 2 == 0;
        // The surname as written, the modern one in nine entries of ten.
        const QString written = random() % 10 == 0 ? oldSpelling(family.surname) : family.surname;
        BirthEntry entry;
        // The cells stand in the order they are to be typed. An old spelling reaches only
        // b_nazorg: Krul there still has Król in b_nazwsp.
        entry.cells = {{"b_rok", QStringLiteral("1867")},
                       {"b_aktnr", QString::number(act)},
                       {"b_imie1", boy ? pick(random, kBoys, 0.25) : pick(random, kGirls, 0.25)},
                       {"b_nazorg", written},
                       {"b_nazwsp", family.surname},
                       {"b_plec", boy ? QStringLiteral("M") : QStringLiteral("K")},
                       {"b_miejsc", family.village},
                       {"b_imieojca", family.father},
                       {"b_imiematki", family.mother},
                       {"b_nazmatki", family.maiden}};
        entries.push_back(entry);
    }
    return entries;
}

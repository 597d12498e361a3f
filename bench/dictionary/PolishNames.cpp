/*
 * Draws skewed random names from fixed word lists and now and then spoils one, as UTF-8 bytes.
 * Surnames, given names and places go through the same two steps: a pick weighted towards the head
 * of a list, then a possible slip; typed prefixes are cut from a surname made that way. Each draw
 * advances the one random engine of the object, so the names depend on the seed and on the order
 * of calls. Adding a draw or resizing a list changes the names that follow.
 */
#include "PolishNames.h"

#include <QString>

#include <cmath>
#include <iterator>

namespace {

// Order matters in these lists, as the earlier entries are picked more often. An entry needs at
// least three characters, because slip() changes a letter strictly between the first and the last.
const char *const kMale[] = {
    "Jan",       "Józef",      "Stanisław", "Franciszek", "Antoni",     "Wojciech", "Andrzej",
    "Jakub",     "Tomasz",     "Piotr",     "Paweł",      "Michał",     "Maciej",   "Marcin",
    "Kazimierz", "Wawrzyniec", "Walenty",   "Mateusz",    "Bartłomiej", "Szymon",   "Grzegorz",
    "Ignacy",    "Ludwik",     "Karol",     "Aleksander", "Władysław",  "Adam",     "Stefan",
    "Feliks",    "Roch",       "Błażej",    "Kacper",     "Mikołaj",    "Łukasz",   "Jerzy",
    "Florian",   "Tadeusz",    "Teodor",    "Ambroży",    "Wincenty",   "Marian",   "Leon",
    "Augustyn",  "Dominik",    "Sebastian", "Hieronim",   "Jędrzej",    "Idzi",     "Filip",
    "Benedykt"};

const char *const kFemale[] = {
    "Marianna",    "Katarzyna", "Agnieszka", "Zofia",    "Jadwiga",  "Anna",     "Franciszka",
    "Małgorzata",  "Barbara",   "Magdalena", "Rozalia",  "Józefa",   "Helena",   "Elżbieta",
    "Jagnieszka",  "Apolonia",  "Teresa",    "Antonina", "Julianna", "Wiktoria", "Ewa",
    "Dorota",      "Regina",    "Salomea",   "Tekla",    "Łucja",    "Urszula",  "Konstancja",
    "Scholastyka", "Petronela", "Weronika",  "Cecylia",  "Krystyna", "Aniela",   "Stanisława",
    "Kunegunda",   "Brygida",   "Emilia",    "Paulina",  "Kunegunda"};

const char *const kSurnames[] = {
    "Nowak",       "Kowalski",    "Wiśniewski",  "Wójcik",      "Kowalczyk",   "Kamiński",
    "Lewandowski", "Zieliński",   "Szymański",   "Woźniak",     "Dąbrowski",   "Kozłowski",
    "Jankowski",   "Mazur",       "Kwiatkowski", "Krawczyk",    "Kaczmarek",   "Piotrowski",
    "Grabowski",   "Zając",       "Pawłowski",   "Michalski",   "Król",        "Wieczorek",
    "Jabłoński",   "Wróbel",      "Nowakowski",  "Majewski",    "Olszewski",   "Stępień",
    "Malinowski",  "Jaworski",    "Adamczyk",    "Dudek",       "Nowicki",     "Pawlak",
    "Górski",      "Witkowski",   "Walczak",     "Sikora",      "Baran",       "Rutkowski",
    "Michalak",    "Szewczyk",    "Ostrowski",   "Tomaszewski", "Pietrzak",    "Zalewski",
    "Wróblewski",  "Marciniak",   "Jasiński",    "Zawadzki",    "Bąk",         "Jakubowski",
    "Sadowski",    "Duda",        "Włodarczyk",  "Wilk",        "Chmielewski", "Borkowski",
    "Sokołowski",  "Szczepański", "Sawicki",     "Lis",         "Kucharski",   "Kalinowski",
    "Wysocki",     "Mazurek",     "Kubiak",      "Maciejewski", "Czarnecki",   "Kołodziej",
    "Urbański",    "Kaźmierczak", "Sobczak",     "Konieczny",   "Głowacki",    "Zakrzewski",
    "Krajewski",   "Krupa",       "Adamski",     "Wasilewski",  "Przybylski",  "Sikorski",
    "Laskowski",   "Ziółkowski",  "Szulc",       "Makowski",    "Czerwiński",  "Baranowski",
    "Brzeziński",  "Kaczmarczyk", "Ciesielski",  "Kopeć",       "Kozieł",      "Żak",
    "Żukowski",    "Łukasik",     "Śliwa",       "Ćwik",        "Ślusarczyk",  "Źrałek",
    "Żmuda",       "Łuczak",      "Ożóg"};

// Joined with kEndings by surname(): 58 stems and 18 endings give 1044 pairs, the long tail behind
// the listed surnames. Some pairs meet a listed name, as "Grab" + "owski" does.
const char *const kStems[] = {
    "Brzez", "Chmiel", "Dąb",  "Gaj",  "Głow", "Grab", "Jabł",  "Kacz", "Kęp",    "Kos",
    "Kozł",  "Krzyż",  "Kur",  "Las",  "Lip",  "Łęcz", "Mał",   "Mied", "Mik",    "Mróz",
    "Nied",  "Ols",    "Orz",  "Pas",  "Pięt", "Pod",  "Rad",   "Roż",  "Rud",    "Sad",
    "Sęk",   "Sob",    "Sow",  "Strz", "Szcz", "Śliw", "Tarn",  "Wal",  "Wierzb", "Wil",
    "Wol",   "Zaj",    "Zar",  "Żyw",  "Żuk",  "Bar",  "Bęb",   "Czap", "Dziedz", "Grzyb",
    "Hab",   "Jęd",    "Knap", "Łab",  "Miel", "Pyrz", "Świąt", "Tręb"};

const char *const kEndings[] = {"ak",    "ek",    "ik",    "czyk",  "owski", "owska",
                                "ewski", "ewska", "iński", "ińska", "owicz", "ewicz",
                                "iak",   "uk",    "ka",    "a",     "oń",    "ała"};

const char *const kPlaces[] = {
    "Zagórze",    "Wola",          "Łężkowice", "Brzezie",  "Dąbrowa", "Kościelec", "Nowa Wieś",
    "Stara Wieś", "Podgórze",      "Wólka",     "Zalesie",  "Górka",   "Łąki",      "Borek",
    "Olszyny",    "Przybysławice", "Świątniki", "Zabłocie", "Kępa",    "Jeżów",     "Żabno",
    "Śliwnik",    "Ostrów",        "Rudnik",    "Łazy",     "Biała",   "Czarnocin", "Wielka Wieś"};

// Takes a real array only. Inside pick() the list is already a pointer, hence its separate count
// argument.
template <typename T, size_t N> constexpr size_t countOf(const T (&)[N])
{
    return N;
}

} // namespace

QByteArray PolishNames::pick(const char *const *names, size_t count)
{
    // Zipf-like: the first names of a list are by far the most frequent.
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    // The power pushes draws towards 0: with 50 names, 0.5 gives 0.177 * 50 = 8.8, so index 8, and
    // about half of the picks fall on the first nine names. Index 0 alone takes about a fifth.
    const auto index = size_t(std::pow(uniform(m_random), 2.5) * double(count));
    // Rounding can bring the draw up to 1.0 and the index to count; the bound keeps it on the last
    // name. The count must be at least 1.
    return QByteArray(names[std::min(index, count - 1)]);
}

QByteArray PolishNames::slip(QByteArray name)
{
    // One name in fifty is written otherwise: a letter changed or dropped, capitals, a second
    // surname.
    if (m_random() % 50 != 0 || name.size() < 3)
        return name;
    switch (m_random() % 4) {
    case 0: {
        QString text = QString::fromUtf8(name);
        const QString letters = QStringLiteral("abcdefghijklmnoprstuwyząćęłńóśźż");
        // Positions run from 1 to size - 2, so "Nowak" can change at 1, 2 or 3 and keeps its first
        // and last letters. The text is decoded first so that a letter such as "ł" counts as one
        // position, not two bytes.
        text[1 + qsizetype(m_random() % uint64_t(text.size() - 2))] =
            letters[qsizetype(m_random() % uint64_t(letters.size()))];
        return text.toUtf8();
    }
    case 1:
        // Upper-cased as a QString, since the bytes of "ś" or "ż" are not letters by themselves.
        return QString::fromUtf8(name).toUpper().toUtf8();
    case 2:
        return name.remove(qsizetype(name.size() - 1), 1);
    default:
        // Calls pick() and not surname(), so the added surname gets no slip of its own. Given
        // names and places receive a surname here too.
        return name + "-" + pick(kSurnames, countOf(kSurnames));
    }
}

QByteArray PolishNames::surname()
{
    if (m_random() % 3 == 0)
        return slip(pick(kStems, countOf(kStems)) + pick(kEndings, countOf(kEndings)));
    return slip(pick(kSurnames, countOf(kSurnames)));
}

QByteArray PolishNames::givenName(bool male)
{
    return slip(male ? pick(kMale, countOf(kMale)) : pick(kFemale, countOf(kFemale)));
}

QByteArray PolishNames::place()
{
    return slip(pick(kPlaces, countOf(kPlaces)));
}

QByteArray PolishNames::typedPrefix()
{
    // No list entry or stem starts with X, and slips keep the first letter, so this prefix matches
    // no generated name.
    if (m_random() % 20 == 0)
        return "Xq";
    const QString name = QString::fromUtf8(surname());
    // Cut by characters, never inside a Polish letter; a name shorter than the drawn length is
    // taken whole, as "Lis" for 6.
    const QString typed = name.left(qsizetype(1 + m_random() % 6));
    // One prefix in ten is in capitals, three are in small letters, and six stay as the name was
    // written.
    switch (m_random() % 10) {
    case 0:
        return typed.toUpper().toUtf8();
    case 1:
    case 2:
    case 3:
        return typed.toLower().toUtf8();
    default:
        return typed.toUtf8();
    }
}

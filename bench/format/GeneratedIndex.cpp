/*
 * Builds a made-up index table whose contents follow from the kind, row count and seed. The column
 * list for the kind supplies the titles and, with the prefix cut off, the field names that decide
 * what each cell holds. Cells are filled row by row, left to right, from one random generator, so
 * an extra draw or a moved column changes the cells drawn after it.
 */
#include "GeneratedIndex.h"

#include "model/Catalogue.h"

#include <random>

namespace {

const QByteArrayList kMen = {"Jan",       "Józef",  "Franciszek", "Stanisław",
                             "Wojciech",  "Antoni", "Jakub",      "Michał",
                             "Kazimierz", "Łukasz", "Bartłomiej", "Grzegorz"};
const QByteArrayList kWomen = {"Maria",  "Anna",       "Katarzyna", "Agnieszka",
                               "Zofia",  "Małgorzata", "Jadwiga",   "Marianna",
                               "Józefa", "Franciszka", "Elżbieta",  "Łucja"};
const QByteArrayList kSurnames = {"Kowalski", "Nowak",       "Wiśniewski", "Wójcik",
                                  "Kamiński", "Lewandowski", "Zieliński",  "Szymański",
                                  "Woźniak",  "Dąbrowski",   "Kozłowski",  "Jankowski",
                                  "Mazur",    "Krawczyk",    "Piotrowski"};
const QByteArrayList kPlaces = {"Zagórze",    "Nowa Wieś", "Wola Zręczycka",
                                "Łęczyca",    "Brzeziny",  "Dąbrowa Górnicza",
                                "Stary Sącz", "Końskie",   "Żółkiewka"};
// The repeated empty strings are weights: 4 of the 10 entries are empty, so about 40% of the
// remarks come out blank.
const QByteArrayList kRemarks = {"",
                                 "",
                                 "",
                                 "",
                                 "zob. \"akt 13\"",
                                 "ojciec nieznany",
                                 "chrzest z wody; świadkowie w akcie",
                                 "dziecko zmarło",
                                 "matka wdowa po \"Janie\" Nowaku",
                                 "akt dopisany na marginesie"};

// Holds the one generator that every draw advances. The standard leaves the distributions'
// algorithm open, so a seed repeats its table only with the same standard library.
class Entries {
public:
    explicit Entries(unsigned seed) : m_random(seed) {}

    // The list must not be empty, as the upper bound would be -1. The reference points into the
    // list.
    const QByteArray &pick(const QByteArrayList &list)
    {
        return list[std::uniform_int_distribution<qsizetype>(0, list.size() - 1)(m_random)];
    }
    int number(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }
    bool chance(int percent) { return number(1, 100) <= percent; }
    // The text is built before the chance is drawn, so a surname passed in uses up its draw even
    // when the result is empty.
    QByteArray maybe(int percent, const QByteArray &text) { return chance(percent) ? text : ""; }
    QByteArray surname(bool woman)
    {
        QByteArray name = pick(kSurnames);
        // Kowalski becomes Kowalska, while Nowak stays. Swapping one ASCII byte for another keeps
        // the UTF-8 valid.
        if (woman && name.endsWith("ki"))
            name.back() = 'a';
        return name;
    }
    QByteArray names(const QByteArrayList &list)
    {
        return chance(40) ? pick(list) + ' ' + pick(list) : QByteArray();
    }

    // The text of one column, by its key without the kind's prefix.
    QByteArray text(const QByteArray &field, int row, int year)
    {
        // "matki" anywhere in the key makes it a woman's, and so does a leading 'w' unless the key
        // contains "ojca".
        const bool woman =
            field.contains("matki") || (field.startsWith('w') && !field.contains("ojca"));
        if (field == "lp")
            return QByteArray::number(row + 1);
        if (field == "rok")
            return QByteArray::number(year);
        if (field == "aktnr")
            return QByteArray::number(row % 400 + 1);
        if (field == "aktsufix")
            return maybe(5, "a");
        if (field == "plec")
            return chance(50) ? "m" : "k";
        if (field == "miejsc")
            return pick(kPlaces);
        // Three rows in a row share a scan number: rows 0 to 2 give IMG_10000, row 3 gives
        // IMG_10001.
        if (field == "plik")
            return "Księgi/Parafia Zagórze/" + QByteArray::number(year) + "/IMG_" +
                   QByteArray::number(10000 + row / 3) + ".jpg";
        if (field == "uwagi")
            return pick(kRemarks);
        // Stopping at day 28 keeps the date valid in every month.
        if (field == "data")
            return QByteArray::number(number(1, 28)) + '.' + QByteArray::number(number(1, 12)) +
                   '.' + QByteArray::number(year);
        if (field == "idautor")
            return "57";
        if (field == "idwer")
            return maybe(30, "112");
        if (field.contains("imiona"))
            return names(woman ? kWomen : kMen);
        if (field.contains("imie"))
            return pick(woman || (field == "imie1" && chance(50)) ? kWomen : kMen);
        if (field.contains("nazvel"))
            return maybe(10, surname(woman));
        // Any key not matched above gets a surname.
        return surname(woman);
    }

private:
    std::mt19937 m_random;
};

} // namespace

GeneratedIndex generateIndex(IndexKind kind, int rows, unsigned seed)
{
    GeneratedIndex index;
    QByteArrayList fields;
    for (const t_column &column : Catalogue::defaults(kind)) {
        index.titles.append(column.key);
        fields.append(column.key.mid(2));
    }
    index.cells = CellTable(int(fields.size()));
    index.cells.insertRows(0, rows);
    Entries entries(seed);
    for (int row = 0; row < rows; ++row) {
        // 2000 rows to a year: row 1999 is still 1820, row 2000 is 1821.
        const int year = 1820 + row / 2000;
        for (int column = 0; column < fields.size(); ++column)
            index.cells.setCell(row, column, entries.text(fields[column], row, year));
    }
    return index;
}

/*
 * Checks how Dictionaries links catalogue columns to name dictionaries: which key of which kind
 * feeds which dictionary, what a reset empties and what filling from a table adds. Members are
 * reached through dictionariesByName(), which pairs a name with a member pointer, so results can
 * be compared as lists of names. indexOf() builds the input for filling, a table of cells with one
 * tag per column that ties it to the catalogue. The last test chains filling, reset and filling
 * for two kinds on one object, where the order decides what remains.
 */
#include "DictionaryNames.h"
#include "model/Catalogue.h"

#include <QTest>

namespace {

using KeyToName = QMap<QByteArray, QByteArray>;

// Compares addresses, since two empty dictionaries could not be told apart by content. The pointer
// must therefore come from this same object; null or a foreign pointer gives "none".
QByteArray nameOf(const Dictionaries &all, const NameDictionary *dictionary)
{
    for (const auto &[name, member] : dictionariesByName())
        if (&(all.*member) == dictionary)
            return name;
    return "none";
}

// Names of the dictionaries holding entries, in the order of dictionariesByName().
QByteArrayList filled(const Dictionaries &all)
{
    QByteArrayList names;
    for (const auto &[name, member] : dictionariesByName())
        if ((all.*member).size() > 0)
            names.append(name);
    return names;
}

// Keeps the order of dictionariesByName(), as filled() does, so the two lists can be compared
// directly.
QByteArrayList allNames()
{
    QByteArrayList names;
    for (const auto &entry : dictionariesByName())
        names.append(entry.first);
    return names;
}

// Keeps duplicates and the dictionary's own order, so comparing with a list checks both.
QByteArrayList texts(const NameDictionary &dictionary)
{
    QByteArrayList list;
    for (const NameDictionaryEntry &entry : dictionary.entries())
        list.append(entry.BDTekst);
    return list;
}

// A table with one column per key (tag from the kind's catalogue; unknown keys get tag 0) and
// one row per list of cell texts.
struct Index {
    CellTable cells;
    std::vector<int> tags;
};
Index indexOf(IndexKind kind, const QByteArrayList &keys, const QList<QByteArrayList> &rows)
{
    Index index{CellTable(int(keys.size())), {}};
    // A tag is the key's row in the catalogue, not the column's place in the table, so the keys
    // may come in any order.
    for (const QByteArray &key : keys)
        index.tags.push_back(Catalogue::rowWithKey(kind, key));
    index.cells.insertRows(0, int(rows.size()));
    // Each row needs a text for every key, since the lists are read by index without a check of
    // their length.
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < keys.size(); ++column)
            index.cells.setCell(row, column, rows[row][column]);
    return index;
}

} // namespace

class TestDictionaries : public QObject {
    Q_OBJECT
private slots:
    // Every column of each kind's catalogue: those listed feed the named dictionary, all
    // others none.
    void dictionaryForColumn_data()
    {
        QTest::addColumn<IndexKind>("kind");
        // Holds just the keys that feed a dictionary; a column missing here is expected to give
        // "none".
        QTest::addColumn<KeyToName>("fed");
        QTest::newRow("births") << IndexKind::Births
                                << KeyToName{
                                       {"b_imie1", "BDImiona"},       {"b_imieojca", "BDImionaO"},
                                       {"b_imiematki", "BDImionaM"},  {"b_nazorg", "BDNazwiskaOrg"},
                                       {"b_nazwsp", "BDNazwiskaWsp"}, {"b_nazmatki", "BDNazwiskaM"},
                                       {"b_miejsc", "BDMiejscowosc"}};
        // The spouses' own names are kept apart, while fathers' names, mothers' names and mothers'
        // surnames are shared by both sides: 13 keys feed 10 dictionaries.
        QTest::newRow("marriages")
            << IndexKind::Marriages
            << KeyToName{{"m_mimie1", "BDImiona"},       {"m_wimie1", "BDImionaK"},
                         {"m_mimieojca", "BDImionaO"},   {"m_wimieojca", "BDImionaO"},
                         {"m_mimiematki", "BDImionaM"},  {"m_wimiematki", "BDImionaM"},
                         {"m_mnazorg", "BDNazwiskaOrg"}, {"m_wnazorg", "BDNazwiskaOrgK"},
                         {"m_mnazwsp", "BDNazwiskaWsp"}, {"m_wnazwsp", "BDNazwiskaWspK"},
                         {"m_mnazmatki", "BDNazwiskaM"}, {"m_wnazmatki", "BDNazwiskaM"},
                         {"m_miejsc", "BDMiejscowosc"}};
        QTest::newRow("deaths") << IndexKind::Deaths
                                << KeyToName{
                                       {"d_imie1", "BDImiona"},       {"d_imieojca", "BDImionaO"},
                                       {"d_imiematki", "BDImionaM"},  {"d_nazorg", "BDNazwiskaOrg"},
                                       {"d_nazwsp", "BDNazwiskaWsp"}, {"d_nazmatki", "BDNazwiskaM"},
                                       {"d_miejsc", "BDMiejscowosc"}};
    }
    void dictionaryForColumn()
    {
        QFETCH(IndexKind, kind);
        QFETCH(KeyToName, fed);
        Dictionaries all;
        // Walks the catalogue and not the expected map, so a column that feeds a dictionary
        // unexpectedly fails as well.
        for (const t_column &column : Catalogue::defaults(kind))
            QCOMPARE(nameOf(all, all.DictionaryForColumn(kind, column.key)),
                     fed.value(column.key, "none"));
        // Guards the expected table itself: a key written twice would collapse into one in the
        // map, and a key absent from the catalogue is not visited by the loop.
        QCOMPARE(fed.size(), kind == IndexKind::Marriages ? 13 : 7);
    }

    // Rows built close to keys that do feed a dictionary: ignoring the kind, folding case or
    // trimming spaces would turn them into hits.
    void dictionaryForColumnComparesKeysExactly_data()
    {
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("other kind's key") << IndexKind::Births << QByteArray("m_mimie1");
        // "b_imie1" feeds BDImiona for births, so only the kind can account for "none" here.
        QTest::newRow("no index open") << IndexKind::None << QByteArray("b_imie1");
        QTest::newRow("capitals") << IndexKind::Births << QByteArray("B_IMIE1");
        QTest::newRow("trailing space") << IndexKind::Deaths << QByteArray("d_imie1 ");
        QTest::newRow("empty") << IndexKind::Marriages << QByteArray();
    }
    void dictionaryForColumnComparesKeysExactly()
    {
        QFETCH(IndexKind, kind);
        QFETCH(QByteArray, key);
        Dictionaries all;
        QCOMPARE(nameOf(all, all.DictionaryForColumn(kind, key)), QByteArray("none"));
    }

    void resetEmptiesOnlyTheKindsDictionaries_data()
    {
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<QByteArrayList>("kept");
        // No births or deaths column feeds these three, so a reset for those kinds leaves them
        // alone. Marriages feed every dictionary and so keep none.
        const QByteArrayList marriageOnly = {"BDImionaK", "BDNazwiskaOrgK", "BDNazwiskaWspK"};
        QTest::newRow("births") << IndexKind::Births << marriageOnly;
        QTest::newRow("deaths") << IndexKind::Deaths << marriageOnly;
        QTest::newRow("marriages") << IndexKind::Marriages << QByteArrayList{};
        QTest::newRow("none") << IndexKind::None << allNames();
    }
    void resetEmptiesOnlyTheKindsDictionaries()
    {
        QFETCH(IndexKind, kind);
        QFETCH(QByteArrayList, kept);
        Dictionaries all;
        // Each dictionary gets one entry, because filled() could not tell one that was emptied
        // from one that never held anything.
        for (const auto &[name, member] : dictionariesByName())
            (all.*member).add(name);
        all.ResetDictionaries(kind);
        QCOMPARE(filled(all), kept);
    }

    void fillsMarriagesSpousesApartParentsTogether()
    {
        // Columns in the user's order, one without a tag, one without a dictionary.
        const Index index =
            indexOf(IndexKind::Marriages,
                    {"m_wimieojca", "m_uwagi", "m_mimie1", "unknown", "m_wimie1", "m_mimieojca"},
                    {{"Jan", "uwaga", "Piotr", "x", "Anna", "Józef"},
                     {"", "", "Paweł", "y", "Maria", "Jan"}});
        Dictionaries all;
        all.FillDictionaries(IndexKind::Marriages, index.cells, index.tags);
        // No fourth name appears, so the remarks column and the one with tag 0 opened no
        // dictionary of their own; the exact texts below show that "uwaga", "x" and "y" did not
        // slip into these three either.
        QCOMPARE(filled(all), (QByteArrayList{"BDImiona", "BDImionaK", "BDImionaO"}));
        // "Paweł" stands in the second row but comes first, since entries are kept in order of
        // text and not of rows.
        QCOMPARE(texts(all.BDImiona), (QByteArrayList{"Paweł", "Piotr"}));
        QCOMPARE(texts(all.BDImionaK), (QByteArrayList{"Anna", "Maria"}));
        // Both fathers of both rows, the empty cell as an empty entry.
        QCOMPARE(texts(all.BDImionaO), (QByteArrayList{"", "Jan", "Jan", "Józef"}));
    }

    void fillsEveryRowOfEachBirthsDictionary()
    {
        QByteArrayList keys;
        // Takes all births columns, with or without a dictionary, so the columns that feed none
        // are in the table too.
        for (const t_column &column : Catalogue::defaults(IndexKind::Births))
            keys.append(column.key);
        QList<QByteArrayList> rows;
        // The row number modulo 2 runs 0, 1, 0, 1, 0, so each column holds one text three times
        // and another twice.
        for (int row = 0; row < 5; ++row) {
            QByteArrayList cells;
            // The key is part of the text, so an entry shows which column it came from.
            for (const QByteArray &key : keys)
                cells.append(key + QByteArray::number(row % 2));
            rows.append(cells);
        }
        const Index index = indexOf(IndexKind::Births, keys, rows);
        Dictionaries all;
        all.FillDictionaries(IndexKind::Births, index.cells, index.tags);
        const QByteArrayList births = {"BDImiona",      "BDImionaO",   "BDImionaM",
                                       "BDMiejscowosc", "BDNazwiskaM", "BDNazwiskaOrg",
                                       "BDNazwiskaWsp"};
        QByteArrayList expected = allNames();
        // Removing from the full list, rather than writing the names out, leaves them in the order
        // filled() uses, whatever the order in births.
        expected.removeIf([&](const QByteArray &name) { return !births.contains(name); });
        QCOMPARE(filled(all), expected);
        // One births column feeds each of these, so five rows give five entries; repeated texts
        // are not merged.
        for (const auto &[name, member] : dictionariesByName())
            if (births.contains(name))
                QCOMPARE((all.*member).size(), 5);
        // Ordering brings the equal texts together: three from rows 0, 2 and 4, then two from rows
        // 1 and 3.
        QCOMPARE(texts(all.BDNazwiskaWsp),
                 (QByteArrayList{"b_nazwsp0", "b_nazwsp0", "b_nazwsp0", "b_nazwsp1", "b_nazwsp1"}));
    }

    // BDImiona is used by both kinds and BDImionaK by marriages alone, so one column of each is
    // enough to show the difference.
    void marriageOnlyDictionariesOutliveBirthsIndex()
    {
        const Index marriages =
            indexOf(IndexKind::Marriages, {"m_mimie1", "m_wimie1"}, {{"Jan", "Anna"}});
        const Index births = indexOf(IndexKind::Births, {"b_imie1"}, {{"Zofia"}});
        Dictionaries all;
        all.FillDictionaries(IndexKind::Marriages, marriages.cells, marriages.tags);
        // Takes "Jan" out of BDImiona before the births are filled in, but leaves "Anna", as
        // BDImionaK is not a births dictionary.
        all.ResetDictionaries(IndexKind::Births);
        all.FillDictionaries(IndexKind::Births, births.cells, births.tags);
        QCOMPARE(texts(all.BDImiona), QByteArrayList{"Zofia"});
        QCOMPARE(texts(all.BDImionaK), QByteArrayList{"Anna"});
    }
};

// Tables and dictionaries need no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestDictionaries)
#include "tst_dictionaries.moc"

/*
 * Pins down the column catalogue of the three index kinds, births, marriages and deaths: how many
 * columns each has, their keys, captions, places and default visibility, and the lookups between
 * them. The catalogue is static state that tests can change through definition(), so init() puts
 * the defaults back first. Columns are numbered from 1, which leaves 0 free to mean "not found".
 */
#include "model/Catalogue.h"

#include <QSet>
#include <QTest>

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so the order of the tests
    // does not matter.
    void init() { Catalogue::resetToDefaults(); }

    void invariants_data()
    {
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("births") << IndexKind::Births << 19 << QByteArray("b_");
        QTest::newRow("marriages") << IndexKind::Marriages << 26 << QByteArray("m_");
        QTest::newRow("deaths") << IndexKind::Deaths << 19 << QByteArray("d_");
    }
    void invariants()
    {
        QFETCH(IndexKind, kind);
        QFETCH(int, rows);
        QFETCH(QByteArray, prefix);
        QCOMPARE(Catalogue::rowCount(kind), rows);
        QCOMPARE(QByteArray(kindInfo(kind).keyPrefix), prefix);
        // Sets drop duplicates, so their sizes equal the row count below only if every key and
        // every caption is unique within the kind.
        QSet<QByteArray> keys;
        QSet<QString> captions;
        for (int n = 1; n <= rows; ++n) {
            const t_column &c = Catalogue::definition(kind, n);
            QVERIFY2(c.key.startsWith(prefix), c.key.constData());
            keys.insert(c.key);
            captions.insert(c.caption);
            QCOMPARE(c.width, 50);
            QCOMPARE(Catalogue::rowWithPlace(kind, n), n); // default positions: catalogue order
            // Looking a column up by its key, and by its caption, must lead back to the number it
            // was read from.
            QCOMPARE(Catalogue::rowWithKey(kind, c.key), n);
            QCOMPARE(Catalogue::rowWithCaption(kind, c.caption), n);
        }
        QCOMPARE(keys.size(), rows);
        QCOMPARE(captions.size(), rows);
        QVERIFY(Catalogue::positionsArePermutation(kind));
        // The way back: a column's key alone tells which kind it belongs to.
        QCOMPARE(kindFromKeyPrefix(Catalogue::definition(kind, 1).key), kind);
    }

    // Columns the program reaches by number. The first three constants hold for all kinds; the
    // others stand elsewhere in marriages, such as "plik" at 16 instead of 12, so inserting or
    // moving a catalogue column shifts them and fails here.
    void addressedColumns_data()
    {
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<InputKind>("input");
        const QList<QPair<IndexKind, QByteArray>> kinds{
            {IndexKind::Births, "b_"}, {IndexKind::Marriages, "m_"}, {IndexKind::Deaths, "d_"}};
        for (const auto &[kind, p] : kinds) {
            const char *name = kindInfo(kind).keyPrefix;
            const bool m = kind == IndexKind::Marriages;
            // addRow() formats like printf, so the births row is called "b_ lp".
            QTest::addRow("%s lp", name)
                << kind << Catalogue::kRunningNumber << p + "lp" << InputKind::digits;
            QTest::addRow("%s rok", name)
                << kind << Catalogue::kYear << p + "rok" << InputKind::digits;
            QTest::addRow("%s akt", name)
                << kind << Catalogue::kActNumber << p + "aktnr" << InputKind::digits;
            QTest::addRow("%s plik", name)
                << kind << (m ? 16 : 12) << p + "plik" << InputKind::free_text;
            QTest::addRow("%s idautor", name)
                << kind << (m ? 25 : 18) << p + "idautor" << InputKind::digits;
            QTest::addRow("%s data", name)
                << kind << (m ? 18 : 14) << p + "data" << InputKind::date;
        }
    }
    void addressedColumns()
    {
        QFETCH(IndexKind, kind);
        QFETCH(int, number);
        QFETCH(QByteArray, key);
        QFETCH(InputKind, input);
        QCOMPARE(Catalogue::definition(kind, number).key, key);
        QCOMPARE(Catalogue::definition(kind, number).input_kind, input);
        // The accessor and the lookup by key must agree: for births both give 12.
        QCOMPARE(Catalogue::scanFileColumn(kind),
                 Catalogue::rowWithKey(kind, QByteArray(kindInfo(kind).keyPrefix) + "plik"));
        QCOMPARE(Catalogue::indexerIdColumn(kind),
                 Catalogue::rowWithKey(kind, QByteArray(kindInfo(kind).keyPrefix) + "idautor"));
    }

    void defaultVisibility()
    {
        // Every column but L.p., ID autora and ID weryfikującego is shown by default.
        for (IndexKind kind : allKinds) {
            QStringList hidden;
            for (const t_column &c : Catalogue::table(kind))
                if (!c.visible)
                    hidden << c.caption;
            // The order counts too: captions are collected in the order of the table.
            QCOMPARE(hidden, (QStringList{"L.p.", "ID autora", "ID weryfikującego"}));
        }
        QVERIFY(Catalogue::definition(IndexKind::Births, 1).required);
        QVERIFY(!Catalogue::definition(IndexKind::Births, 6).required); // imiona
    }

    void lookupsAreExact()
    {
        // The key exists, but in births; a lookup stays within the kind it is given and respects
        // case.
        QCOMPARE(Catalogue::rowWithKey(IndexKind::Deaths, "b_rok"), 0);
        QCOMPARE(Catalogue::rowWithKey(IndexKind::Births, "B_ROK"), 0);
        QCOMPARE(Catalogue::rowWithCaption(IndexKind::Marriages, "vel (m)"), 9);
        QCOMPARE(Catalogue::rowWithCaption(IndexKind::Marriages, "vel (k)"), 14);
        // Part of a caption is not enough, since two marriage columns begin with "vel".
        QCOMPARE(Catalogue::rowWithCaption(IndexKind::Marriages, "vel"), 0);
        // One past the 19 births columns: the number lookup answers 0 and the pointer lookup
        // nullptr.
        QCOMPARE(Catalogue::rowWithPlace(IndexKind::Births, 20), 0);
        QCOMPARE(Catalogue::findDefinition(IndexKind::Births, 20), nullptr);
        QCOMPARE(Catalogue::findDefinition(IndexKind::None, 1), nullptr);
    }

    void kinds()
    {
        QCOMPARE(kindInfo(IndexKind::Births).saveFilter, "Indeksy urodzeń (*.b.csv)|*.b.csv");
        QCOMPARE(kindInfo(IndexKind::Marriages).settingsSubKey, "Malzenstwa");
        QCOMPARE(kindInfo(IndexKind::Deaths).groupCaption, "Kolumny indeksów zgonów");
        QCOMPARE(openDialogFilter(),
                 "Indeksy urodzeń (*.b.csv)|*.b.csv|Indeksy małżeństw (*.m.csv)|*.m.csv|"
                 "Indeksy zgonów (*.d.csv)|*.d.csv");
        // A byte order mark ahead of the key hides the kind, so it has to be removed before this
        // call. The literal is split because "\xBFb" would be read as one longer hex escape.
        QCOMPARE(kindFromKeyPrefix("\xEF\xBB\xBF"
                                   "b_lp"),
                 IndexKind::None);
        QCOMPARE(kindFromKeyPrefix("B_lp"), IndexKind::None);
        // Only the prefix decides; no column needs to have this key.
        QCOMPARE(kindFromKeyPrefix("m_x"), IndexKind::Marriages);
    }

    void brokenPositionsFallBackPerKind()
    {
        // Place 1 is now taken twice and place 2 by nobody, so the positions are no longer a
        // permutation.
        Catalogue::definition(IndexKind::Births, 2).position = 1; // duplicate place
        Catalogue::definition(IndexKind::Births, 5).visible = false;
        Catalogue::definition(IndexKind::Deaths, 3).visible = false;
        QVERIFY(!Catalogue::positionsArePermutation(IndexKind::Births));
        Catalogue::resetVisibilityAndPositions(IndexKind::Births);
        QVERIFY(Catalogue::positionsArePermutation(IndexKind::Births));
        QVERIFY(Catalogue::definition(IndexKind::Births, 5).visible);
        // The deaths column hidden above stays hidden, which shows that the reset touched births
        // alone.
        QVERIFY(!Catalogue::definition(IndexKind::Deaths, 3).visible);
    }
};

// No widgets are used, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"

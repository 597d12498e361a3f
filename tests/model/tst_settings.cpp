/*
 * Checks how column settings and the configuration travel between the settings store and memory.
 * Loading tests put raw values in the store and call loadAllSettings; for columns they compare the
 * whole catalogue, rendered as one text line per column, with the defaults plus the expected
 * changes. Storing tests go the other way and compare the store's full contents. The catalogue is
 * shared by all tests, so init resets it, and each test creates a TestSettings before it touches
 * the store.
 */
#include "model/Catalogue.h"
#include "model/SettingsStore.h"
#include "support/TestSettings.h"

#include <QSettings>
#include <QTest>

#include <limits>

namespace {

QSettings store()
{
    return QSettings(QStringLiteral("KRQ"), QStringLiteral("Wpisownik"));
}

// Gives for example b_rok_width from the key b_rok; columnSettingsRoundTrip lets the suffix end in
// = to get the start of a contents line.
QString valueName(const t_column &c, const char *suffix)
{
    return QString::fromLatin1(c.key + suffix);
}

// For example b_rok v1 p2 w50. The tab stop is not part of the line, so comparing lines does not
// check it.
QString line(const t_column &c)
{
    return QStringLiteral("%1 v%2 p%3 w%4")
        .arg(QString::fromLatin1(c.key))
        .arg(int(c.visible))
        .arg(c.position)
        .arg(c.width);
}

// The user's settings of every column of the three kinds, one line each.
QStringList catalogueLines()
{
    QStringList lines;
    for (IndexKind kind : allKinds)
        for (const t_column &c : Catalogue::table(kind))
            lines << line(c);
    return lines;
}

// The default lines with the given lines put in place of those of the same key.
QStringList defaultsWith(const QStringList &changed)
{
    QStringList lines;
    for (IndexKind kind : allKinds)
        for (const t_column &c : Catalogue::defaults(kind))
            lines << line(c);
    // A change replaces the whole line, so it must spell out the unchanged values too. When two
    // changes have the same key, the later one wins; positionsFallBackPerKind relies on this for
    // m_uwagi.
    for (const QString &change : changed) {
        const QString key = change.section(u' ', 0, 0);
        const auto at = std::find_if(lines.begin(), lines.end(), [&](const QString &l) {
            return l.section(u' ', 0, 0) == key;
        });
        // Stops the run, since a mistyped key in the expected data would otherwise write past the
        // end of the list.
        if (at == lines.end())
            qFatal("no column %s", qPrintable(key));
        *at = change;
    }
    return lines;
}

const QString B = QStringLiteral("Kolumny/Urodzenia/");
const QString M = QStringLiteral("Kolumny/Malzenstwa/");
const QString D = QStringLiteral("Kolumny/Zgony/");

} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before every data row too, so values loaded for one row cannot leak into
    // the next.
    void init() { Catalogue::resetToDefaults(); }

    void loadsColumnValuesOneByOne_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QStringList>("changed");

        QTest::newRow("empty store") << QVariantMap{} << QStringList{};
        QTest::newRow("only b_rok_visible = 0")
            << QVariantMap{{B + "b_rok_visible", 0}} << QStringList{"b_rok v0 p2 w50"};
        QTest::newRow("any non-zero reads as yes")
            << QVariantMap{{B + "b_lp_visible", 7}, {D + "d_idautor_visible", -1}}
            << QStringList{"b_lp v1 p1 w50", "d_idautor v1 p18 w50"};
        // Zero and the largest 32-bit number are both taken as they are.
        QTest::newRow("widths of each kind")
            << QVariantMap{{B + "b_rok_width", 80},
                           {M + "m_wnazvel_width", 120},
                           {D + "d_idwer_width", 0},
                           {D + "d_lp_width", std::numeric_limits<qint32>::max()}}
            << QStringList{"b_rok v1 p2 w80", "m_wnazvel v1 p14 w120", "d_idwer v0 p19 w0",
                           "d_lp v0 p1 w2147483647"};
        // A number is not picked out of 12px, and empty text is not read as 0.
        QTest::newRow("text ignored") << QVariantMap{{B + "b_rok_width", "abc"},
                                                     {B + "b_rok_visible", "nie"},
                                                     {M + "m_rok_width", "12px"},
                                                     {D + "d_rok_width", ""}}
                                      << QStringList{};
        // The first two lie one beyond the 32-bit range at either end; cut to 32 bits they would
        // wrap round, 2147483648 becoming -2147483648. d_lp is hidden by default, so taking
        // 4294967296 as non-zero would show it.
        QTest::newRow("out of 32 bits ignored")
            << QVariantMap{{B + "b_rok_width", qint64(std::numeric_limits<qint32>::max()) + 1},
                           {M + "m_rok_width", qint64(std::numeric_limits<qint32>::min()) - 1},
                           {D + "d_rok_width", QString("99999999999999999999")},
                           {D + "d_lp_visible", qulonglong(1) << 32}}
            << QStringList{};
        // The type of the stored value decides, even where QVariant could convert it: true would
        // show b_lp, which is hidden by default.
        QTest::newRow("other kinds of value ignored")
            << QVariantMap{{B + "b_rok_width", 3.5},
                           {B + "b_aktnr_width", QStringList{"60", "70"}},
                           {B + "b_imie1_width", QByteArray("60")},
                           {B + "b_lp_visible", true}}
            << QStringList{};
        // b_rok loses its bad width but is still hidden, and b_aktnr keeps its default visibility
        // but takes width 75: each value is judged alone.
        QTest::newRow("bad values do not stop the good ones")
            << QVariantMap{{B + "b_rok_width", "x"},       {B + "b_rok_visible", 0},
                           {B + "b_aktnr_visible", "1e3"}, {B + "b_aktnr_width", 75},
                           {M + "m_plik_width", 3.5},      {M + "m_plik_visible", 0}}
            << QStringList{"b_rok v0 p2 w50", "b_aktnr v1 p3 w75", "m_plik v0 p16 w50"};
        QTest::newRow("values under another kind or outside the groups ignored")
            << QVariantMap{{D + "b_rok_visible", 0},
                           {B + "d_rok_visible", 0},
                           {"b_rok_visible", 0},
                           {"Kolumny/b_rok_width", 90}}
            << QStringList{};
    }
    void loadsColumnValuesOneByOne()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QStringList, changed);
        TestSettings settings;
        TestSettings::put(stored);
        const QStringList before = TestSettings::contents();

        loadAllSettings();

        QCOMPARE(catalogueLines(), defaultsWith(changed));
        QCOMPARE(TestSettings::contents(), before); // loading writes nothing
    }

    // Positions are only taken when they are a permutation of the kind's catalogue numbers;
    // otherwise that kind keeps its default visibility and order, widths are still read, and
    // the other kinds are not affected.
    void positionsFallBackPerKind_data()
    {
        QTest::addColumn<QVariantMap>("positions");
        QTest::addColumn<bool>("taken");

        QTest::newRow("swap") << QVariantMap{{"m_rok_position", 3}, {"m_aktnr_position", 2}}
                              << true;
        QVariantMap reversed;
        // Column n gets position 27 - n, so 1 becomes 26 and 26 becomes 1.
        for (int n = 1; n <= 26; ++n)
            reversed.insert(valueName(Catalogue::definition(IndexKind::Marriages, n), "_position"),
                            27 - n);
        QTest::newRow("reversed") << reversed << true;
        // m_aktnr keeps its default 3, so 3 appears twice and 2 not at all.
        QTest::newRow("duplicate") << QVariantMap{{"m_rok_position", 3}} << false;
        // Moving m_aktnr to 2 avoids a duplicate, so the row is refused for the value outside 1 to
        // 26; the next two rows do the same.
        QTest::newRow("zero") << QVariantMap{{"m_rok_position", 0}, {"m_aktnr_position", 2}}
                              << false;
        QTest::newRow("negative") << QVariantMap{{"m_rok_position", -3}, {"m_aktnr_position", 2}}
                                  << false;
        QTest::newRow("beyond the row count")
            << QVariantMap{{"m_rok_position", 27}, {"m_aktnr_position", 2}} << false;
    }
    void positionsFallBackPerKind()
    {
        QFETCH(QVariantMap, positions);
        QFETCH(bool, taken);
        TestSettings settings;
        // Beside the positions under test go a visibility and a width of the same kind, and valid
        // values of the other two kinds, to show how far a fallback reaches.
        QVariantMap stored{{M + "m_lp_visible", 1},
                           {M + "m_uwagi_width", 90},
                           {B + "b_rok_visible", 0},
                           {D + "d_rok_position", 3},
                           {D + "d_aktnr_position", 2}};
        for (auto it = positions.cbegin(); it != positions.cend(); ++it)
            stored.insert(M + it.key(), it.value());
        TestSettings::put(stored);

        loadAllSettings();

        // Expected after a fallback: m_uwagi still gets its width, while the stored m_lp_visible
        // is dropped with the positions and so has no line here.
        QStringList changed{"m_uwagi v1 p17 w90", "b_rok v0 p2 w50", "d_rok v1 p3 w50",
                            "d_aktnr v1 p2 w50"};
        if (taken) {
            // Each column is copied, so the defaults stay as they are. These lines cover every
            // column of the kind, and the m_uwagi one replaces the line given above.
            for (t_column c : Catalogue::defaults(IndexKind::Marriages)) {
                c.position = positions.value(valueName(c, "_position"), c.position).toInt();
                c.visible = c.visible || c.key == "m_lp";
                c.width = c.key == "m_uwagi" ? 90 : c.width;
                changed << line(c);
            }
        }
        QCOMPARE(catalogueLines(), defaultsWith(changed));
        QVERIFY(Catalogue::positionsArePermutation(IndexKind::Marriages));
    }

    void loadsConfiguration_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QVariant>("uzupRok"); // invalid: absent
        QTest::addColumn<QVariant>("uzupAkt");
        QTest::addColumn<QVariant>("autorId");

        QTest::newRow("empty store") << QVariantMap{} << QVariant() << QVariant() << QVariant();
        QTest::newRow("7 reads as yes, ID 0 is an ID")
            << QVariantMap{{"UzupRok", 7}, {"UzupAkt", 0}, {"AutorID", 0}} << QVariant(true)
            << QVariant(false) << QVariant(0);
        QTest::newRow("negative") << QVariantMap{{"UzupAkt", -1},
                                                 {"AutorID", std::numeric_limits<qint32>::min()}}
                                  << QVariant() << QVariant(true)
                                  << QVariant(std::numeric_limits<qint32>::min());
        QTest::newRow("wrong values ignored one by one")
            << QVariantMap{{"UzupRok", "tak"}, {"UzupAkt", 1}, {"AutorID", "12a"}} << QVariant()
            << QVariant(true) << QVariant();
        // 1 << 31 is 2147483648, one above the largest 32-bit value.
        QTest::newRow("ID out of 32 bits")
            << QVariantMap{{"AutorID", qint64(1) << 31}, {"UzupRok", 0}} << QVariant(false)
            << QVariant() << QVariant();
        QTest::newRow("inside a column group ignored")
            << QVariantMap{{B + "UzupRok", 1}, {"Kolumny/AutorID", 5}} << QVariant() << QVariant()
            << QVariant();
    }
    void loadsConfiguration()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QVariant, uzupRok);
        QFETCH(QVariant, uzupAkt);
        QFETCH(QVariant, autorId);
        TestSettings settings;
        TestSettings::put(stored);

        const StoredConfiguration loaded = loadAllSettings();

        // An empty optional becomes an invalid QVariant, which keeps an absent value apart from a
        // stored 0 or false.
        auto asVariant = [](auto optional) {
            return optional ? QVariant::fromValue(*optional) : QVariant();
        };
        QCOMPARE(asVariant(loaded.uzupRok), uzupRok);
        QCOMPARE(asVariant(loaded.uzupAkt), uzupAkt);
        QCOMPARE(asVariant(loaded.autorId), autorId);
    }

    void storesConfiguration_data()
    {
        QTest::addColumn<QVariant>("storedBefore"); // AutorID already in the store
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("storedAfter");

        QTest::newRow("57") << QVariant() << "57" << QVariant(57);
        QTest::newRow("leading zeros") << QVariant(3) << "007" << QVariant(7);
        QTest::newRow("blanks around") << QVariant() << " 42 " << QVariant(42);
        QTest::newRow("signed") << QVariant() << "-3" << QVariant(-3);
        QTest::newRow("plus") << QVariant() << "+8" << QVariant(8);
        QTest::newRow("32-bit limit")
            << QVariant() << "-2147483648" << QVariant(std::numeric_limits<qint32>::min());
        // Empty text leaves the stored ID alone rather than removing it.
        QTest::newRow("empty keeps the stored ID") << QVariant(12) << "" << QVariant(12);
        QTest::newRow("empty with nothing stored") << QVariant() << "" << QVariant();
        QTest::newRow("letters") << QVariant(12) << "12a" << QVariant(12);
        QTest::newRow("sign alone") << QVariant(12) << "-" << QVariant(12);
        QTest::newRow("blank inside") << QVariant(12) << "1 000" << QVariant(12);
        QTest::newRow("hexadecimal") << QVariant(12) << "0x1F" << QVariant(12);
        // U+0665 is the Arabic-Indic digit five, a digit in Unicode but not accepted in an ID.
        QTest::newRow("other digits") << QVariant(12) << "\u0665" << QVariant(12);
        QTest::newRow("beyond 32 bits") << QVariant(12) << "2147483648" << QVariant(12);
    }
    void storesConfiguration()
    {
        QFETCH(QVariant, storedBefore);
        QFETCH(QString, text);
        QFETCH(QVariant, storedAfter);
        TestSettings settings;
        if (storedBefore.isValid())
            TestSettings::put({{"AutorID", storedBefore}});

        storeConfiguration(true, false, text);

        // Both flags are stored even when the text is refused. The list is in name order, so
        // AutorID goes in front.
        QStringList expected{"UzupAkt=0", "UzupRok=1"};
        if (storedAfter.isValid())
            expected.prepend("AutorID=" + storedAfter.toString());
        QCOMPARE(TestSettings::contents(), expected);
        // With no ID both sides give an empty string, one from the missing value and one from the
        // invalid QVariant.
        QCOMPARE(store().value("AutorID").toString(), storedAfter.toString());
    }

    void columnSettingsRoundTrip()
    {
        TestSettings settings;
        // A swap keeps the positions a permutation; otherwise loading would fall back to the
        // default order and visibility.
        std::swap(Catalogue::definition(IndexKind::Marriages, 2).position,
                  Catalogue::definition(IndexKind::Marriages, 3).position);
        Catalogue::definition(IndexKind::Marriages, 1).visible = true;
        Catalogue::definition(IndexKind::Marriages, 17).visible = false;
        Catalogue::definition(IndexKind::Marriages, 17).width = 99; // not part of these settings
        const QStringList chosen = catalogueLines();

        storeColumnSettings(IndexKind::Marriages);

        QStringList expected;
        for (const t_column &c : Catalogue::table(IndexKind::Marriages))
            expected << M + valueName(c, "_position=") + QString::number(c.position)
                     << M + valueName(c, "_visible=") + QString::number(int(c.visible))
                     << M + valueName(c, "_tabstop=") + QString::number(int(c.tabstop));
        // The loop adds position, visibility and tab stop column by column, so the list is sorted
        // to match the order of contents().
        expected.sort();
        QCOMPARE(TestSettings::contents(), expected);

        // Clears the chosen values from memory, so that what is compared next comes from the
        // store.
        Catalogue::resetToDefaults();
        loadAllSettings();
        QStringList withoutWidth = chosen;
        // The width 99 was not stored, so after the reset it is back at the default 50.
        withoutWidth.replaceInStrings("m_uwagi v0 p17 w99", "m_uwagi v0 p17 w50");
        QCOMPARE(catalogueLines(), withoutWidth);
    }

    void storesColumnWidths()
    {
        TestSettings settings;
        // Tags 0 and 20 match no births column and must be skipped without stopping the others.
        const std::vector<std::pair<int, int>> tagAndWidth{{3, 120}, {1, 40}, {0, 99}, {20, 10}};

        storeColumnWidths(IndexKind::None, tagAndWidth);
        QCOMPARE(TestSettings::contents(), QStringList{});
        QCOMPARE(catalogueLines(), defaultsWith({}));

        // Changes the catalogue in memory as well as the store, with one _width value for each
        // known tag.
        storeColumnWidths(IndexKind::Births, tagAndWidth);
        const QStringList changed{"b_aktnr v1 p3 w120", "b_lp v0 p1 w40"};
        QCOMPARE(catalogueLines(), defaultsWith(changed));
        QCOMPARE(TestSettings::contents(),
                 (QStringList{B + "b_aktnr_width=120", B + "b_lp_width=40"}));

        Catalogue::resetToDefaults();
        loadAllSettings();
        QCOMPARE(catalogueLines(), defaultsWith(changed));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settings.moc"

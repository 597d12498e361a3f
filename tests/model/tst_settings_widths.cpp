#include "app/MainWindow.h"
#include "grid/IndexColumns.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSettings.h"

#include <QHeaderView>
#include <QSettings>
#include <QTest>

namespace {

// Every births width in the store: 50 but for the given "key=width" lines.
QStringList birthsWidthsWith(const QStringList &changed)
{
    QStringList lines;
    for (const t_column &c : Catalogue::defaults(IndexKind::Births)) {
        const QString name = QString::fromLatin1(c.key + "_width");
        const auto at = std::find_if(changed.begin(), changed.end(),
                                     [&](const QString &l) { return l.startsWith(name + u'='); });
        lines << QStringLiteral("Kolumny/Urodzenia/") + (at != changed.end() ? *at : name + "=50");
    }
    lines.sort();
    return lines;
}

int columnWithTag(const IndexGrid &grid, int tag)
{
    for (int c = 0; c < grid.ColCount(); ++c)
        if (grid.columnTag(c) == tag)
            return c;
    return -1;
}

// Drags the right edge of a column's header by dx pixels, as the user widens a column.
void dragColumnEdge(IndexGrid &grid, int c, int dx)
{
    QHeaderView *header = grid.horizontalHeader();
    const QPoint edge(header->sectionViewportPosition(c) + header->sectionSize(c) - 1,
                      header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
    QTest::mouseMove(header->viewport(), edge + QPoint(dx / 2, 0));
    QTest::mouseMove(header->viewport(), edge + QPoint(dx, 0));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, edge + QPoint(dx, 0));
}

} // namespace

class TestStoredWidths : public QObject {
    Q_OBJECT
private slots:
    void init() { Catalogue::resetToDefaults(); }

    // Hide a widened column, store the widths (as new, open, save and close do), build a new
    // grid and show the column again: it is as wide as before it was hidden.
    void hiddenColumnKeepsItsWidth()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        StoreColumnWidths(form.grid()); // no index open: nothing to store
        QCOMPARE(TestSettings::contents(), QStringList{});
        BuildColumns(form.grid(), IndexKind::Births);
        form.grid().show();
        int rok = columnWithTag(form.grid(), Catalogue::kYear);
        dragColumnEdge(form.grid(), rok, 40);
        QCOMPARE(form.grid().columnOwnWidth(rok), 90);

        Catalogue::definition(IndexKind::Births, Catalogue::kYear).visible = false;
        ArrangeColumns(form.grid(), IndexKind::Births);
        QVERIFY(!form.grid().isColumnVisible(rok));

        StoreColumnWidths(form.grid());
        QCOMPARE(TestSettings::contents(), birthsWidthsWith({"b_rok_width=90"}));
        QCOMPARE(Catalogue::definition(IndexKind::Births, Catalogue::kYear).width, 90);

        BuildColumns(form.grid(), IndexKind::Births);
        Catalogue::definition(IndexKind::Births, Catalogue::kYear).visible = true;
        ArrangeColumns(form.grid(), IndexKind::Births);
        rok = columnWithTag(form.grid(), Catalogue::kYear);
        QVERIFY(form.grid().isColumnVisible(rok));
        QCOMPARE(form.grid().horizontalHeader()->sectionSize(rok), 90);
    }

    // The width goes to the definition the column shows, wherever the user put it.
    void widthsFollowTheColumnsNotTheirPlaces()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        std::swap(Catalogue::definition(IndexKind::Births, Catalogue::kYear).position,
                  Catalogue::definition(IndexKind::Births, Catalogue::kActNumber).position);
        BuildColumns(form.grid(), IndexKind::Births);
        form.grid().show();
        QCOMPARE(form.grid().columnTag(1), Catalogue::kActNumber);

        dragColumnEdge(form.grid(), 1, 30);
        StoreColumnWidths(form.grid());

        QCOMPARE(TestSettings::contents(), birthsWidthsWith({"b_aktnr_width=80"}));
        QCOMPARE(Catalogue::definition(IndexKind::Births, Catalogue::kActNumber).width, 80);
        QCOMPARE(Catalogue::definition(IndexKind::Births, Catalogue::kYear).width, 50);
    }
};

QTEST_MAIN(TestStoredWidths)
#include "tst_settings_widths.moc"

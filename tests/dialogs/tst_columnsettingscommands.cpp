/*
 * Runs the main window's column settings commands from the menu to the result: an action is
 * triggered, a scripted user works the dialog, and the outcome is read from the catalogue, the
 * settings store and the open grid. Each test creates a TestSettings, then a prompter, then the
 * form that takes the prompter, and runCommand queues the script before the action fires. Grid
 * tests take a snapshot with gridColumns, edit that copy into the expected state and compare whole
 * lists, so a stray change in another column fails too.
 */
#include "ColumnListEvents.h"
#include "app/MainWindow.h"
#include "dialogs/ColumnSettingsDialog.h"
#include "grid/IndexColumns.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/CellTable.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSettings.h"

#include <QAction>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

// Opens the stored settings afresh, while the caller's TestSettings is alive. QSettings cannot be
// copied, so the object is returned as a temporary that is built directly in the caller.
QSettings store()
{
    return QSettings(QStringLiteral("KRQ"), QStringLiteral("Wpisownik"));
}

// One column of the open grid as the user sees it and as it will be saved.
struct GridColumn {
    int tag;
    bool visible;
    int width;
    QString title;
    QByteArray cell; // first data row, read from the cell store the writer saves
    bool operator==(const GridColumn &) const = default;
};

QList<GridColumn> gridColumns(const IndexGrid &grid)
{
    QList<GridColumn> columns;
    // cells() counts data rows from 0, so row 0 here is the row that openBirthsIndex fills as grid
    // row 1.
    for (int c = 0; c < grid.ColCount(); ++c)
        columns.append({grid.columnTag(c), grid.isColumnVisible(c), grid.columnOwnWidth(c),
                        grid.columnTitle(c), grid.cells().cell(0, c).toByteArray()});
    return columns;
}

// A births index in the grid: distinct widths and one data row of distinct texts.
void openBirthsIndex(MainWindow &form)
{
    BuildColumns(form.grid(), IndexKind::Births);
    IndexGrid &grid = form.grid();
    for (int c = 0; c < grid.ColCount(); ++c) {
        // Text and width both come from the tag, so a column can be recognised after a move: tag 3
        // gets "text 3" and width 43. A cell or width left behind by a reorder then shows up as a
        // difference.
        grid.setCell(c, 1, "text " + QByteArray::number(grid.columnTag(c)));
        grid.setColumnOwnWidth(c, 40 + grid.columnTag(c));
    }
}

// Runs a menu command whose dialog gets the script; returns the kind of the dialog shown.
IndexKind runCommand(MainWindow &form, ScriptedPrompter &prompter, const char *menuItem,
                     const std::function<void(ColumnSettingsDialog &)> &script)
{
    IndexKind shown = IndexKind::None;
    // The answer has to be queued before trigger(), which opens the dialog. The lambda holds
    // references to shown and script, and both live until this function returns.
    prompter.answerDialog([&](QDialog &dialog) {
        auto &settings = static_cast<ColumnSettingsDialog &>(dialog);
        shown = settings.kind();
        script(settings);
    });
    form.findChild<QAction *>(QLatin1String(menuItem))->trigger();
    // QFAIL contains a plain return, which does not compile in a function with a result. qFail
    // records the failure and goes on, so the caller still receives None.
    if (!prompter.allConsumed())
        QTest::qFail("the dialog was not shown", __FILE__, __LINE__);
    return shown;
}

} // namespace

class TestColumnSettingsCommands : public QObject {
    Q_OBJECT
private slots:
    // A confirmed dialog changes the static catalogue. Without this reset, akt moved to position 2
    // in one test would break the check for 3 in another.
    void init() { Catalogue::resetToDefaults(); }

    void okStoresEveryDefinitionOfTheKind_data()
    {
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<IndexKind>("kind");
        QTest::newRow("births") << "birthsColumnSettings" << IndexKind::Births;
        QTest::newRow("marriages") << "marriagesColumnSettings" << IndexKind::Marriages;
        QTest::newRow("deaths") << "deathsColumnSettings" << IndexKind::Deaths;
    }
    void okStoresEveryDefinitionOfTheKind()
    {
        QFETCH(QString, menuItem);
        QFETCH(IndexKind, kind);
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        const IndexKind shown =
            runCommand(form, prompter, qPrintable(menuItem), [](ColumnSettingsDialog &dialog) {
                clickItem(dialog.columnList(), "akt");
                QTest::mouseClick(dialog.arrows()->upButton(), Qt::LeftButton);
                QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            });
        QCOMPARE(shown, kind);
        QCOMPARE(Catalogue::definition(kind, Catalogue::kActNumber).position, 2);

        QSettings stored = store();
        // Each column has three keys, so the 19 births columns give 57. Comparing the complete key
        // lists also proves that the command wrote nothing outside this kind's group.
        QStringList expectedKeys;
        for (const t_column &column : Catalogue::table(kind))
            for (const char *suffix : {"_visible", "_position", "_tabstop"})
                expectedKeys << "Kolumny/" + kindInfo(kind).settingsSubKey + '/' +
                                    QString::fromLatin1(column.key + suffix);
        QStringList storedKeys = stored.allKeys();
        expectedKeys.sort();
        storedKeys.sort();
        QCOMPARE(storedKeys, expectedKeys);

        stored.beginGroup("Kolumny/" + kindInfo(kind).settingsSubKey);
        for (const t_column &column : Catalogue::table(kind)) {
            QCOMPARE(stored.value(QString::fromLatin1(column.key + "_visible")).toInt(),
                     int(column.visible));
            QCOMPARE(stored.value(QString::fromLatin1(column.key + "_position")).toInt(),
                     column.position);
        }
    }

    void cancelStoresNothing()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        runCommand(form, prompter, "birthsColumnSettings", [](ColumnSettingsDialog &dialog) {
            clickItem(dialog.columnList(), "akt");
            QTest::mouseClick(dialog.arrows()->upButton(), Qt::LeftButton);
            QTest::keyClick(dialog.columnList(), Qt::Key_Escape);
        });
        // An empty store shows more than a dropped edit: building the form and opening the dialog
        // wrote nothing either.
        QCOMPARE(store().allKeys(), QStringList());
        QCOMPARE(Catalogue::definition(IndexKind::Births, Catalogue::kActNumber).position, 3);
    }

    void hidingAColumnKeepsItsCells()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        openBirthsIndex(form);
        QList<GridColumn> expected = gridColumns(form.grid());
        runCommand(form, prompter, "birthsColumnSettings", [](ColumnSettingsDialog &dialog) {
            clickCheckBox(dialog.columnList(), "imiona");
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        });
        // L.p. starts hidden. A check change by the user marks the required columns again, so this
        // single click hides one column and shows another.
        expected[0].visible = true;  // L.p.: marked again by the change
        expected[5].visible = false; // imiona
        QCOMPARE(gridColumns(form.grid()), expected);
    }

    void reorderFollowsInOpenGrid_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("Enter") << true;
        QTest::newRow("Esc") << false;
    }
    void reorderFollowsInOpenGrid()
    {
        QFETCH(bool, confirm);
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        openBirthsIndex(form);
        QList<GridColumn> expected = gridColumns(form.grid());
        runCommand(form, prompter, "birthsColumnSettings", [confirm](ColumnSettingsDialog &dialog) {
            clickItem(dialog.columnList(), "L.p.");
            pressArrows(dialog, "dd");
            QTest::keyClick(dialog.columnList(), confirm ? Qt::Key_Return : Qt::Key_Escape);
        });
        if (confirm)
            expected.move(0, 2); // rok, akt, L.p., with their widths, titles and cells
        QCOMPARE(gridColumns(form.grid()), expected);
        QCOMPARE(Catalogue::definition(IndexKind::Births, Catalogue::kRunningNumber).position,
                 confirm ? 3 : 1);
    }

    void otherKindLeavesOpenGridAlone()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        openBirthsIndex(form);
        const QList<GridColumn> before = gridColumns(form.grid());
        runCommand(form, prompter, "marriagesColumnSettings", [](ColumnSettingsDialog &dialog) {
            clickItem(dialog.columnList(), "vel (k)");
            pressArrows(dialog, "u");
            clickCheckBox(dialog.columnList(), "imiona (m)");
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        });
        QCOMPARE(gridColumns(form.grid()), before);
        QCOMPARE(form.document().kind(), IndexKind::Births);

        // The next marriages index takes the new settings.
        BuildColumns(form.grid(), IndexKind::Marriages);
        const IndexGrid &grid = form.grid();
        QList<int> tags;
        QList<int> hidden;
        for (int c = 0; c < grid.ColCount(); ++c) {
            tags << grid.columnTag(c);
            if (!grid.isColumnVisible(c))
                hidden << grid.columnTag(c);
        }
        // vel (k) has tag 14, and one step up puts it before 13. Index 10 is the eleventh column,
        // so the slice covers positions 11 to 14.
        QCOMPARE(tags.mid(10, 4), (QList<int>{11, 12, 14, 13}));
        // Tag 6 is the unticked imiona (m), while 25 and 26 are the ID columns, which start
        // unmarked. L.p. is absent because the same click marked it again.
        QCOMPARE(hidden, (QList<int>{6, 25, 26}));
    }
};

QTEST_MAIN(TestColumnSettingsCommands)
#include "tst_columnsettingscommands.moc"

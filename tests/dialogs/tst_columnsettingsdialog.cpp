/*
 * Exercises the column settings dialog by itself, with the catalogue as the place it reads from
 * and writes to. runDialog shows a dialog modally and runs the test's script while it is open, so
 * checks on the list sit inside the script and checks on the catalogue follow it. Together the
 * tests pin down one cycle: a showing fills the list from the catalogue, clicks and arrows change
 * only the list, and confirming writes marks and order back as positions counted from 1. Small
 * helpers reduce both sides to plain lists that can be compared whole.
 */
#include "ButtonStrip.h"
#include "ColumnListEvents.h"
#include "dialogs/ColumnSettingsDialog.h"
#include "model/Catalogue.h"
#include "support/ScriptedPrompter.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The caller owns the dialog even when it has a parent, so it must be destroyed before that
// parent. In layoutAndPlacement this holds because the dialog is declared after the main window. A
// kind other than births or marriages gives a deaths dialog.
std::unique_ptr<ColumnSettingsDialog> makeDialog(IndexKind kind, QWidget *parent)
{
    switch (kind) {
    case IndexKind::Births:
        return std::make_unique<ColumnSettingsDialog>(IndexKind::Births, parent);
    case IndexKind::Marriages:
        return std::make_unique<ColumnSettingsDialog>(IndexKind::Marriages, parent);
    default:
        return std::make_unique<ColumnSettingsDialog>(IndexKind::Deaths, parent);
    }
}

QStringList captions(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// Captions come out in row order, so moving an item can reorder the result without changing its
// members. Anything short of a full check mark counts as unchecked.
QStringList uncheckedCaptions(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->checkState() != Qt::Checked)
            texts << list->item(row)->text();
    return texts;
}

// Reads the selection and not the current row, because a list can have a current item while
// nothing is selected. The result is -1 when there is no selection.
int selectedRow(const QListWidget *list)
{
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

// Shows the dialog through the prompter, runs the script on it and returns the result.
int runDialog(ColumnSettingsDialog &dialog, const std::function<void()> &script)
{
    // The script is captured by reference. That holds because exec() hands back the dialog's
    // result, so the script has finished while the caller's function object still exists.
    ScriptedPrompter prompter;
    prompter.answerDialog([&script](QDialog &) { script(); });
    return prompter.exec(dialog);
}

// The part of a column definition that these tests follow, with memberwise comparison so that
// QCOMPARE can check a whole table at once.
struct Setting {
    bool visible;
    int position;
    bool operator==(const Setting &) const = default;
};

// Entries follow the table and not the screen. After a reorder entry 0 of births is still L.p.,
// and only its position number differs, so expected lists are indexed by table order.
QList<Setting> settingsOf(const std::vector<t_column> &columns)
{
    QList<Setting> result;
    for (const t_column &column : columns)
        result.append({column.visible, column.position});
    return result;
}

// Screen order at default positions. The deaths dialog is compared with this same list, so a
// caption edited here has to be right for both kinds.
const QStringList kBirthsDefaultOrder{"L.p.",
                                      "rok",
                                      "akt",
                                      "sufix",
                                      "1 imię",
                                      "imiona",
                                      "nazwisko (org)",
                                      "nazwisko (wsp)",
                                      "vel",
                                      "płeć",
                                      "miejscowość",
                                      "plik",
                                      "uwagi",
                                      "data",
                                      "imię ojca",
                                      "imię matki",
                                      "nazwisko matki",
                                      "ID autora",
                                      "ID weryfikującego"};
// L.p. starts unmarked although it is a required column. The first check change by the user marks
// it, so expected lists after such a change leave it out.
const QStringList kDefaultUnchecked{"L.p.", "ID autora", "ID weryfikującego"};

} // namespace

class TestColumnSettingsDialog : public QObject {
    Q_OBJECT
private slots:
    // Several tests confirm changes to the static catalogue, and the expected positions are
    // counted from the defaults. The reset therefore runs before each test and each data row.
    void init() { Catalogue::resetToDefaults(); }

    void layoutAndPlacement_data()
    {
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<QString>("groupCaption");
        QTest::addColumn<bool>("centred");
        QTest::newRow("births") << IndexKind::Births << "Kolumny indeksów urodzeń" << true;
        QTest::newRow("marriages") << IndexKind::Marriages << "Kolumny indeksów małżeństw" << false;
        QTest::newRow("deaths") << IndexKind::Deaths << "Kolumny indeksów zgonów" << false;
    }
    void layoutAndPlacement()
    {
        QFETCH(IndexKind, kind);
        QFETCH(QString, groupCaption);
        QFETCH(bool, centred);
        QWidget mainWindow;
        mainWindow.setGeometry(40, 30, 711, 508);
        mainWindow.show();
        // The window has to be on screen first, because the births dialog is later compared with
        // the centre of its frame.
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        auto dialog = makeDialog(kind, &mainWindow);
        QCOMPARE(dialog->kind(), kind);

        runDialog(*dialog, [&] {
            QCOMPARE(dialog->windowTitle(), "Kolumny");
            // The designed sizes are the least; the border stays fixed.
            QVERIFY(dialog->width() >= 247 && dialog->height() >= 407);
            // Equal limits mean that the user cannot resize the dialog.
            QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
            QCOMPARE(dialog->group()->title(), groupCaption);
            // The group box takes the full width, from the top edge down to the row where the
            // button strip starts.
            QCOMPARE(dialog->group()->geometry(),
                     QRect(0, 0, dialog->width(), dialog->buttons()->y()));
            const QRect list = dialog->columnList()->geometry();
            const QRect arrows = dialog->arrows()->geometry();
            QCOMPARE(dialog->columnList()->parentWidget(), dialog->group());
            QCOMPARE(dialog->arrows()->parentWidget(), dialog->group());
            QVERIFY(list.width() >= 184 && list.height() >= 320);
            QCOMPARE(arrows.size(), QSize(25, 46));
            QVERIFY(list.right() < arrows.left());
            QVERIFY(list.top() < arrows.top() && arrows.bottom() < list.bottom());
            verifyButtonStrip(*dialog, dialog->buttons(), dialog->okButton(),
                              dialog->cancelButton());
            QCOMPARE(dialog->okButton()->text(), "&OK");
            QCOMPARE(dialog->cancelButton()->text(), "Cancel");
            QVERIFY(dialog->okButton()->isDefault());
            if (centred) {
                // Both frames are measured with their borders. The horizontal and vertical offsets
                // are added up, so (1, 1) passes with 2 while (2, 1) gives 3 and fails.
                const QPoint offset =
                    dialog->frameGeometry().center() - mainWindow.frameGeometry().center();
                QVERIFY2(offset.manhattanLength() <= 2, "not centred over the main window");
            } else {
                QCOMPARE(dialog->pos(), QPoint(380, 193));
            }
        });
    }

    void listsCatalogueInScreenOrder_data()
    {
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("lastTwo");
        QTest::newRow("births") << IndexKind::Births << 19
                                << QStringList{"ID autora", "ID weryfikującego"};
        QTest::newRow("marriages")
            << IndexKind::Marriages << 26 << QStringList{"ID autora", "ID weryfikującego"};
        QTest::newRow("deaths") << IndexKind::Deaths << 19
                                << QStringList{"ID autora", "ID weryfikującego"};
    }
    void listsCatalogueInScreenOrder()
    {
        QFETCH(IndexKind, kind);
        QFETCH(int, count);
        QFETCH(QStringList, lastTwo);
        auto dialog = makeDialog(kind, nullptr);
        runDialog(*dialog, [&] {
            const QStringList shown = captions(dialog->columnList());
            QCOMPARE(shown.size(), count);
            // Births and deaths share their captions, so both are checked in full. The 26
            // marriages columns are checked by count, the first four and the last two.
            if (kind != IndexKind::Marriages)
                QCOMPARE(shown, kBirthsDefaultOrder);
            QCOMPARE(shown.mid(0, 4), (QStringList{"L.p.", "rok", "akt", "sufix"}));
            QCOMPARE(shown.mid(count - 2), lastTwo);
            QCOMPARE(uncheckedCaptions(dialog->columnList()), kDefaultUnchecked);
            QCOMPARE(selectedRow(dialog->columnList()), -1);
        });
    }

    void checkMarks_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QStringList>("unchecked");
        const QStringList ids{"ID autora", "ID weryfikującego"};
        // The click on rok is undone, and L.p. is missing from the expected lists of all rows,
        // because a change to one item marks the required ones again. The ID columns and imiona
        // stay as the user left them.
        QTest::newRow("required rok stays") << "rok" << false << ids;
        QTest::newRow("imiona goes") << "imiona" << false << QStringList{"imiona"} + ids;
        QTest::newRow("imiona by space") << "imiona" << true << QStringList{"imiona"} + ids;
        QTest::newRow("ID autora on") << "ID autora" << false << QStringList{"ID weryfikującego"};
        QTest::newRow("L.p. on") << "L.p." << false << ids;
        QTest::newRow("L.p. on by space") << "L.p." << true << ids;
    }
    void checkMarks()
    {
        QFETCH(QString, caption);
        QFETCH(bool, byKey);
        QFETCH(QStringList, unchecked);
        ColumnSettingsDialog dialog(IndexKind::Births, nullptr);
        runDialog(dialog, [&] {
            QListWidget *list = dialog.columnList();
            if (byKey) {
                // Space acts on the current item, so the click must come first. It has to leave
                // the mark alone, otherwise Space would toggle it back and the expected list would
                // not match.
                clickItem(list, caption);
                QTest::keyClick(list, Qt::Key_Space);
            } else {
                clickCheckBox(list, caption);
            }
            QCOMPARE(uncheckedCaptions(list), unchecked);
            // A second change by the user is checked again the same way.
            clickCheckBox(list, "rok");
            QCOMPARE(uncheckedCaptions(list), unchecked);
        });
    }

    void requiredMarkFollowsMovedItem()
    {
        ColumnSettingsDialog dialog(IndexKind::Births, nullptr);
        runDialog(dialog, [&] {
            QListWidget *list = dialog.columnList();
            clickItem(list, "L.p.");
            pressArrows(dialog, "ddd");
            // Moving is no check change: "L.p." keeps its missing mark.
            QCOMPARE(list->item(3)->text(), "L.p.");
            QCOMPARE(uncheckedCaptions(list), kDefaultUnchecked);
            clickCheckBox(list, "płeć");
            QCOMPARE(uncheckedCaptions(list),
                     (QStringList{"płeć", "ID autora", "ID weryfikującego"}));
            // L.p. went from row 0 to row 3 and is marked there, which shows that required columns
            // are recognised by their item and not by a fixed row.
            QCOMPARE(list->item(3)->checkState(), Qt::Checked);
        });
    }

    void arrows_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("presses");
        QTest::addColumn<QStringList>("firstFour");
        QTest::addColumn<QStringList>("lastTwo");
        // The row selected afterwards, counted from 0, or -1 for none. Selection travels with the
        // item: two steps down from row 0 give 2, while pressing against an end leaves 0 or 18.
        QTest::addColumn<int>("selected");
        const QStringList top{"L.p.", "rok", "akt", "sufix"};
        const QStringList bottom{"ID autora", "ID weryfikującego"};
        QTest::newRow("L.p. down twice")
            << "L.p."
            << "dd" << QStringList{"rok", "akt", "L.p.", "sufix"} << bottom << 2;
        QTest::newRow("akt up") << "akt"
                                << "u" << QStringList{"L.p.", "akt", "rok", "sufix"} << bottom << 1;
        QTest::newRow("first up") << "L.p."
                                  << "u" << top << bottom << 0;
        QTest::newRow("last down") << "ID weryfikującego"
                                   << "d" << top << bottom << 18;
        QTest::newRow("last up") << "ID weryfikującego"
                                 << "u" << top << QStringList{"ID weryfikującego", "ID autora"}
                                 << 17;
        QTest::newRow("down and back") << "rok"
                                       << "du" << top << bottom << 1;
        QTest::newRow("nothing selected") << ""
                                          << "udd" << top << bottom << -1;
    }
    void arrows()
    {
        QFETCH(QString, select);
        QFETCH(QString, presses);
        QFETCH(QStringList, firstFour);
        QFETCH(QStringList, lastTwo);
        QFETCH(int, selected);
        ColumnSettingsDialog dialog(IndexKind::Births, nullptr);
        runDialog(dialog, [&] {
            QListWidget *list = dialog.columnList();
            // An empty caption skips the click, so the arrows are pressed with nothing selected
            // and must leave the list as it was.
            if (!select.isEmpty())
                clickItem(list, select);
            pressArrows(dialog, presses);
            const QStringList shown = captions(list);
            QCOMPARE(shown.size(), 19);
            QCOMPARE(shown.mid(0, 4), firstFour);
            QCOMPARE(shown.mid(17), lastTwo);
            QCOMPARE(selectedRow(list), selected);
            // Check marks travel with their items.
            QCOMPARE(uncheckedCaptions(list).size(), kDefaultUnchecked.size());
            for (const QString &caption : kDefaultUnchecked)
                QVERIFY(uncheckedCaptions(list).contains(caption));
        });
    }

    void okTakesListBack_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("OK button") << false;
        QTest::newRow("Enter") << true;
    }
    void okTakesListBack()
    {
        QFETCH(bool, byEnter);
        ColumnSettingsDialog dialog(IndexKind::Births, nullptr);
        const int result = runDialog(dialog, [&] {
            clickItem(dialog.columnList(), "L.p.");
            pressArrows(dialog, "dd");
            clickCheckBox(dialog.columnList(), "imiona");
            // Enter is sent to the list and not to the button, so this also checks that the list
            // lets the key through to confirm the dialog.
            if (byEnter)
                QTest::keyClick(dialog.columnList(), Qt::Key_Return);
            else
                QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));

        QList<Setting> expected = settingsOf(Catalogue::defaults(IndexKind::Births));
        // Two steps down take L.p. from 1 to 3, and rok and akt each slide up by one. imiona lies
        // below the moved rows, so it keeps position 6 and loses only its mark.
        expected[0] = {true, 3};  // L.p.: moved, and marked by the change of imiona
        expected[1] = {true, 1};  // rok
        expected[2] = {true, 2};  // akt
        expected[5] = {false, 6}; // imiona
        QCOMPARE(settingsOf(Catalogue::table(IndexKind::Births)), expected);
        // Confirming one kind must leave the definitions of another at their defaults.
        QCOMPARE(settingsOf(Catalogue::table(IndexKind::Marriages)),
                 settingsOf(Catalogue::defaults(IndexKind::Marriages)));
        QVERIFY(Catalogue::positionsArePermutation(IndexKind::Births));

        // The next showing starts from the catalogue, with nothing selected.
        runDialog(dialog, [&] {
            QCOMPARE(captions(dialog.columnList()).mid(0, 4),
                     (QStringList{"rok", "akt", "L.p.", "sufix"}));
            QCOMPARE(uncheckedCaptions(dialog.columnList()),
                     (QStringList{"imiona", "ID autora", "ID weryfikującego"}));
            QCOMPARE(selectedRow(dialog.columnList()), -1);
        });
    }

    void captionsFindTheirOwnDefinition()
    {
        ColumnSettingsDialog dialog(IndexKind::Marriages, nullptr);
        const int result = runDialog(dialog, [&] {
            clickItem(dialog.columnList(), "vel (k)");
            pressArrows(dialog, "uuuuu");
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        // vel (k) starts at position 14, and five steps up give 9. The columns it passes slide
        // down by one: tag 9 goes to 10 and tag 13 to 14. Confusing the two vel captions would
        // move the wrong definition.
        QCOMPARE(Catalogue::definition(IndexKind::Marriages, 14).position, 9); // vel (k)
        QCOMPARE(Catalogue::definition(IndexKind::Marriages, 9).position, 10); // vel (m)
        QCOMPARE(Catalogue::definition(IndexKind::Marriages, 13).position, 14);
        QVERIFY(Catalogue::positionsArePermutation(IndexKind::Marriages));
    }

    void othersChangeNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel button") << "cancel";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box") << "close";
    }
    void othersChangeNothing()
    {
        QFETCH(QString, how);
        // These are copied values, so a write to the catalogue while the dialog is open would show
        // up as a difference.
        const QList<Setting> before = settingsOf(Catalogue::table(IndexKind::Births));
        ColumnSettingsDialog dialog(IndexKind::Births, nullptr);
        const int result = runDialog(dialog, [&] {
            clickItem(dialog.columnList(), "L.p.");
            pressArrows(dialog, "dd");
            clickCheckBox(dialog.columnList(), "imiona");
            if (how == "cancel")
                QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
            else if (how == "esc")
                QTest::keyClick(dialog.columnList(), Qt::Key_Escape);
            else
                dialog.close();
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(settingsOf(Catalogue::table(IndexKind::Births)), before);

        // The same dialog object is shown again. Its list still held the dropped edits when it
        // closed, so this proves that a showing refills the list and clears the selection.
        runDialog(dialog, [&] {
            QCOMPARE(captions(dialog.columnList()), kBirthsDefaultOrder);
            QCOMPARE(uncheckedCaptions(dialog.columnList()), kDefaultUnchecked);
            QCOMPARE(selectedRow(dialog.columnList()), -1);
        });
    }

    void brokenPositionsAreListedOnceAndMended()
    {
        // Positions from a damaged settings store: duplicated and out of range.
        for (t_column &column : Catalogue::table(IndexKind::Deaths))
            column.position = 7;
        // Sorted by position this gives tag 19 at 1, then seventeen columns tied at 7, then rok,
        // tag 2, at 40.
        Catalogue::definition(IndexKind::Deaths, 19).position = 1;
        Catalogue::definition(IndexKind::Deaths, 2).position = 40;
        ColumnSettingsDialog dialog(IndexKind::Deaths, nullptr);
        const int result = runDialog(dialog, [&] {
            const QStringList shown = captions(dialog.columnList());
            QCOMPARE(shown.size(), 19);
            QCOMPARE(shown.first(), "ID weryfikującego");
            QCOMPARE(shown.last(), "rok");
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(Catalogue::positionsArePermutation(IndexKind::Deaths));
        // Confirming numbers the rows afresh from 1 to 19. Tag 19 keeps 1, tag 1 comes first among
        // the tied columns and gets 2, and the 40 of rok shrinks to 19.
        QCOMPARE(Catalogue::definition(IndexKind::Deaths, 19).position, 1);
        QCOMPARE(Catalogue::definition(IndexKind::Deaths, 1).position, 2);
        QCOMPARE(Catalogue::definition(IndexKind::Deaths, 2).position, 19);
    }
};

QTEST_MAIN(TestColumnSettingsDialog)
#include "tst_columnsettingsdialog.moc"

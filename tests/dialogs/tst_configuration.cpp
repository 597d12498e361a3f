/*
 * Checks the configuration dialog alone and then through the main window, where values pass
 * between the settings store, the dialog's fields and the running form. Stored values must be in
 * place before the form is first shown, since that showing loads them once. The command then runs
 * with a queued answer: confirming writes to the store, while rejecting leaves the store alone but
 * keeps the edits for the rest of the run. The command test therefore looks at three results: the
 * store, the running form and a second form that stands for the next start.
 */
#include "ButtonStrip.h"
#include "app/MainWindow.h"
#include "dialogs/ConfigurationDialog.h"
#include "dialogs/SettingsCommands.h"
#include "model/Catalogue.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

// "name=value" of the configuration values in the store (those outside any group), sorted.
QStringList storedConfiguration()
{
    QStringList lines = TestSettings::contents();
    // Removes lines such as Kolumny/Urodzenia/b_rok_visible=0. Only the part before the first
    // equals sign is searched, so a slash inside a value does not drop its line.
    lines.removeIf([](const QString &line) { return line.section(u'=', 0, 0).contains(u'/'); });
    return lines;
}

// A key pressed on whatever has the keyboard focus, as a user would.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The target is whatever holds the focus, so a wrong focus order fails along with the key. A
    // focus widget needs an active window, so call activate first. A failed check leaves this
    // helper only, and the test goes on.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
}

// What the window manager does for a modal dialog it shows (the offscreen platform does not
// activate a window shown a second time).
void activate(QWidget &window)
{
    QApplication::setActiveWindow(&window);
    // Activation can arrive through the event loop, so this keeps processing events until the
    // window is active or the time limit is reached.
    QTRY_VERIFY(window.isActiveWindow());
}

// Enter, AltO and ClickOk confirm the dialog and write to the store. Escape, ClickCancel and
// CloseBox reject it.
enum class Finish { Enter, Escape, AltO, ClickOk, ClickCancel, CloseBox };

} // namespace

class TestConfiguration : public QObject {
    Q_OBJECT
private slots:
    // Showing a form loads column settings into the static catalogue. Without the reset, a rok
    // column hidden by one data row would still be hidden in the next.
    void init() { Catalogue::resetToDefaults(); }

    void layoutAndCaptions()
    {
        // There is no main window here, so the empty field and clear boxes checked at the end are
        // the dialog's state before settings are loaded into it.
        ConfigurationDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), "Konfiguracja");
        // The designed sizes are the least; the border stays fixed.
        QVERIFY(dialog.width() >= 320 && dialog.height() >= 161);
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.idLabel()->text(), "ID Indeksującego:");
        QCOMPARE(dialog.fillYearBox()->text(), "Uzupełniaj rok w nowych wierszach");
        QCOMPARE(dialog.fillActNumberBox()->text(), "Uzupełniaj numer aktu w nowych wierszach");
        QCOMPARE(dialog.okButton()->text(), "&OK");
        QCOMPARE(dialog.cancelButton()->text(), "Cancel");
        QVERIFY(dialog.okButton()->isDefault());
        // In their designed order: the ID field right of its label and the two boxes below.
        const QRect label(dialog.idLabel()->mapTo(&dialog, QPoint()), dialog.idLabel()->size());
        // mapTo gives positions in dialog coordinates, so the comparisons hold whichever container
        // a widget sits in.
        const QRect field(dialog.idEdit()->mapTo(&dialog, QPoint()), dialog.idEdit()->size());
        const QRect rok(dialog.fillYearBox()->mapTo(&dialog, QPoint()),
                        dialog.fillYearBox()->size());
        const QRect akt(dialog.fillActNumberBox()->mapTo(&dialog, QPoint()),
                        dialog.fillActNumberBox()->size());
        QCOMPARE(label.x(), 24);
        QCOMPARE(field.y(), 16);
        // Centres are whole numbers, so heights of different parity can put them one pixel apart.
        QVERIFY(qAbs(label.center().y() - field.center().y()) <= 1);
        QVERIFY(field.left() > label.right());
        QVERIFY(field.width() >= 96 && field.height() >= 23);
        // QRect::bottom() is the last row inside the rectangle. A field at y 16 with height 23
        // ends at 38, so the box starts at 48 with nine rows between them.
        QCOMPARE(rok.topLeft(), QPoint(24, field.bottom() + 10));
        QCOMPARE(akt.topLeft(), QPoint(24, rok.bottom() + 10));
        QVERIFY(rok.width() >= 206);
        QVERIFY(akt.width() >= 250);
        verifyButtonStrip(dialog, dialog.buttons(), dialog.okButton(), dialog.cancelButton());
        QVERIFY(dialog.idEdit()->text().isEmpty());
        QVERIFY(!dialog.fillYearBox()->isChecked());
        QVERIFY(!dialog.fillActNumberBox()->isChecked());
    }

    // Opens on the ID field; Tab walks OK, Cancel, ID, year, act and the options below them.
    void focusOrder()
    {
        ConfigurationDialog dialog;
        for (int round = 0; round < 2; ++round) { // the same each time it is opened
            dialog.show();
            activate(dialog);
            QList<QWidget *> visited{QApplication::focusWidget()};
            // Eleven presses pass the ten other stops and return to the ID field, so twelve
            // widgets are recorded.
            for (int i = 0; i < 11; ++i) {
                press(Qt::Key_Tab);
                visited << QApplication::focusWidget();
            }
            QCOMPARE(visited, (QList<QWidget *>{dialog.idEdit(), dialog.fillYearBox(),
                                                dialog.fillActNumberBox(), dialog.fillSurnameBox(),
                                                dialog.fillSexBox(), dialog.fitStopsBox(),
                                                dialog.mostFrequentBox(), dialog.sharedNamesBox(),
                                                dialog.openLastIndexBox(), dialog.okButton(),
                                                dialog.cancelButton(), dialog.idEdit()}));
            // Moves the focus off the ID field before hiding, so the second round proves that
            // showing the dialog puts it back there.
            press(Qt::Key_Tab);
            dialog.hide();
        }
    }

    // The fills of "nazwisko (wsp)" and "płeć" and the Tab stops fitted by themselves are on for
    // a new user; only a switched-off one leaves a value in the store.
    void newUserAids()
    {
        TestSettings settings;
        // UzupNazwiskoWsp is left out, so the form starts with that aid on by default and the
        // other two off by their stored 0.
        TestSettings::put({{"UzupPlec", 0}, {"DopasujPrzystanki", 0}});
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.configuration().fillSurname());
        QVERIFY(!form.configuration().fillSex());
        QVERIFY(!form.configuration().fitStopsByItself());
        ConfigurationDialog *dialog = &form.settings().configurationDialog();
        QCOMPARE(dialog->fillSurnameBox()->text(), "Uzupełniaj nazwisko (wsp) nazwiskiem (org)");
        QCOMPARE(dialog->fillSexBox()->text(), "Uzupełniaj płeć według imienia");
        QCOMPARE(dialog->fitStopsBox()->text(),
                 "Dopasuj przystanki Tab po pierwszych 20 wierszach");
        // Flips the three boxes and confirms. An answer is queued for each opening, so the lambda
        // can be run twice and the second run reverses the first.
        const auto switchAllAndConfirm = [&] {
            prompter.answerDialog([&](QDialog &shown) {
                activate(shown);
                QTest::mouseClick(dialog->fillSurnameBox(), Qt::LeftButton);
                QTest::mouseClick(dialog->fillSexBox(), Qt::LeftButton);
                QTest::mouseClick(dialog->fitStopsBox(), Qt::LeftButton);
                QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
                QTRY_VERIFY(!shown.isVisible());
            });
            form.findChild<QAction *>(QStringLiteral("configuration"))->trigger();
        };
        switchAllAndConfirm();
        QVERIFY(!form.configuration().fillSurname());
        QVERIFY(form.configuration().fillSex());
        QVERIFY(form.configuration().fitStopsByItself());
        // After the first flip the surname aid is off and stored as 0, while the other two are on
        // and their keys are gone. Searching the joined text for the bare name would find a key
        // left behind with another value, such as 1.
        QVERIFY(storedConfiguration().contains("UzupNazwiskoWsp=0"));
        QVERIFY(!storedConfiguration().join(u' ').contains("UzupPlec"));
        QVERIFY(!storedConfiguration().join(u' ').contains("DopasujPrzystanki"));
        switchAllAndConfirm();
        QVERIFY(!storedConfiguration().join(u' ').contains("UzupNazwiskoWsp"));
        QVERIFY(storedConfiguration().contains("UzupPlec=0"));
        QVERIFY(storedConfiguration().contains("DopasujPrzystanki=0"));
    }

    void firstShowLoadsSettings_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("rok");
        QTest::addColumn<bool>("akt");
        QTest::addColumn<bool>("rokColumnVisible");

        QTest::newRow("empty store") << QVariantMap{} << "" << false << false << true;
        // A number other than 0 ticks the box, so 7 counts as on. An ID of 0 is a real ID and
        // differs from an empty field. The column key shows that the same showing loads the column
        // settings.
        QTest::newRow("stored values") << QVariantMap{{"UzupRok", 7},
                                                      {"UzupAkt", 0},
                                                      {"AutorID", 0},
                                                      {"Kolumny/Urodzenia/b_rok_visible", 0}}
                                       << "0" << true << false << false;
        // Each value is judged by itself: "tak" leaves its box off and "12a" leaves the ID empty,
        // while the usable UzupAkt beside them is still taken.
        QTest::newRow("unusable values ignored")
            << QVariantMap{{"UzupRok", "tak"}, {"UzupAkt", 1}, {"AutorID", "12a"}} << "" << false
            << true << true;
    }
    void firstShowLoadsSettings()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QString, id);
        QFETCH(bool, rok);
        QFETCH(bool, akt);
        QFETCH(bool, rokColumnVisible);
        TestSettings settings;
        TestSettings::put(stored);
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        const Configuration &configuration = form.configuration();
        QVERIFY(!form.settings().configurationDialog().isVisible());
        // The store was filled before the form was built, so an empty ID here shows that
        // construction alone loads nothing.
        QCOMPARE(configuration.indexerId(), QString());

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QCOMPARE(configuration.indexerId(), id);
        QCOMPARE(configuration.fillYear(), rok);
        QCOMPARE(configuration.fillActNumber(), akt);
        QCOMPARE(Catalogue::definition(IndexKind::Births, Catalogue::kYear).visible,
                 rokColumnVisible);

        // Loaded once per run: a later show reads nothing.
        TestSettings::put({{"AutorID", 31}, {"UzupAkt", int(!akt)}});
        form.hide();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(configuration.indexerId(), id);
        // The value put in the store is the opposite of the loaded one, so a second read would be
        // noticed in each row.
        QCOMPARE(configuration.fillActNumber(), akt);
    }

    void configurationCommand_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<bool>("replaceId");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("toggleRok");
        QTest::addColumn<Finish>("finish");
        QTest::addColumn<QStringList>("storedAfter");
        // The InRun columns hold what the same form reports after the dialog has closed, and the
        // NextStart columns what a new form loads from the store. They differ when the dialog is
        // rejected or the typed ID is not stored as it stands.
        QTest::addColumn<QString>("idInRun");
        QTest::addColumn<bool>("rokInRun");
        QTest::addColumn<QString>("idNextStart");
        QTest::addColumn<bool>("rokNextStart");

        // Confirming writes UzupAkt and UzupRok even when they are 0, whereas the aids that are on
        // by default leave no line.
        QTest::newRow("57, Enter") << QVariantMap{} << true << "57" << false << Finish::Enter
                                   << QStringList{"AutorID=57", "PodpowiedziCzeste=0",
                                                  "PodpowiedziWspolne=0", "UzupAkt=0", "UzupRok=0"}
                                   << "57" << false << "57" << false;
        // The ID is stored as a number, so the leading zeros last only for this run: 007 in the
        // field, 7 in the store and at the next start.
        QTest::newRow("007 stores 7, the field keeps 007")
            << QVariantMap{{"AutorID", 3}} << true << "007" << false << Finish::ClickOk
            << QStringList{"AutorID=7", "PodpowiedziCzeste=0", "PodpowiedziWspolne=0", "UzupAkt=0",
                           "UzupRok=0"}
            << "007" << false << "7" << false;
        // An empty ID does not replace the stored 12, which returns at the next start. The marks
        // are written all the same, here UzupRok from 1 to 0.
        QTest::newRow("emptied ID keeps the stored one, marks are written")
            << QVariantMap{{"AutorID", 12}, {"UzupRok", 1}} << true << "" << true << Finish::AltO
            << QStringList{"AutorID=12", "PodpowiedziCzeste=0", "PodpowiedziWspolne=0", "UzupAkt=0",
                           "UzupRok=0"}
            << "" << false << "12" << false;
        QTest::newRow("12a is not stored")
            << QVariantMap{{"AutorID", 12}} << true << "12a" << true << Finish::Enter
            << QStringList{"AutorID=12", "PodpowiedziCzeste=0", "PodpowiedziWspolne=0", "UzupAkt=0",
                           "UzupRok=1"}
            << "12a" << true << "12" << true;
        QTest::newRow("UzupRok 7 written back as 1")
            << QVariantMap{{"UzupRok", 7}, {"AutorID", 4}} << false << "" << false << Finish::Enter
            << QStringList{"AutorID=4", "PodpowiedziCzeste=0", "PodpowiedziWspolne=0", "UzupAkt=0",
                           "UzupRok=1"}
            << "4" << true << "4" << true;
        // Rejecting does not undo the edits: the form goes on with 99 and the tick, while the
        // store keeps UzupRok=0 and the next start has no ID.
        QTest::newRow("Esc stores nothing, the run keeps the changes")
            << QVariantMap{{"UzupRok", 0}} << true << "99" << true << Finish::Escape
            << QStringList{"UzupRok=0"} << "99" << true << "" << false;
        QTest::newRow("Cancel button")
            << QVariantMap{{"AutorID", 5}} << true << "6" << true << Finish::ClickCancel
            << QStringList{"AutorID=5"} << "6" << true << "5" << false;
        QTest::newRow("close box") << QVariantMap{} << true << "6" << false << Finish::CloseBox
                                   << QStringList{} << "6" << false << "" << false;
    }
    void configurationCommand()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(bool, replaceId);
        QFETCH(QString, typed);
        QFETCH(bool, toggleRok);
        QFETCH(Finish, finish);
        QFETCH(QStringList, storedAfter);
        QFETCH(QString, idInRun);
        QFETCH(bool, rokInRun);
        QFETCH(QString, idNextStart);
        QFETCH(bool, rokNextStart);
        TestSettings settings;
        TestSettings::put(stored);
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ConfigurationDialog *dialog = &form.settings().configurationDialog();

        prompter.answerDialog([&](QDialog &shown) {
            QCOMPARE(&shown, dialog);
            activate(shown);
            QCOMPARE(QApplication::focusWidget(), dialog->idEdit());
            if (replaceId) {
                // Clearing the field first keeps digits of the loaded ID from mixing with the new
                // text. With an empty typed value the field simply ends up empty.
                press(Qt::Key_A, Qt::ControlModifier);
                press(Qt::Key_Delete);
                QTest::keyClicks(QApplication::focusWidget(), typed);
            }
            if (toggleRok) {
                // The focus is still on the ID field, so one Tab reaches the year box, where Space
                // toggles the mark.
                press(Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), dialog->fillYearBox());
                press(Qt::Key_Space);
            }
            switch (finish) {
            case Finish::Enter:
                press(Qt::Key_Return);
                break;
            case Finish::Escape:
                press(Qt::Key_Escape);
                break;
            case Finish::AltO:
                press(Qt::Key_O, Qt::AltModifier);
                break;
            case Finish::ClickOk:
                QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
                break;
            case Finish::ClickCancel:
                QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
                break;
            case Finish::CloseBox:
                shown.close();
                break;
            }
            QTRY_VERIFY(!shown.isVisible()); // a mnemonic clicks after a short animation
        });
        form.findChild<QAction *>(QStringLiteral("configuration"))->trigger();

        // The checks inside the answer count only if it ran, so the number of showings is verified
        // before the results.
        QCOMPARE(prompter.dialogsShown, 1);
        QVERIFY(prompter.allConsumed());
        QCOMPARE(storedConfiguration(), storedAfter);
        QCOMPARE(form.configuration().indexerId(), idInRun);
        QCOMPARE(form.configuration().fillYear(), rokInRun);

        ScriptedPrompter nextPrompter;
        // Stands for the next start: it shares the store with the first form but loads its own
        // configuration when shown, so unsaved edits of the first form must not appear in it.
        MainWindow next(nextPrompter);
        next.show();
        QVERIFY(QTest::qWaitForWindowExposed(&next));
        QCOMPARE(next.configuration().indexerId(), idNextStart);
        QCOMPARE(next.configuration().fillYear(), rokNextStart);
    }
};

QTEST_MAIN(TestConfiguration)
#include "tst_configuration.moc"

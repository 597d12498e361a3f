/*
 * Triggers the action that opens the shortcuts dialog and compares the dialog's rows with the main
 * window's menus, to which the test has first added two items of its own. ScriptedPrompter plays
 * the user: the callback given to answerDialog receives the dialog, and rowsOf flattens its tree
 * into strings there, so the comparisons can run after the trigger has returned. Both the added
 * items and the callback have to be in place before the action is triggered.
 */
#include "app/MainWindow.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSettings.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

namespace {

// The list's rows as "group | keys | command".
QStringList rowsOf(const QDialog &dialog)
{
    QStringList rows;
    const auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("shortcutList"));
    // Without the list widget the loop ends at once and the result is empty, so the test fails in
    // its comparisons and not on a null pointer.
    for (int g = 0; list && g < list->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *group = list->topLevelItem(g);
        for (int r = 0; r < group->childCount(); ++r)
            rows << group->text(0) + " | " + group->child(r)->text(0) + " | " +
                        group->child(r)->text(1);
    }
    return rows;
}

} // namespace

class TestAllShortcuts : public QObject {
    Q_OBJECT
private slots:
    // Read from the menus as they are when the window opens, then the keys of no menu item.
    void listsEveryShortcut()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow form(prompter);
        QMenu *scans = nullptr;
        for (QAction *action : form.menuBar()->actions())
            if (action->text() == "Skany")
                scans = action->menu();
        QVERIFY(scans);
        // One item with keys and one without: the first must get a row, the second must not
        // appear.
        QAction *added = scans->addAction(QStringLiteral("Polecenie próbne"));
        added->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F12));
        scans->addAction(QStringLiteral("Bez skrótu"));

        QStringList rows;
        QString title;
        // The title and rows are copied out here, so nothing below needs the dialog itself.
        prompter.answerDialog([&](QDialog &dialog) {
            title = dialog.windowTitle();
            rows = rowsOf(dialog);
        });
        form.findChild<QAction *>(QStringLiteral("allShortcuts"))->trigger();
        QCOMPARE(prompter.dialogsShown, 1);
        QCOMPARE(title, "Wszystkie skróty");
        QVERIFY2(rows.contains("Indeksy | Ctrl+S | Zapisz indeks"), qPrintable(rows.join('\n')));
        QVERIFY(rows.contains("Indeksy | Ctrl+O | Otwórz indeks"));
        QVERIFY(rows.contains("Indeksy | Ctrl+Shift+S | Zapisz indeks jako..."));
        QVERIFY(rows.contains("Skany | Shift+F12 | Polecenie próbne"));
        QVERIFY(!rows.join('\n').contains("Bez skrótu"));
        QVERIFY(rows.contains("Zdjęcie (z tabeli) | Ctrl + strzałka w dół | następne zdjęcie"));
        QVERIFY(rows.contains("Tabela indeksu | Shift + Tab | poprzednia komórka"));
        QVERIFY(rows.contains(
            "Mysz nad zdjęciem | Ctrl + kółko myszy | powiększanie/pomniejszanie wokół wskaźnika"));
        // The short message stays as it always was.
        QVERIFY(prompter.questions.isEmpty());
    }
};

QTEST_MAIN(TestAllShortcuts)
#include "tst_allshortcuts.moc"

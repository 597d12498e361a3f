// Find, replace and go to a row in the main window, driven by keys and clicks.
#include "entry/IndexWindow.h"

#include "find/FindBar.h"
#include "find/FindCommands.h"
#include "grid/IndexGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// Rows 1 to 3 of a births index; "ID autora" is hidden.
void fillRows(IndexWindow &window)
{
    // Adds two rows after the one a new window has, making three. The document counts rows from 0,
    // while setCell below counts from 1.
    window.form.document().insertRows(1, 2);
    // The tests rely on this layout. "lodz" is in miejscowość of rows 1 and 2 and, as part of
    // "Łodzi", in uwagi of row 3. "kowal" is in nazwisko (wsp) of rows 1 and 3 and in the hidden
    // column of row 1. Changing a cell here can shift the expected cursor places and counts in
    // many tests.
    const QStringList rows[] = {
        {"Jan", "Kowalski", "Łódź", "", "Kowal"},
        {"Anna", "Nowak", "Lodz", "", ""},
        {"Józef", "Kowal", "Kraków", "z Łodzi", ""},
    };
    for (int row = 1; row <= 3; ++row) {
        const QStringList &cells = rows[row - 1];
        window.setCell("1 imię", row, cells[0]);
        window.setCell("nazwisko (wsp)", row, cells[1]);
        window.setCell("miejscowość", row, cells[2]);
        window.setCell("uwagi", row, cells[3]);
        window.setCell("ID autora", row, cells[4]);
    }
}

FindBar &findBar(IndexWindow &window)
{
    return *window.form.find().bar();
}

template <typename T> T &barChild(IndexWindow &window, const char *name)
{
    // Looks a child up by both its type and its object name, so renaming a widget in the bar
    // breaks the tests here.
    T *child = findBar(window).findChild<T *>(QLatin1String(name));
    // A reference has to be returned, so there is no way to go on without the child. QFAIL would
    // not do either, as it returns from a void function; qFatal ends the whole run and names the
    // missing child.
    if (!child)
        qFatal("no %s in the find bar", name);
    return *child;
}

void click(QWidget &widget)
{
    QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
}

QString note(IndexWindow &window)
{
    return barChild<QLabel>(window, "findNote").text();
}

QWidget *focused()
{
    // Null when no widget of the application has the focus, so callers compare the pointer and do
    // not follow it.
    return QApplication::focusWidget();
}

// Ctrl+H, then the text to find and its replacement typed into their fields.
void openReplace(IndexWindow &window, const QString &text, const QString &replacement)
{
    // The text is typed without a click first, which relies on Ctrl+H putting the focus in the
    // field for the text to find. The replacement field has to be clicked before its text is
    // typed.
    window.run("Ctrl+H");
    Keyboard::type(text);
    click(barChild<QLineEdit>(window, "replaceText"));
    Keyboard::type(replacement);
}

} // namespace

// Each test, and each row of a data table, builds its own window and fills it, so no search text,
// ticked box or cursor place carries over from one to the next.
class TestFindBar : public QObject {
    Q_OBJECT
private slots:
    void menuShowsTheKeys()
    {
        IndexWindow window;
        QStringList menus;
        for (QAction *menu : window.form.menuBar()->actions())
            menus << menu->text();
        // indexOf gives -1 for a missing menu, so this check also fails when there is no Edycja at
        // all.
        QVERIFY(menus.indexOf("Edycja") > menus.indexOf("Indeksy"));
        QVERIFY(menus.indexOf("Edycja") < menus.indexOf("Skany"));
        QMenu *edit = window.form.findChild<QMenu *>("editMenu");
        QVERIFY(edit);
        // Text and shortcut are joined by a tab so that one lookup checks both.
        // QKeySequence::toString gives the portable form by default, so names such as Ctrl+F do
        // not depend on the platform.
        QStringList items;
        for (QAction *action : edit->actions()) {
            if (!action->isSeparator() && action->objectName() != QLatin1String(""))
                items << action->text() + u'\t' + action->shortcut().toString();
        }
        for (const char *expected :
             {"Znajdź...\tCtrl+F", "Znajdź następny\tF3", "Znajdź poprzedni\tShift+F3",
              "Zamień...\tCtrl+H", "Idź do wiersza...\tCtrl+G"})
            QVERIFY2(items.contains(QString::fromUtf8(expected)), expected);
    }

    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("options"); // object names of the boxes to tick
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("expected"); // " round": found after going round
        // The walk goes along row 1 from the first name, past the surname, to "Łódź", which
        // matches with accents ignored.
        QTest::newRow("no Polish letters finds Polish ones")
            << "lodz" << QStringList{} << "1 imię,1"
            << "miejscowość,1";
        // "Łódź" in row 1 no longer counts, so the plain "Lodz" of row 2 is the first match.
        QTest::newRow("Polish letters counting")
            << "lodz" << QStringList{"findPolishLetters"} << "1 imię,1"
            << "miejscowość,2";
        // The only match is the cell the search starts from: found last, after going round.
        QTest::newRow("Polish letters typed")
            << "ŁÓDŹ" << QStringList{"findPolishLetters"} << "miejscowość,1"
            << "miejscowość,1 round";
        // The start cell "Łódź" would match as well, since accents are still ignored, but the
        // search begins after it and finds row 2.
        QTest::newRow("letter case counting")
            << "Lodz" << QStringList{"findMatchCase"} << "miejscowość,1"
            << "miejscowość,2";
        // Every place name here has a capital L, even within "z Łodzi", so nothing matches and the
        // cursor stays where it was.
        QTest::newRow("letter case, nothing found")
            << "lodz" << QStringList{"findMatchCase"} << "1 imię,1"
            << "1 imię,1";
        QTest::newRow("part of a cell") << "kowal" << QStringList{} << "1 imię,1"
                                        << "nazwisko (wsp),1";
        // "ID autora" of row 1 holds "Kowal" too, but it is hidden.
        QTest::newRow("whole cell, hidden column left out")
            << "kowal" << QStringList{"findWholeCell"} << "1 imię,1"
            << "nazwisko (wsp),3";
        // Going on from row 1 of uwagi, the search skips the match in miejscowość of row 2 and
        // stops at "z Łodzi".
        QTest::newRow("current column only")
            << "lodz" << QStringList{"findCurrentColumn"} << "uwagi,1"
            << "uwagi,3";
    }
    void find()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, options);
        QFETCH(QString, start);
        QFETCH(QString, expected);
        IndexWindow window;
        fillRows(window);
        // The start is written as a column name, a comma and a row number, so a column name used
        // here may not hold a comma.
        window.clickCell(start.section(u',', 0, 0), start.section(u',', 1).toInt());
        window.run("Ctrl+F");
        QCOMPARE(focused(), &barChild<QLineEdit>(window, "findText"));
        // Ctrl+F opens the bar for finding only; the field for the replacement stays hidden.
        QVERIFY(!barChild<QLineEdit>(window, "replaceText").isVisible());
        // A click toggles a box, so this relies on the boxes being unticked in a new window.
        for (const QString &option : options)
            click(barChild<QCheckBox>(window, option.toLatin1().constData()));
        // Clicking a box may move the focus, so the text field gets it back before the typing.
        click(barChild<QLineEdit>(window, "findText"));
        Keyboard::type(text);
        window.run("Return");
        QCOMPARE(window.cursor(), QString(expected).remove(QStringLiteral(" round")));
        // The suffix tells two outcomes apart that leave the cursor on the start cell: a match
        // found there after going round, and no match at all. Any other hit must leave the note
        // empty.
        if (expected.endsWith(u" round"))
            QCOMPARE(note(window), QStringLiteral("Koniec indeksu, szukam od początku."));
        else if (expected == start)
            QCOMPARE(note(window), QStringLiteral("Nie znaleziono „%1”.").arg(text));
        else
            QCOMPARE(note(window), QString());
    }

    void nextAndPreviousWrapAround()
    {
        IndexWindow window;
        fillRows(window);
        window.clickCell("1 imię", 1);
        // Keys in the string are separated by spaces, and "type:" enters text. The three matches
        // are visited in the order miejscowość 1, miejscowość 2, uwagi 3, and then again from the
        // first.
        window.run("Ctrl+F type:lodz Return");
        QCOMPARE(window.cursor(), QStringLiteral("miejscowość,1"));
        QCOMPARE(note(window), QString());
        window.run("F3");
        QCOMPARE(window.cursor(), QStringLiteral("miejscowość,2"));
        // Return in the text field goes on to the next match, just as F3 does.
        window.run("Return");
        QCOMPARE(window.cursor(), QStringLiteral("uwagi,3"));
        // The third match was the last, so this step goes round and the note says so.
        window.run("F3");
        QCOMPARE(window.cursor(), QStringLiteral("miejscowość,1"));
        QCOMPARE(note(window), QStringLiteral("Koniec indeksu, szukam od początku."));
        // Going back from the first match wraps to the last one, with a note of its own for this
        // direction.
        window.run("Shift+F3");
        QCOMPARE(window.cursor(), QStringLiteral("uwagi,3"));
        QCOMPARE(note(window), QStringLiteral("Początek indeksu, szukam od końca."));
        window.run("Shift+Return");
        QCOMPARE(window.cursor(), QStringLiteral("miejscowość,2"));
        // A step that does not wrap clears the note left by the one before.
        QCOMPARE(note(window), QString());
    }

    void escapeGivesTheGridItsFocus()
    {
        IndexWindow window;
        fillRows(window);
        window.clickCell("1 imię", 1);
        window.run("Ctrl+F type:nowak Return");
        QCOMPARE(window.cursor(), QStringLiteral("nazwisko (wsp),2"));
        window.run("Escape");
        QVERIFY(!findBar(window).isVisible());
        QCOMPARE(focused(), &window.grid());
        // F3 from the grid goes on with the same text, and the bar shows how it went.
        window.run("F3");
        // "nowak" occurs once, so the search goes all the way round and ends on the cell it
        // started from.
        QCOMPARE(window.cursor(), QStringLiteral("nazwisko (wsp),2"));
        QVERIFY(findBar(window).isVisible());
        QCOMPARE(note(window), QStringLiteral("Koniec indeksu, szukam od początku."));
        // The bar is shown again for its note but must not take the focus, or the next keys would
        // go into its text field instead of the grid.
        QCOMPARE(focused(), &window.grid());
    }

    void replaceOneByOne()
    {
        IndexWindow window;
        fillRows(window);
        window.clickCell("1 imię", 1);
        openReplace(window, "lodz", "Łęczyca");
        // The first Enter only shows a match; each next one replaces it and shows the next.
        window.run("Return");
        // The cursor was on a first name without a match, so there was nothing to replace yet and
        // the cell keeps its text.
        QCOMPARE(window.cursor(), QStringLiteral("miejscowość,1"));
        QCOMPARE(window.cell("miejscowość", 1), QStringLiteral("Łódź"));
        // The button replaces in the cell shown and moves to the next match in the same step.
        click(barChild<QPushButton>(window, "replaceOneButton"));
        QCOMPARE(window.cell("miejscowość", 1), QStringLiteral("Łęczyca"));
        QCOMPARE(window.cursor(), QStringLiteral("miejscowość,2"));
        window.run("Return");
        QCOMPARE(window.cell("miejscowość", 2), QStringLiteral("Łęczyca"));
        // The last match has only been shown so far; replacing it would take one more Return.
        QCOMPARE(window.cell("uwagi", 3), QStringLiteral("z Łodzi"));
        QCOMPARE(window.cursor(), QStringLiteral("uwagi,3"));
    }

    void replaceAllIsOneStep()
    {
        IndexWindow window;
        fillRows(window);
        window.clickCell("1 imię", 1);
        openReplace(window, "lodz", "Łęczyca");
        click(barChild<QPushButton>(window, "replaceAllButton"));
        QCOMPARE(note(window), QStringLiteral("Zamienione komórki: 3"));
        QCOMPARE(window.cell("miejscowość", 1), QStringLiteral("Łęczyca"));
        QCOMPARE(window.cell("miejscowość", 2), QStringLiteral("Łęczyca"));
        // Only "Łodz" matches within "Łodzi", so its final i stays behind the new name.
        QCOMPARE(window.cell("uwagi", 3), QStringLiteral("z Łęczycai"));
        // Replacing everything leaves the cursor where the user had it.
        QCOMPARE(window.cursor(), QStringLiteral("1 imię,1"));
        // Back in the grid, one Ctrl+Z takes the whole replace back, one Ctrl+Y makes it again.
        window.run("Escape Ctrl+Z");
        QCOMPARE(window.cell("miejscowość", 1), QStringLiteral("Łódź"));
        QCOMPARE(window.cell("miejscowość", 2), QStringLiteral("Lodz"));
        QCOMPARE(window.cell("uwagi", 3), QStringLiteral("z Łodzi"));
        // The replace did not touch this cell, so it must keep its text when the step is undone.
        QCOMPARE(window.cell("nazwisko (wsp)", 1), QStringLiteral("Kowalski"));
        window.run("Ctrl+Y");
        QCOMPARE(window.cell("miejscowość", 1), QStringLiteral("Łęczyca"));
        QCOMPARE(window.cell("uwagi", 3), QStringLiteral("z Łęczycai"));
    }

    void replaceAllInDigitsColumn()
    {
        IndexWindow window;
        fillRows(window);
        window.setCell("rok", 1, "1818");
        window.setCell("uwagi", 1, "18");
        // The cursor cell decides which column the box ticked below limits the replacing to.
        window.clickCell("rok", 1);
        openReplace(window, "18", "19x");
        click(barChild<QCheckBox>(window, "findCurrentColumn"));
        click(barChild<QPushButton>(window, "replaceAllButton"));
        // Both matches in 1818 belong to one cell, so the count is 1. The replaced text 19x19x
        // loses its letters in this column and becomes 1919.
        QCOMPARE(note(window), QStringLiteral("Zamienione komórki: 1"));
        QCOMPARE(window.cell("rok", 1), QStringLiteral("1919"));
        // This cell matches too but lies outside the current column.
        QCOMPARE(window.cell("uwagi", 1), QStringLiteral("18"));
    }

    // Nothing in the shown columns, but the hidden "ID autora" holds matches: the bar says how
    // many and, asked, shows the column and does the command again, there too.
    void hiddenColumnsAreOffered_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("find") << false;
        QTest::newRow("replace all") << true;
    }
    void hiddenColumnsAreOffered()
    {
        QFETCH(bool, replace);
        IndexWindow window;
        fillRows(window);
        // One value has 471 at its start and the other has it in the middle; together they are the
        // two hidden cells the note counts.
        window.setCell("ID autora", 1, "4711");
        window.setCell("ID autora", 3, "14713");
        window.clickCell("1 imię", 1);
        // Found by name even while it is hidden, so the same reference serves before and after the
        // offer.
        QPushButton &show = barChild<QPushButton>(window, "findShowHidden");
        if (replace) {
            openReplace(window, "471", "9");
            click(barChild<QPushButton>(window, "replaceAllButton"));
            // The count for the shown columns stays apart from the hidden one. The text ends in a
            // dash because the button's own word carries it on.
            QCOMPARE(note(window),
                     QStringLiteral("Zamienione komórki: 0. Także w ukrytych kolumnach: 2 —"));
        } else {
            window.run("Ctrl+F type:471 Return");
            QCOMPARE(note(window),
                     QStringLiteral("Nie znaleziono „471”. Także w ukrytych kolumnach: 2 —"));
        }
        QVERIFY(show.isVisible());
        QCOMPARE(show.text(), QStringLiteral("pokaż"));
        // Making the offer must change nothing yet: the hidden cells keep their text and the
        // column stays hidden until the button is used.
        QCOMPARE(window.cell("ID autora", 1), QStringLiteral("4711"));
        QVERIFY(!window.grid().isColumnVisible(window.column("ID autora")));

        // Space is sent straight to the button, which checks that it can be used from the
        // keyboard.
        QTest::keyClick(&show, Qt::Key_Space);
        QVERIFY(window.grid().isColumnVisible(window.column("ID autora")));
        QVERIFY(!show.isVisible());
        if (replace) {
            QCOMPARE(note(window), QStringLiteral("Zamienione komórki: 2"));
            // Only the 471 is replaced: 4711 becomes 91 and 14713 becomes 193.
            QCOMPARE(window.cell("ID autora", 1), QStringLiteral("91"));
            QCOMPARE(window.cell("ID autora", 3), QStringLiteral("193"));
            // The replacing done through the offer can be undone in one step too.
            window.run("Escape Ctrl+Z");
            QCOMPARE(window.cell("ID autora", 1), QStringLiteral("4711"));
            QCOMPARE(window.cell("ID autora", 3), QStringLiteral("14713"));
        } else {
            // The repeated search starts from the first name in row 1 and reaches this column
            // without going round, so the note is empty.
            QCOMPARE(window.cursor(), QStringLiteral("ID autora,1"));
            QCOMPARE(note(window), QString());
            // The column is shown now, so a plain F3 searches it like the others.
            window.run("F3");
            QCOMPARE(window.cursor(), QStringLiteral("ID autora,3"));
        }
    }

    // No offer when hidden columns hold nothing either, or when only the current column is
    // searched; a new text takes an offer back.
    void hiddenColumnsNotOffered()
    {
        IndexWindow window;
        fillRows(window);
        window.setCell("ID autora", 1, "4711");
        window.clickCell("1 imię", 1);
        QPushButton &show = barChild<QPushButton>(window, "findShowHidden");
        window.run("Ctrl+F type:999 Return");
        QCOMPARE(note(window), QStringLiteral("Nie znaleziono „999”."));
        QVERIFY(!show.isVisible());

        // The new text takes the place of 999 in the field instead of being added to it; the next
        // steps depend on this.
        window.run("Ctrl+F type:471 Return");
        QVERIFY(show.isVisible());
        // Adds a digit, making 4711. The note and the offer belonged to 471, so both must go at
        // the edit, before a new search is made.
        window.run("type:1");
        QCOMPARE(note(window), QString());
        QVERIFY(!show.isVisible());

        // The cursor is still in the first name column, so only that is searched. The hidden
        // column does hold 4711, but no offer is made for it.
        click(barChild<QCheckBox>(window, "findCurrentColumn"));
        click(barChild<QLineEdit>(window, "findText"));
        window.run("Return");
        QCOMPARE(note(window), QStringLiteral("Nie znaleziono „4711”."));
        QVERIFY(!show.isVisible());
    }

    void goToRow_data()
    {
        QTest::addColumn<QString>("answer"); // "-" closes the box
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("question");
        // Only the row changes; the cursor stays in the surname column it started from.
        QTest::newRow("a row") << "3"
                               << "nazwisko (wsp),3"
                               << "";
        QTest::newRow("spaces around") << " 2 "
                                       << "nazwisko (wsp),2"
                                       << "";
        // Rows are numbered from 1 to 3 here, so 4 and 0 are the nearest values outside the range
        // on either side. The message names the wrong number and the range, and the cursor does
        // not move.
        QTest::newRow("past the last row")
            << "4"
            << "nazwisko (wsp),1"
            << "Indeks nie ma wiersza 4: jego wiersze mają numery od 1 do 3.";
        QTest::newRow("row 0") << "0"
                               << "nazwisko (wsp),1"
                               << "Indeks nie ma wiersza 0: jego wiersze mają numery od 1 do 3.";
        QTest::newRow("not a number") << "drugi"
                                      << "nazwisko (wsp),1"
                                      << "„drugi” nie jest numerem wiersza.";
        // Closing the box is no error: no message follows and the cursor stays.
        QTest::newRow("closed") << "-"
                                << "nazwisko (wsp),1"
                                << "";
    }
    void goToRow()
    {
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        QFETCH(QString, question);
        IndexWindow window;
        fillRows(window);
        window.clickCell("nazwisko (wsp)", 1);
        // The answers have to be set before Ctrl+G, since the boxes come up while that key is
        // handled.
        window.prompter.answerText(answer == u"-" ? std::nullopt : std::optional<QString>(answer));
        // Only a wrong answer leads to a message, and only then is a button press needed for it.
        if (!question.isEmpty())
            window.prompter.answer(Prompter::Button::Ok);
        window.run("Ctrl+G");
        // The row is asked for once; after a wrong answer the command ends instead of asking
        // again.
        QCOMPARE(window.prompter.textsAsked.size(), 1);
        QCOMPARE(window.prompter.textsAsked[0].caption, QStringLiteral("Idź do wiersza"));
        QCOMPARE(window.prompter.textsAsked[0].label, QStringLiteral("Numer wiersza (1–3):"));
        QCOMPARE(window.cursor(), expected);
        QCOMPARE(window.prompter.questions.size(), question.isEmpty() ? 0 : 1);
        if (!question.isEmpty())
            QCOMPARE(window.prompter.questions[0].text, question);
        QCOMPARE(focused(), &window.grid());
        // Fails if a prepared answer was left unused, that is, if an expected box did not come up.
        QVERIFY(window.prompter.allConsumed());
    }
};

// Windows, focus and mouse clicks need a full QApplication, which the variant without a GUI does
// not create.
QTEST_MAIN(TestFindBar)
#include "tst_findbar.moc"

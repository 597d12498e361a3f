/*
 * Holds the user guide to the program it describes and drives the help window from the keyboard.
 * programNames() gathers menu texts, shortcuts and messages from a real main window, from the key
 * and message tables and from the .cpp sources; unknownNames() then lists what the guide's
 * markdown names beyond them. Other checks compare the guide with the generated message tables,
 * the picture files on disk and the sections the program can open. The checks of names and
 * pictures also demand a minimum number of finds, so a pattern that matches nothing cannot pass.
 */
#include "app/KeyTable.h"
#include "app/MainWindow.h"
#include "help/GuideKeys.h"
#include "help/GuideMessages.h"
#include "help/GuideSections.h"
#include "help/GuideText.h"
#include "help/GuideWindow.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSettings.h"
#include "viewer/ViewerKeys.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>

namespace {

// What the program has for the guide to name: its menus' texts, its keys as menus and the
// shortcut table show them, and its messages with "…" in place of each value.
struct ProgramNames {
    QStringList menuItems;
    QStringList keys;
    QStringList messages;
};

// Walks the menu depth first. A submenu's own name enters the list as the title in the recursive
// call, so the loop skips its action's text and the name is not added twice.
void collectMenu(const QMenu &menu, ProgramNames &names)
{
    names.menuItems << menu.title().remove(u'&');
    for (const QAction *action : menu.actions()) {
        if (action->menu()) {
            collectMenu(*action->menu(), names);
            continue;
        }
        // text() returns a copy, so dropping the mnemonic marks leaves the menu itself alone.
        names.menuItems << action->text().remove(u'&');
        // Both spellings go in because the guide's keys are matched exactly, and the native form
        // can differ from the portable one by platform.
        for (const QKeySequence &keys : action->shortcuts())
            names.keys << keys.toString(QKeySequence::PortableText)
                       << keys.toString(QKeySequence::NativeText);
    }
}

// Reads the program's messages out of its source text, so a message counts without being shown.
// QStringLiteral("Plik %1 " "ma %2 wiersze") becomes "Plik … ma … wiersze". Escapes stay as typed
// in the source: a \n is a backslash and an n here, not a line break.
QStringList sourceMessages()
{
    // A text literal, its pieces on several lines joined.
    static const QRegularExpression literal(
        QStringLiteral(R"re(QStringLiteral\(((?:\s*"(?:[^"\\]|\\.)*")+)\s*\))re"));
    // Applied to what the first pattern captured, it takes the inside of each quoted piece, so the
    // line breaks and indentation between pieces do not get into the message.
    static const QRegularExpression piece(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    static const QRegularExpression value(QStringLiteral("%\\d"));
    QStringList messages;
    QDirIterator files(QStringLiteral(WPISOWNIK_SOURCES), {QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // A source that cannot be opened adds no messages; if the guide names one of them, it
        // shows up later as unknown.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &match : literal.globalMatch(text)) {
            QString message;
            for (const QRegularExpressionMatch &part : piece.globalMatch(match.captured(1)))
                message += part.captured(1);
            messages << message.replace(value, QStringLiteral("…"));
        }
    }
    return messages;
}

ProgramNames programNames(const MainWindow &window)
{
    ProgramNames names;
    for (const QAction *action : window.menuBar()->actions())
        if (action->menu())
            collectMenu(*action->menu(), names);
    // Keys that belong to no menu action cannot be found by collectMenu() and come from the tables
    // instead.
    for (const KeyTableEntry &entry : keysWithoutMenuItems())
        names.keys << QString::fromUtf8(entry.keys);
    for (const ViewerGesture &gesture : viewerGestures())
        names.keys << QString::fromUtf8(gesture.gesture);
    names.messages = sourceMessages();
    // Catalogue messages are put in the form the guide uses, so that they compare with its text
    // directly.
    for (const UserMessage &message : userMessages())
        names.messages << guideMessageForm(message);
    return names;
}

// What the guide names that the program does not have.
QStringList unknownNames(const QString &markdown, const ProgramNames &program)
{
    // Results come in a fixed order, menu items, keys, then messages, each in the quotation marks
    // the guide uses for that kind. The test with made-up names relies on both.
    QStringList unknown;
    for (const QString &item : guideMenuItems(markdown))
        if (!program.menuItems.contains(item))
            unknown << QStringLiteral("«%1»").arg(item);
    for (const QString &key : guideKeys(markdown))
        if (!program.keys.contains(key))
            unknown << QStringLiteral("`%1`").arg(key);
    for (const QString &message : guideMessages(markdown)) {
        // Menu items and keys must match whole, but a message may be quoted in part: it is enough
        // that some program message contains it.
        const bool found = std::any_of(program.messages.begin(), program.messages.end(),
                                       [&](const QString &text) { return text.contains(message); });
        if (!found)
            unknown << QStringLiteral("‹%1›").arg(message);
    }
    return unknown;
}

} // namespace

class TestGuide : public QObject {
    Q_OBJECT
private slots:
    // Every menu item, key and message the guide names is the program's own; a name the
    // program does not have is caught.
    void namesWhatTheProgramHas()
    {
        // Declared before the window, so the settings are still there while the window is being
        // destroyed.
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow window(prompter);
        const ProgramNames program = programNames(window);
        const QString guide = guideMarkdown();
        // With empty lists unknownNames() would find nothing wrong, so these floors catch an
        // extractor that has stopped recognising the guide's marks.
        QVERIFY(guideMenuItems(guide).size() > 20);
        QVERIFY(guideKeys(guide).size() > 40);
        QVERIFY(guideMessages(guide).size() > 10);
        const QStringList unknown = unknownNames(guide, program);
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QStringLiteral("\n"))));

        // One invented name of each kind. The real guide gave no unknown names just above, so
        // exactly these three must come back.
        const QString madeUp =
            guide + QStringLiteral("\n«Zrób kawę» `Ctrl+Alt+Q` ‹Plik … jest za gruby.›\n");
        QCOMPARE(unknownNames(madeUp, program),
                 (QStringList{"«Zrób kawę»", "`Ctrl+Alt+Q`", "‹Plik … jest za gruby.›"}));
    }

    // The guide's tables of messages are the catalogue's, row for row, and name each message
    // once; a row the catalogue does not have, or a text changed by hand, is caught.
    void messageTablesAreTheCatalogues()
    {
        const QString guide = guideMarkdown();
        const QStringList lines = guide.split(u'\n');
        const QStringList made = withMessageTables(guide).split(u'\n');
        // Comparing line by line makes a failure name the first line that differs; the shorter
        // length bounds the loop, and the size check after it catches extra lines at the end of
        // either text.
        for (qsizetype at = 0; at < std::min(lines.size(), made.size()); ++at)
            QVERIFY2(lines[at] == made[at],
                     qPrintable(QStringLiteral("line %1 of the guide: \"%2\", the catalogue "
                                               "gives \"%3\" (cmake --build ... --target "
                                               "guide_messages writes it)")
                                    .arg(at + 1)
                                    .arg(lines[at], made[at])));
        QCOMPARE(lines.size(), made.size());
        const QStringList named = guideMessages(guide);
        for (const UserMessage &message : userMessages()) {
            QVERIFY2(named.contains(guideMessageForm(message)), message.text);
            // A message always matches itself, so a count of 1 means that no other message has its
            // id.
            const auto sameId = [&](const UserMessage &other) { return other.id == message.id; };
            QCOMPARE(std::count_if(userMessages().begin(), userMessages().end(), sameId), 1);
        }

        // The table has to stand in the guide verbatim, or the replace() below would change
        // nothing.
        const QString checks = guideMessageTable(MessageGroup::Checks);
        QVERIFY(guide.contains(checks));
        const QString madeUp =
            QString(guide).replace(checks, checks + "| ‹Plik … jest za gruby.› | Odchudź go. |\n");
        // replace() changes every occurrence, and the guide must be restored exactly below, so
        // this sentence may stand only inside the generated tables.
        const QString edited = QString(guide).replace("‹Wiersz powtarza wiersz powyżej.›",
                                                      "‹Wiersz jest taki sam jak wyżej.›");
        const QString missing = QString(guide).remove(guideMessageTable(MessageGroup::Other));
        for (const QString &changed : {madeUp, edited, missing}) {
            // Shows that the edit really took effect before asking whether it is noticed.
            QVERIFY(changed != guide);
            QVERIFY(withMessageTables(changed) != changed);
        }
        QCOMPARE(withMessageTables(madeUp), guide);
        QCOMPARE(withMessageTables(edited), guide);
        // With the whole table gone, only its return is required, not a text identical to the
        // guide.
        QVERIFY(withMessageTables(missing).contains(guideMessageTable(MessageGroup::Other)));
    }

    // Every picture the guide shows is shipped with it.
    void picturesAreShipped()
    {
        // Captures the path of a markdown picture: "![Okno](okno.png)" gives "okno.png", which is
        // then looked up under the guide's folder.
        static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\(([^)]+)\\)"));
        int pictures = 0;
        for (const QRegularExpressionMatch &match : picture.globalMatch(guideMarkdown())) {
            ++pictures;
            const QString path = QLatin1String(kGuideFolder) + u'/' + match.captured(1);
            QVERIFY2(QFile::exists(path), qPrintable(path));
        }
        QVERIFY(pictures >= 3);
    }

    // Every section F1 can open is a heading of the guide.
    void sectionsExist()
    {
        const QStringList headings = guideHeadings(guideMarkdown());
        for (const QString &section : guideSectionsNamed())
            QVERIFY2(headings.contains(section), qPrintable(section));
    }

    // F1 from the window, from a menu item and from the configuration dialog: the guide opens
    // with the matching section at the top.
    void f1OpensTheMatchingSection()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        MainWindow window(prompter);
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QTest::keyClick(&window, Qt::Key_F1);
        // The same pointer is used again after close(), so closing the guide must hide the window
        // and not delete it.
        GuideWindow *guide = window.guide().guide();
        QVERIFY(guide);
        QTRY_VERIFY(guide->isVisible());
        QCOMPARE(guide->windowTitle(), "Podręcznik");
        QCOMPARE(guide->currentSection(), "Pierwszy wieczór");
        // Closed so that the next isVisible() check can only be met by the next F1.
        guide->close();

        QMenu *scans = nullptr;
        for (QAction *action : window.menuBar()->actions())
            if (action->text() == "Skany")
                scans = action->menu();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // popup() returns at once, where exec() would block the test until the menu closed.
        scans->popup(window.mapToGlobal(QPoint(10, 10)));
        QTRY_COMPARE(QApplication::activePopupWidget(), scans);
        scans->setActiveAction(scans->actions().first());
        QTest::keyClick(scans, Qt::Key_F1);
        QTRY_VERIFY(guide->isVisible());
        QVERIFY(!scans->isVisible());
        QCOMPARE(guide->currentSection(), "Folder ze skanami");
        guide->close();

        QString section;
        // The answer is set up before the action that opens the dialog. The comparison follows
        // trigger() directly, so the callback must have run by the time trigger() returns; if no
        // visible guide is found under the dialog, section stays empty and the comparison fails.
        prompter.answerDialog([&](QDialog &dialog) {
            QTest::keyClick(&dialog, Qt::Key_F1);
            auto *fromDialog = dialog.findChild<GuideWindow *>();
            if (fromDialog && fromDialog->isVisible())
                section = fromDialog->currentSection();
        });
        window.findChild<QAction *>(QStringLiteral("configuration"))->trigger();
        QCOMPARE(section, "Konfiguracja");
    }

    // Ctrl+F goes to the search line; Enter finds the words, again from the top past the end.
    void searchFindsText()
    {
        GuideWindow guide;
        guide.show();
        QVERIFY(QTest::qWaitForWindowActive(&guide));
        QTest::keyClick(&guide, Qt::Key_F, Qt::ControlModifier);
        auto *search = guide.findChild<QLineEdit *>(QStringLiteral("guideSearch"));
        QCOMPARE(QApplication::focusWidget(), search);
        QTest::keyClicks(search, QStringLiteral("dziennik"));
        auto *text = guide.findChild<QTextBrowser *>(QStringLiteral("guideText"));
        QStringList found;
        // Twelve presses have to pass every hit and come round again, so the guide may hold at
        // most 11. With 5 hits, presses 1, 6 and 11 select the same place and the first position
        // is counted three times.
        for (int press = 0; press < 12; ++press) {
            QTest::keyClick(search, Qt::Key_Return);
            found << QString::number(text->textCursor().selectionStart());
        }
        QCOMPARE(text->textCursor().selectedText().toLower(), "dziennik");
        // Round the text and back to where it started.
        QVERIFY(found.count(found.first()) > 1);
        // Whether these letters follow the old word or replace it, the text must not be found; any
        // style sheet on the line counts as the sign of that.
        QTest::keyClicks(search, QStringLiteral("xyzzy"));
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(!search->styleSheet().isEmpty());
    }
};

// Widgets need the application object that QTEST_MAIN creates. The .moc is included because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestGuide)
#include "tst_guide.moc"

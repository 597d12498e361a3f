// What the program is given to open, on the command line, dropped on the window or chosen from
// "Ostatnio otwierane": each goes through the questions of its menu command.
#include "SessionFixture.h"

#include "app/RecentIndexesMenu.h"
#include "app/StartArguments.h"
#include "files/IndexLifecycle.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/IndexDocument.h"
#include "model/RecentIndexes.h"
#include "support/TestSettings.h"
#include "viewer/ScanTree.h"
#include "viewer/ScanViewer.h"

#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace {

// Compared as a whole, so the space and '\r' before the second sentence are part of what is
// expected.
const QString kSaveFirst = QStringLiteral("UWAGA! Otworzono już jeden plik z indeksem. \r"
                                          "Czy zapisać go przed otworzeniem kolejnego?");

// A drag of the paths over the window, let go in its middle.
bool drop(QWidget &window, const QStringList &paths)
{
    // Drag enter and drop both point at this object, and sendEvent() returns after the window has
    // handled them, so a local is enough. With no paths the list of URLs is empty and the window
    // is expected to refuse the drag.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPoint middle = window.rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window, &enter);
    // A drop is delivered only to a window that accepted the drag, so a refused enter ends here
    // and false covers both kinds of refusal.
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(middle, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window, &dropped);
    return dropped.isAccepted();
}

QMenu &recentMenu(MainWindow &form)
{
    // The menu has to exist under this name from the window's construction on; the result is
    // dereferenced unchecked.
    return *form.findChild<QMenu *>(QStringLiteral("recentIndexes"));
}

QAction *recentItem(MainWindow &form, const QString &file)
{
    // Matched by the path kept in the action's data, not by its text, which may have a doubled "&"
    // or a note that the file is gone. Gives null when the path isn't listed.
    for (QAction *item : recentMenu(form).actions())
        if (item->data().toString() == file)
            return item;
    return nullptr;
}

} // namespace

// Tests of the window start it through SessionFixture::start(), where the second argument plays
// the command line: an index file, then a scans folder, either of which may be left empty.
class TestOpenGiven : public QObject {
    Q_OBJECT
private slots:
    void startArguments_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "DIR/" stands for the test's folder
        QTest::addColumn<QString>("indexFile");
        QTest::addColumn<QString>("scansFolder");
        // Each row lists the raw arguments and then the index file and scans folder expected from
        // them. The order of a file and a folder on the command line makes no difference.
        QTest::newRow("nothing") << QStringList{} << ""
                                 << "";
        QTest::newRow("a file") << QStringList{"DIR/a.b.csv"} << "DIR/a.b.csv"
                                << "";
        QTest::newRow("a folder") << QStringList{"DIR/skany"} << ""
                                  << "DIR/skany";
        QTest::newRow("folder, then file")
            << QStringList{"DIR/skany", "DIR/a.b.csv"} << "DIR/a.b.csv"
            << "DIR/skany";
        QTest::newRow("file, then folder")
            << QStringList{"DIR/a.b.csv", "DIR/skany"} << "DIR/a.b.csv"
            << "DIR/skany";
        // Nothing exists at this path, so it can't be known as a folder. It is passed on as an
        // index file, and opening it then tells the user.
        QTest::newRow("a missing path is a file to be told about")
            << QStringList{"DIR/brak"} << "DIR/brak"
            << "";
        // "DIR/a.b.csv" takes the file's place and "DIR/skany" the folder's; the later path and
        // the subfolder are dropped without replacing them.
        QTest::newRow("the first of each counts")
            << QStringList{"DIR/a.b.csv", "DIR/skany", "DIR/brak", "DIR/skany/r1851"}
            << "DIR/a.b.csv"
            << "DIR/skany";
        QTest::newRow("empty arguments are passed over")
            << QStringList{"", "DIR/a.b.csv"} << "DIR/a.b.csv"
            << "";
    }
    void startArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, indexFile);
        QFETCH(QString, scansFolder);
        SessionFixture files;
        const QString dir = files.dir.path() + u'/';
        // The temporary folder's name is known only at run time, so the placeholder is replaced in
        // the arguments and in both expected values alike.
        arguments.replaceInStrings(QStringLiteral("DIR/"), dir);
        const StartArguments given = readStartArguments(arguments);
        QCOMPARE(given.indexFile, indexFile.replace(QStringLiteral("DIR/"), dir));
        QCOMPARE(given.scansFolder, scansFolder.replace(QStringLiteral("DIR/"), dir));
    }

    // A relative path is taken from the folder the program was started in.
    void relativeArgument()
    {
        SessionFixture files;
        const QString before = QDir::currentPath();
        QDir::setCurrent(files.dir.path());
        const StartArguments given = readStartArguments({QStringLiteral("skany")});
        // The current folder belongs to the whole process. It is put back before the comparison,
        // because a failing QCOMPARE returns at once and would leave later tests in this folder.
        QDir::setCurrent(before);
        // The argument was relative, yet the result equals the fixture's full path, so it no
        // longer depends on the current folder.
        QCOMPARE(given.scansFolder, files.scans());
    }

    // `wpisownik FILE FOLDER`: both come up, the index without a question as none is open;
    // the folder given wins over the one remembered.
    void commandLineOpensBoth()
    {
        TestSettings settings;
        SessionFixture files;
        const QString index = files.writeIndex(QStringLiteral("parafia.b.csv"));
        // Stored before the window starts, so that a remembered folder is there to compete with
        // the given one. It is a subfolder of the given one, and the two can be told apart.
        TestSettings::put({{QStringLiteral("Sesja/FolderSkanow"), files.path("skany/r1851")}});
        ScriptedPrompter prompter;
        const auto form = SessionFixture::start(prompter, {index, files.scans()});
        // The index may come up only after start() has returned, so its name is waited for; the
        // checks below rely on it.
        QTRY_COMPARE(form->lifecycle().fileName(), index);
        // The fixture's three rows plus the grid's caption row.
        QCOMPARE(form->grid().RowCount(), 4);
        QCOMPARE(form->viewer().tree()->scansRoot(), files.scans());
        QVERIFY(form->viewer().panel()->isVisible());
        // Neither a question nor a file dialog: both paths were given and no open index needed
        // saving.
        QVERIFY(prompter.questions.isEmpty());
        QVERIFY(prompter.fileRequests.isEmpty());
    }

    // A file that cannot be read is told as from "Otwórz indeks", naming it.
    void commandLineFileThatCannotBeRead()
    {
        TestSettings settings;
        SessionFixture files;
        const QString missing = files.path(QStringLiteral("brak.b.csv"));
        ScriptedPrompter prompter;
        // Queued before the start, because the message about the file appears without any further
        // step by the test.
        prompter.answer(Prompter::Button::Ok);
        const auto form = SessionFixture::start(prompter, {missing, {}});
        QTRY_COMPARE(prompter.questions.size(), 1);
        QCOMPARE(prompter.questions[0].caption, QStringLiteral("Błąd odczytu"));
        QVERIFY2(prompter.questions[0].text.contains(missing),
                 qPrintable(prompter.questions[0].text));
        // The failed file leaves the window as if nothing had been given: no file name and the
        // starting caption.
        QCOMPARE(form->lifecycle().fileName(), QString());
        QCOMPARE(form->windowTitle(), MainWindow::kStartCaption);

        // The same words as the menu command's.
        prompter.answerFile(missing);
        prompter.answer(Prompter::Button::Ok);
        SessionFixture::trigger(*form, "openIndex");
        QCOMPARE(prompter.questions.size(), 2);
        // Both ways in must give the same message, so a change of wording has to reach both.
        QCOMPARE(prompter.questions[1].text, prompter.questions[0].text);
    }

    // Dropped with an index open: the save question first; Yes saves the open one.
    void dropFileAsksToSaveFirst_data()
    {
        QTest::addColumn<Prompter::Button>("answer");
        QTest::newRow("Yes") << Prompter::Button::Yes;
        QTest::newRow("No") << Prompter::Button::No;
    }
    void dropFileAsksToSaveFirst()
    {
        QFETCH(Prompter::Button, answer);
        TestSettings settings;
        SessionFixture files;
        // One row here and five in the second file, so the row count alone shows which index is
        // open.
        const QString first = files.writeIndex(QStringLiteral("pierwszy.b.csv"), 1);
        const QString second = files.writeIndex(QStringLiteral("drugi.b.csv"), 5);
        ScriptedPrompter prompter;
        const auto form = SessionFixture::start(prompter, {first, {}});
        QTRY_COMPARE(form->lifecycle().fileName(), first);
        IndexDocument &document = form->grid().document();
        // Changes the open index so that disk and memory differ. The document counts data rows
        // from 0, without the caption row that the grid has.
        document.setCell(0, document.columnWithTag(Catalogue::kYear), "1999");
        // What the first file should hold afterwards: Yes writes the edit, 1999, and No leaves the
        // year it was created with, 1850.
        const QByteArray savedYear = answer == Prompter::Button::Yes ? "1999" : "1850";

        prompter.answer(answer);
        QVERIFY(drop(*form, {second}));
        // The opening is waited for, as a drop may be accepted before the index has been read.
        QTRY_COMPARE(form->lifecycle().fileName(), second);
        QCOMPARE(prompter.questions.size(), 1);
        QCOMPARE(prompter.questions[0].text, kSaveFirst);
        // Five rows and the captions: the second index is now in the grid.
        QCOMPARE(form->grid().RowCount(), 6);
        QFile written(first);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll().split('\n').value(1).split(';').value(1), savedYear);
    }

    // A folder dropped becomes the scans folder at once, asking nothing.
    void dropFolder()
    {
        TestSettings settings;
        SessionFixture files;
        ScriptedPrompter prompter;
        const auto form = SessionFixture::start(prompter);
        // The same drop as for a file; what the path is on disk decides whether it opens an index
        // or sets the scans folder.
        QVERIFY(drop(*form, {files.scans()}));
        QTRY_COMPARE(form->viewer().tree()->scansRoot(), files.scans());
        QVERIFY(form->viewer().panel()->isVisible());
        QVERIFY(prompter.questions.isEmpty());
        QVERIFY(prompter.fileRequests.isEmpty());
    }

    // Nothing but local files and folders is taken.
    void dropOfTextIsRefused()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        const auto form = SessionFixture::start(prompter);
        QMimeData data;
        // Text that looks like a file name, but the data has no URL, and the window goes by URLs.
        data.setText(QStringLiteral("parafia.b.csv"));
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(form.get(), &enter);
        QVERIFY(!enter.isAccepted());
        // A list of URLs with nothing in it is refused as well.
        QVERIFY(!drop(*form, {}));
    }

    void recentListOrder()
    {
        QStringList recent;
        for (int i = 1; i <= 10; ++i)
            recent = withRecentIndex(recent, QString::number(i));
        // The newest comes first and the list stops at eight, so of the ten added 1 and 2 have
        // dropped off the end.
        QCOMPARE(recent, (QStringList{"10", "9", "8", "7", "6", "5", "4", "3"}));
        recent = withRecentIndex(recent, QStringLiteral("5"));
        // Adding a path already listed moves it to the front and doesn't repeat it: 5 leaves its
        // place between 6 and 4, and the length stays eight.
        QCOMPARE(recent, (QStringList{"5", "10", "9", "8", "7", "6", "4", "3"}));
        // Removing closes the gap and keeps the order of the rest.
        QCOMPARE(withoutIndex(recent, QStringLiteral("9")),
                 (QStringList{"5", "10", "8", "7", "6", "4", "3"}));
    }

    // "Ostatnio otwierane" after "Zapisz indeks": the indexes opened and saved, kept across a
    // restart; one gone since is marked, and choosing it says so and takes it off the list.
    void recentIndexes()
    {
        // Declared outside the inner block, so what the first window stored is still there for the
        // second.
        TestSettings settings;
        SessionFixture files;
        // An "&" stands as itself in the menu, doubled so as not to mark an accelerator.
        const QString kept = files.writeIndex(QStringLiteral("Kowalscy & Nowakowie.b.csv"), 2);
        const QString gone = files.writeIndex(QStringLiteral("zniknie.b.csv"));
        // Only a path for now; the file comes into being when the new index is saved below.
        const QString made = files.path(QStringLiteral("nowy.b.csv"));
        {
            // The first run of the program. Its window and prompter are gone at the end of the
            // block, so the second window can know the list only from the settings.
            ScriptedPrompter prompter;
            const auto form = SessionFixture::start(prompter);
            // With nothing opened yet the menu is disabled, not shown empty.
            QVERIFY(!recentMenu(*form).isEnabled());
            SessionFixture::openIndex(*form, prompter, kept);
            // For the save question, asked because an index is already open. The first opening
            // above had none open and needed no such answer.
            prompter.answer(Prompter::Button::No);
            SessionFixture::openIndex(*form, prompter, gone);
            prompter.answer(Prompter::Button::No);
            // A new index asks where it is to be kept, after the question about the open one.
            prompter.answerFile(made);
            SessionFixture::trigger(*form, "newBirthsIndex");
            SessionFixture::trigger(*form, "saveIndex");
            // Newest first: the index just created and saved stands ahead of the two that were
            // opened.
            QCOMPARE(form->recentIndexes().files(), (QStringList{made, gone, kept}));
            prompter.answer(Prompter::Button::No);
            QVERIFY(form->close());
        }
        // Deleted between the two runs, while it is still in the stored list, so the second window
        // finds an entry whose file is gone.
        QVERIFY(QFile::remove(gone));

        ScriptedPrompter prompter;
        const auto form = SessionFixture::start(prompter);
        // The submenu's parent is the menu it sits in, which leads to its neighbours without
        // needing that menu's name.
        QMenu *indexes = qobject_cast<QMenu *>(recentMenu(*form).parent());
        const QList<QAction *> items = indexes->actions();
        const auto save = items.indexOf(form->findChild<QAction *>(QStringLiteral("saveIndexAs")));
        // The submenu has to come directly after the saveIndexAs action.
        QCOMPARE(items.value(save + 1), recentMenu(*form).menuAction());
        QStringList texts;
        for (QAction *item : recentMenu(*form).actions())
            texts << item->text();
        // The vanished file keeps its place and gets a note after its path. The "&" in the kept
        // file's name is doubled in the menu text only; the paths compared elsewhere keep a single
        // one.
        QCOMPARE(texts, (QStringList{QDir::toNativeSeparators(made),
                                     QDir::toNativeSeparators(gone) + " (brak pliku)",
                                     QDir::toNativeSeparators(kept).replace("&", "&&")}));

        // For the message saying that the file is gone.
        prompter.answer(Prompter::Button::Ok);
        recentItem(*form, gone)->trigger();
        QCOMPARE(prompter.questions.size(), 1);
        QVERIFY2(prompter.questions[0].text.contains(QDir::toNativeSeparators(gone)),
                 qPrintable(prompter.questions[0].text));
        QCOMPARE(form->lifecycle().fileName(), QString());
        // The stored list loses the entry by the time the command returns, while the menu's own
        // items are waited for on the next line, as they may be rebuilt later.
        QCOMPARE(form->recentIndexes().files(), (QStringList{made, kept}));
        QTRY_COMPARE(recentMenu(*form).actions().size(), 2);

        // Chosen with an index open: the save question, then it is open and first in the list.
        SessionFixture::openIndex(*form, prompter, made);
        prompter.answer(Prompter::Button::No);
        recentItem(*form, kept)->trigger();
        // The first question was the message about the vanished file and this is the second.
        // Opening the index just before added none, as nothing was open then.
        QCOMPARE(prompter.questions.size(), 2);
        QCOMPARE(prompter.questions[1].text, kSaveFirst);
        QCOMPARE(form->lifecycle().fileName(), kept);
        // This index was written with two rows, and the captions make three.
        QCOMPARE(form->grid().RowCount(), 3);
        QCOMPARE(form->recentIndexes().files(), (QStringList{kept, made}));
        // Read back from the settings while the window is still open, so the new order is stored
        // as soon as it changes and not only on closing.
        QCOMPARE(loadRecentIndexes(), (QStringList{kept, made}));
    }
};

QTEST_MAIN(TestOpenGiven)
#include "tst_opengiven.moc"

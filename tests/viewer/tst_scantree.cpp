/*
 * Drives a ScanTree with simulated clicks, keys and changes on disk, then checks what its model
 * holds, which entry is selected and what is drawn. The tests lay out files in a temporary folder
 * with makeTree, put the widget in a window with ShownTree and hand it the folder through
 * showScansFolder, which starts the reading; files made after that call show up only once
 * something makes the tree read again. Contents are compared as indented text from heldEntries,
 * selection through the tree's own accessors and signal, and drawing through grabbed images of the
 * viewport.
 */
#include "ScanTreeClicks.h"
#include "viewer/ScanTree.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

using namespace ScanTreeClicks;

namespace {

// Creates the files and folders (names ending in "/") below root.
void makeTree(const QString &root, const QStringList &paths)
{
    for (const QString &path : paths) {
        if (path.endsWith(u'/')) {
            // QVERIFY leaves through a plain return, so this helper has to return void. A failure
            // is recorded and ends makeTree, not the test that called it.
            QVERIFY(QDir().mkpath(root + u'/' + path));
        } else {
            // QFile::open creates no folders, so the parent comes first; mkpath also succeeds when
            // the folder is already there, which lets later calls add files to it.
            QVERIFY(QDir().mkpath(QFileInfo(root + u'/' + path).path()));
            QFile file(root + u'/' + path);
            // Opening for writing is enough to create the file. It stays empty, as the tests look
            // at names and paths only.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
}

// The entries the tree holds, depth first, indented two spaces per level below the root.
QStringList heldEntries(const QAbstractItemModel *model, const QModelIndex &parent = {},
                        int depth = 0)
{
    // Asks only for the rows present and never fetches more, so looking at the tree does not make
    // it read. A folder not yet read adds its own line and nothing below it.
    QStringList lines;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        lines << QString(2 * depth, u' ') + index.data().toString();
        lines << heldEntries(model, index, depth + 1);
    }
    return lines;
}

// A window with the tree above a line edit, which gives the tests a second widget to hold the
// focus. The window is declared first because the other two take it as parent in their
// initializers; it deletes them when it is destroyed.
struct ShownTree {
    QWidget window;
    ScanTree *tree = new ScanTree(&window);
    QLineEdit *edit = new QLineEdit(&window);

    ShownTree()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(tree);
        layout->addWidget(edit);
        window.resize(300, 400);
        // The tests click at positions taken from visualRect and grab the viewport, so the widgets
        // need to be shown and laid out first.
        window.show();
    }
};

} // namespace

// QTest runs each private slot as a test of its own. They build their own folder and window, so
// none relies on entries or a selection left by another.
class TestScanTree : public QObject {
    Q_OBJECT
private slots:
    void showsFolderAsOneExpandedRootEntry()
    {
        QTemporaryDir dir;
        // The names pin down the order and the filter: folders before files, 10 before 2 because
        // digits are compared as characters, A.JPG before b.jpg despite the case, the underscore
        // after the letters, and names starting with a dot left out.
        makeTree(dir.path(), {"skany/Alfa/w.jpg", "skany/.ukryty/", "skany/b.jpg", "skany/A.JPG",
                              "skany/_x.jpg", "skany/ą.jpg", "skany/10.jpg", "skany/2.jpg",
                              "skany/.ukryty.jpg"});
        ShownTree shown;
        ScanTree &tree = *shown.tree;
        // The detour through ".." shows that the root entry keeps the text as chosen, while
        // scansRoot and the entry paths use the cleaned path.
        const QString chosen = dir.path() + "/skany/../skany";
        QVERIFY(tree.showScansFolder(chosen));

        QCOMPARE(tree.scansRoot(), dir.path() + "/skany");
        QCOMPARE(heldEntries(tree.model()),
                 (QStringList{chosen, "  Alfa", "  10.jpg", "  2.jpg", "  A.JPG", "  b.jpg",
                              "  _x.jpg", "  ą.jpg"}));
        QVERIFY(tree.isExpanded(tree.model()->index(0, 0)));
        // With nothing selected the path is already that of the root folder, just as when the root
        // entry is selected. Only the name tells the two cases apart.
        QCOMPARE(tree.selectedEntryName(), std::nullopt);
        QCOMPARE(tree.selectedEntryPath(), dir.path() + "/skany/");

        clickEntry(tree, chosen);
        QCOMPARE(tree.selectedEntryName(), chosen);
        QCOMPARE(tree.selectedEntryPath(), dir.path() + "/skany/");
        clickEntry(tree, "A.JPG");
        QCOMPARE(tree.selectedEntryName(), "A.JPG");
        QCOMPARE(tree.selectedEntryPath(), dir.path() + "/skany/A.JPG");
    }

    void foldersAreReadAnewAtEveryExpansion()
    {
        QTemporaryDir dir;
        makeTree(dir.path(), {"Alfa/a1.jpg", "Alfa/usunięty.jpg", "Pusty/"});
        ShownTree shown;
        ScanTree &tree = *shown.tree;
        tree.showScansFolder(dir.path());
        const QModelIndex empty = findEntry(tree.model(), "Pusty");
        // An unread folder claims to have children, even an empty one, since otherwise there would
        // be no button to expand it with.
        QVERIFY(tree.model()->hasChildren(empty));

        clickExpandButton(tree, "Alfa");
        // mid(1) drops the root line, whose text is the temporary path.
        QCOMPARE(heldEntries(tree.model()).mid(1),
                 (QStringList{"  Alfa", "    a1.jpg", "    usunięty.jpg", "  Pusty"}));
        // One file is added and one removed while Alfa is expanded, so the next comparisons tell
        // kept entries from freshly read ones.
        makeTree(dir.path(), {"Alfa/a2.jpg"});
        QVERIFY(QFile::remove(dir.path() + "/Alfa/usunięty.jpg"));
        clickExpandButton(tree, "Alfa"); // collapses: what was read stays
        QVERIFY(!tree.isExpanded(findEntry(tree.model(), "Alfa")));
        QCOMPARE(heldEntries(tree.model()).mid(1),
                 (QStringList{"  Alfa", "    a1.jpg", "    usunięty.jpg", "  Pusty"}));
        clickExpandButton(tree, "Alfa");
        QCOMPARE(heldEntries(tree.model()).mid(1),
                 (QStringList{"  Alfa", "    a1.jpg", "    a2.jpg", "  Pusty"}));

        // A folder found empty loses its expand button: its branch column then looks like
        // that of a file with a later sibling.
        makeTree(dir.path(), {"a.jpg", "b.jpg"});
        QTemporaryDir other;
        // Choosing the folder already shown would read nothing, so the tree goes to another folder
        // and back to pick up a.jpg and b.jpg.
        tree.showScansFolder(other.path());
        tree.showScansFolder(dir.path());
        // Cuts out the strip from the viewport's left edge to where the entry's own rectangle
        // begins, one row high. The index is looked up at each call because reading may have
        // replaced the entry.
        const auto branchColumn = [&tree](const QString &name) {
            const QRect row = tree.visualRect(findEntry(tree.model(), name));
            return tree.viewport()->grab().toImage().copy(
                QRect(0, row.top(), row.left(), row.height()));
        };
        QVERIFY(branchColumn("Pusty") != branchColumn("a.jpg"));
        clickExpandButton(tree, "Pusty");
        QVERIFY(!tree.model()->hasChildren(findEntry(tree.model(), "Pusty")));
        QCOMPARE(branchColumn("Pusty"), branchColumn("a.jpg"));
    }

    void choosingTheSameFolderAgainChangesNothing()
    {
        QTemporaryDir dir;
        makeTree(dir.path(), {"a.jpg", "b.jpg"});
        ShownTree shown;
        ScanTree &tree = *shown.tree;
        QVERIFY(tree.showScansFolder(dir.path()));
        clickEntry(tree, "b.jpg");
        makeTree(dir.path(), {"c.jpg"});

        // The trailing slash still names the same folder, so the call returns false, c.jpg stays
        // unlisted and the selection is kept.
        QVERIFY(!tree.showScansFolder(dir.path() + "/"));
        QCOMPARE(heldEntries(tree.model()), (QStringList{dir.path(), "  a.jpg", "  b.jpg"}));
        QCOMPARE(tree.selectedEntryName(), "b.jpg");

        QTemporaryDir other;
        QVERIFY(tree.showScansFolder(other.path()));
        QCOMPARE(tree.selectedEntryName(), std::nullopt);
        QCOMPARE(tree.selectNextEntry(), false);
    }

    void nextAndPreviousGoDepthFirstThroughWhatWasRead()
    {
        QTemporaryDir dir;
        makeTree(dir.path(), {"A/B/b.jpg", "C/c.jpg", "x.jpg", "y.txt"});
        ShownTree shown;
        ScanTree &tree = *shown.tree;
        tree.showScansFolder(dir.path());
        QSignalSpy changes(&tree, &ScanTree::selectedEntryChanged);

        QVERIFY(!tree.selectNextEntry()); // nothing selected yet
        QVERIFY(!tree.selectPreviousEntry());
        clickEntry(tree, "A");
        // The two refused steps announced nothing; only the click did.
        QCOMPARE(changes.count(), 1);
        // A was never expanded: its contents are stepped over.
        QVERIFY(tree.selectNextEntry());
        QCOMPARE(tree.selectedEntryName(), "C");
        QVERIFY(tree.selectPreviousEntry());
        QCOMPARE(tree.selectedEntryName(), "A");
        QCOMPARE(changes.count(), 3);

        // Expanded once and collapsed again, A keeps its entries in the order.
        clickExpandButton(tree, "A");
        clickExpandButton(tree, "B");
        clickExpandButton(tree, "A");
        // Starts from the root entry and clears the spy, so that the count below covers the steps
        // alone.
        clickEntry(tree, dir.path());
        changes.clear();
        const QStringList forward{"A", "B", "b.jpg", "C", "x.jpg", "y.txt"};
        for (const QString &name : forward) {
            QVERIFY(tree.selectNextEntry());
            QCOMPARE(tree.selectedEntryName(), name);
        }
        QCOMPARE(tree.selectedEntryPath(), dir.path() + "/y.txt");
        QVERIFY(!tree.selectNextEntry()); // the last entry
        QCOMPARE(tree.selectedEntryName(), "y.txt");
        // Six steps, six announcements: the refused seventh adds none.
        QCOMPARE(changes.count(), forward.size());

        clickExpandButton(tree, "A"); // collapsed again: stepping back still finds b.jpg
        // The exact reverse of the way forward: the entry before C is the deepest last one under
        // A, not A itself.
        const QStringList backward{"x.jpg", "C", "b.jpg", "B", "A", dir.path()};
        for (const QString &name : backward) {
            QVERIFY(tree.selectPreviousEntry());
            QCOMPARE(tree.selectedEntryName(), name);
            if (name == "b.jpg") {
                // Shown without reading A anew, which would have replaced the entry.
                QCOMPARE(tree.selectedEntryPath(), dir.path() + "/A/B/b.jpg");
                // Stepping to an entry inside a collapsed folder expands that folder.
                QVERIFY(tree.isExpanded(findEntry(tree.model(), "A")));
            }
        }
        QVERIFY(!tree.selectPreviousEntry()); // the root entry
        QCOMPARE(changes.count(), forward.size() + backward.size());
    }

    // Once an entry is selected, one stays selected until another folder is chosen: new
    // rows take its name and the scan keys step from it.
    void selectionIsNeverCleared()
    {
        QTemporaryDir dir;
        makeTree(dir.path(), {"Alfa/Beta/c.jpg", "Alfa/a.jpg", "Alfa/b.jpg", "x.jpg"});
        ShownTree shown;
        ScanTree &tree = *shown.tree;
        tree.showScansFolder(dir.path());
        QSignalSpy changes(&tree, &ScanTree::selectedEntryChanged);
        // Ctrl-click is a usual way to unselect an entry in Qt's item views, as is Ctrl+Space
        // further down; here both must leave the selection alone.
        const auto ctrlClick = [&tree](const QString &name) {
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::ControlModifier,
                              tree.visualRect(findEntry(tree.model(), name)).center());
        };

        ctrlClick("x.jpg");
        QCOMPARE(tree.selectedEntryName(), "x.jpg");
        ctrlClick("x.jpg");
        QCOMPARE(tree.selectedEntryName(), "x.jpg");
        tree.setFocus();
        QTest::keyClick(&tree, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(tree.selectedEntryName(), "x.jpg");
        QTest::keyClick(&tree, Qt::Key_Space);
        QCOMPARE(tree.selectedEntryName(), "x.jpg");
        // A drag from the entry into the empty space below the entries.
        const QPoint from = tree.visualRect(findEntry(tree.model(), "x.jpg")).center();
        const QPoint below(from.x(), tree.viewport()->height() - 5);
        QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(tree.viewport(), below);
        QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(tree.selectedEntryName(), "x.jpg");
        // Only the very first click changed the selection; the repeated clicks, the keys and the
        // drag announced nothing.
        QCOMPARE(changes.count(), 1);

        // Reading a folder anew replaces its entries: the selected one is selected again,
        // as the same file it goes unannounced.
        clickExpandButton(tree, "Alfa");
        clickEntry(tree, "b.jpg");
        // The first click collapses Alfa, the second expands and so reads it again. The same pair
        // is used for each new reading below.
        clickExpandButton(tree, "Alfa");
        clickExpandButton(tree, "Alfa");
        QCOMPARE(tree.selectedEntryPath(), dir.path() + "/Alfa/b.jpg");
        QCOMPARE(changes.count(), 2);
        QVERIFY(tree.selectPreviousEntry()); // and the keys go on from there
        QCOMPARE(tree.selectedEntryName(), "a.jpg");

        // Read anew, a folder holds its entries unread: the nearest entry still held on the
        // way to the selected one is selected, and that is announced.
        clickExpandButton(tree, "Beta");
        clickEntry(tree, "c.jpg");
        changes.clear();
        clickExpandButton(tree, "Alfa");
        clickExpandButton(tree, "Alfa");
        // The new Beta entry has not been read, so c.jpg is no longer held and the selection moves
        // up to Beta.
        QCOMPARE(tree.selectedEntryPath(), dir.path() + "/Alfa/Beta");
        QCOMPARE(changes.count(), 1);
        // With Beta gone from the disk too, the next reading leaves Alfa as the nearest entry on
        // the way.
        QVERIFY(QDir(dir.path() + "/Alfa/Beta").removeRecursively());
        clickExpandButton(tree, "Alfa");
        clickExpandButton(tree, "Alfa");
        QCOMPARE(tree.selectedEntryPath(), dir.path() + "/Alfa");
        QCOMPARE(changes.count(), 2);
    }

    void selectedEntryIsScrolledIntoView()
    {
        QTemporaryDir dir;
        QStringList files;
        // Sixty rows are meant to overfill the window. Two padded digits, as in skan05, make the
        // names sort in number order, so 45 steps from skan00 end at skan45.
        for (int i = 0; i < 60; ++i)
            files << QStringLiteral("skan%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        makeTree(dir.path(), files);
        ShownTree shown;
        ScanTree &tree = *shown.tree;
        tree.showScansFolder(dir.path());
        clickEntry(tree, "skan00.jpg");
        for (int i = 0; i < 45; ++i)
            QVERIFY(tree.selectNextEntry());
        const QModelIndex selected = findEntry(tree.model(), "skan45.jpg");
        // visualRect also gives a rectangle for a row scrolled out of sight, so the test asks
        // whether the viewport contains all of it.
        QVERIFY(tree.viewport()->rect().contains(tree.visualRect(selected)));
        for (int i = 0; i < 45; ++i)
            QVERIFY(tree.selectPreviousEntry());
        QVERIFY(tree.viewport()->rect().contains(
            tree.visualRect(findEntry(tree.model(), "skan00.jpg"))));
    }

    void selectionStaysMarkedWithoutFocus()
    {
        // A desktop style that greys out the selection of unfocused views.
        const QPalette original = QApplication::palette();
        QPalette greying = original;
        greying.setColor(QPalette::Inactive, QPalette::Highlight, QColor(128, 128, 128));
        QApplication::setPalette(greying);
        QTemporaryDir dir;
        makeTree(dir.path(), {"a.jpg", "b.jpg"});
        {
            // The inner scope destroys the window before the original palette is put back.
            ShownTree shown;
            ScanTree &tree = *shown.tree;
            tree.showScansFolder(dir.path());
            clickEntry(tree, "b.jpg");
            shown.edit->setFocus();
            // Focus may arrive only once events have been handled, hence the waiting check before
            // the image is taken.
            QTRY_VERIFY(shown.edit->hasFocus());
            const QRect row = tree.visualRect(findEntry(tree.model(), "b.jpg"));
            const QImage image = tree.viewport()->grab().toImage();
            // Samples near the right end of the row, away from the short name at the left, to hit
            // the plain selection background.
            QCOMPARE(image.pixelColor(row.right() - 2, row.center().y()),
                     original.color(QPalette::Active, QPalette::Highlight));
        }
        QApplication::setPalette(original);
    }

    void entriesShowTooltips()
    {
        QTemporaryDir dir;
        makeTree(dir.path(), {"skan-o-bardzo-długiej-nazwie.jpg"});
        ShownTree shown;
        ScanTree &tree = *shown.tree;
        tree.showScansFolder(dir.path());
        const QPoint at =
            tree.visualRect(findEntry(tree.model(), "skan-o-bardzo-długiej-nazwie.jpg")).center();
        // Sending the event directly spares the test the hover delay. It carries the position
        // twice, in viewport and in screen coordinates.
        QHelpEvent help(QEvent::ToolTip, at, tree.viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree.viewport(), &help);
        QTRY_COMPARE(QToolTip::text(), "skan-o-bardzo-długiej-nazwie.jpg");
    }

    void entriesBelowTheRootAreJoinedByLines()
    {
        QTemporaryDir dir;
        makeTree(dir.path(), {"a.jpg", "b.jpg", "c.jpg"});
        ShownTree shown;
        ScanTree &tree = *shown.tree;
        tree.showScansFolder(dir.path());
        // The middle file has a sibling above and below, so the line should run through its row.
        const QRect row = tree.visualRect(findEntry(tree.model(), "b.jpg"));
        const QImage image = tree.viewport()->grab().toImage();
        const QColor base = tree.palette().color(QPalette::Base);
        int linePixels = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            linePixels += image.pixelColor(tree.indentation() / 2, y) != base;
        // Counts the pixels differing from the background in one column, half an indentation from
        // the left edge. A third of the height is enough, so a dotted line passes too: a row 18
        // pixels high needs 6.
        QVERIFY(linePixels >= row.height() / 3);
    }

    void aLargeFolderIsListedWhileTheWindowAnswers()
    {
        // The root holds too many entries to be listed at once; its lister is held up until
        // the test lets it go. The remembered folders and scan wait for its entries.
        QTemporaryDir dir;
        QStringList paths{"rok1851/c.jpg", "rok1851/d.jpg"};
        for (int scan = 0; scan < 600; ++scan)
            paths << QString("s%1.jpg").arg(scan, 3, 10, QChar(u'0'));
        makeTree(dir.path(), paths);
        // Declared before the window, and therefore destroyed after it, because the lister uses it
        // by reference.
        QSemaphore letGo;
        ShownTree shown;
        // Declared after the window, so it runs first on every way out, including a failed check:
        // a lister still waiting in acquire is let go before the window is destroyed. After a full
        // run it merely adds one more release.
        const auto releaseLister = qScopeGuard([&letGo] { letGo.release(); });
        ScanTree &tree = *shown.tree;
        // Set before showScansFolder, which starts the listing. Comparing as QDir rather than as
        // text recognises the root however its path is written, and other folders are listed
        // without waiting.
        static_cast<ScanTreeModel *>(tree.model())
            ->setLister([&letGo, root = QDir(dir.path())](const QString &folder) {
                if (QDir(folder) == root)
                    letGo.acquire();
                return listScanFolder(folder);
            });
        QSignalSpy selections(&tree, &ScanTree::selectedEntryChanged);

        QVERIFY(tree.showScansFolder(dir.path()));
        // Neither call has entries to work on yet. Both are remembered, and selectRelativePath
        // returns true although nothing is selected so far.
        tree.expandFolders({"rok1851"});
        QVERIFY(tree.selectRelativePath("rok1851/d.jpg"));
        const QModelIndex root = tree.model()->index(0, 0);
        // The ellipsis marks the root as still being read. It has no rows but claims children, so
        // it can already stand expanded.
        QCOMPARE(root.data().toString(), dir.path() + QStringLiteral(" \u2026"));
        QCOMPARE(tree.model()->rowCount(root), 0);
        QVERIFY(tree.model()->hasChildren(root));
        // Typing gets through only if the listing runs outside the GUI thread; otherwise acquire
        // would have blocked the test before this point.
        QTest::keyClicks(shown.edit, "akt 12");
        QCOMPARE(shown.edit->text(), "akt 12");
        QVERIFY(!tree.selectedEntryName());

        letGo.release();
        // 600 files and the folder rok1851 make 601 rows. The same root index is used before and
        // after, as the reading fills the root entry without replacing it.
        QTRY_COMPARE(tree.model()->rowCount(root), 601);
        QCOMPARE(root.data().toString(), dir.path());
        QVERIFY(tree.isExpanded(findEntry(tree.model(), "rok1851")));
        QCOMPARE(tree.selectedEntryPath(), dir.path() + "/rok1851/d.jpg");
        // The remembered scan is announced once, when it is really selected, with no signal for a
        // stage in between.
        QCOMPARE(selections.count(), 1);
        QVERIFY(tree.selectNextEntry());
        // d.jpg is the last entry in rok1851, so the next one is the first file after that folder.
        QCOMPARE(tree.selectedEntryName(), "s000.jpg");
    }

    void fileNamesAreSoughtInFoldersReadInTheBackground()
    {
        QTemporaryDir dir;
        makeTree(dir.path(), {"a.jpg", "rok1851/wtórne/d.jpg"});
        ShownTree shown;
        ScanTree &tree = *shown.tree;
        const auto *model = static_cast<const ScanTreeModel *>(tree.model());
        tree.showScansFolder(dir.path());

        // Not held yet: found once the folders on its way have come.
        QVERIFY(!tree.selectFileNamed("d.jpg"));
        // rok1851 has to be read first, then wtórne inside it, before d.jpg can turn up; the macro
        // keeps handling events meanwhile.
        QTRY_COMPARE(tree.selectedEntryName(), "d.jpg");
        QCOMPARE(tree.selectedEntryPath(), dir.path() + "/rok1851/wtórne/d.jpg");

        // A later name found at once wins over one still sought; one found nowhere does not.
        tree.showScansFolder(QTemporaryDir().path());
        tree.showScansFolder(dir.path());
        QVERIFY(!tree.selectFileNamed("d.jpg"));
        QVERIFY(tree.selectFileNamed("a.jpg"));
        // Waits until the background reading has ended, so that a late find of d.jpg would have
        // had its chance to replace a.jpg.
        QTRY_VERIFY(!model->isReading());
        QCOMPARE(tree.selectedEntryName(), "a.jpg");

        tree.showScansFolder(QTemporaryDir().path());
        tree.showScansFolder(dir.path());
        QVERIFY(!tree.selectFileNamed("d.jpg"));
        // The name found nowhere returns false like one still sought, and leaves the earlier
        // search for d.jpg running.
        QVERIFY(!tree.selectFileNamed("brak.jpg"));
        QTRY_COMPARE(tree.selectedEntryName(), "d.jpg");
    }
};

// Supplies main with the QApplication that widgets need. The moc output is included below because
// the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(TestScanTree)
#include "tst_scantree.moc"

// "Zapisz indeks jako..." (Ctrl+Shift+S) and Ctrl+O of "Otwórz indeks": the index goes on
// under the new name, in the window, the journal, the session and the recent list, and the
// old file stays as it was.
#include "LifecycleWindow.h"
#include "app/RecentIndexesMenu.h"
#include "files/IndexRecovery.h"
#include "files/JournalFolder.h"
#include "model/IndexDocument.h"
#include "model/SessionStore.h"

#include <QMenu>

namespace {

// The start of the names of the journals of an index.
QString journalPrefix(const QString &indexPath)
{
    const QString name = newJournalFileName(indexPath);
    return name.left(name.lastIndexOf(u'~') + 1);
}

// Journals of the index, written by a running copy, left unclosed or kept as discarded.
int openJournalsOf(const QString &indexPath)
{
    int found = 0;
    for (const QString &name : QDir(defaultJournalFolder()).entryList(QDir::Files))
        if (name.startsWith(journalPrefix(indexPath)) && !name.endsWith(QStringLiteral(".lock")))
            ++found;
    return found;
}

} // namespace

class TestLifecycleSaveAs : public QObject {
    Q_OBJECT
private slots:
    void saveAsFollowsTheNewName_data()
    {
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("births") << IndexKind::Births << "kopia.b.csv"
                                << "kopia.b.csv";
        QTest::newRow("marriages, no suffix typed") << IndexKind::Marriages << "kopia"
                                                    << "kopia.m.csv";
        QTest::newRow("deaths, births suffix typed") << IndexKind::Deaths << "kopia.b.csv"
                                                     << "kopia.d.csv";
    }
    void saveAsFollowsTheNewName()
    {
        QFETCH(IndexKind, kind);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        LifecycleWindow w;
        const QString old = w.path(QStringLiteral("stary") + kindInfo(kind).extension);
        w.newIndex(kind, QFileInfo(old).fileName());
        w.pressSave();
        const QByteArray oldBytes = fileBytes(old);
        IndexDocument &document = w.form.document();
        document.setCell(0, document.columnWithTag(Catalogue::kYear), "1851");
        w.prompter.answerFile(w.path(typed));

        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &w.form;
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);

        QCOMPARE(w.prompter.fileRequests.size(), 2);
        const Prompter::FileRequest &asked = w.prompter.fileRequests[1].request;
        QCOMPARE(w.prompter.fileRequests[1].kind, ScriptedPrompter::FileKind::Save);
        QCOMPARE(asked.title, QStringLiteral("Zapisz indeks jako"));
        QCOMPARE(asked.filter, kindInfo(kind).saveFilter);
        QCOMPARE(asked.defaultSuffix, QString::fromLatin1(kindInfo(kind).extension).mid(1));
        QVERIFY(asked.confirmOverwrite);
        QVERIFY(w.prompter.questions.isEmpty());

        const QString now = w.path(written);
        QCOMPARE(fileBytes(old), oldBytes);
        QVERIFY(fileBytes(now).contains(";1851;"));
        QCOMPARE(w.form.lifecycle().fileName(), now);
        QCOMPARE(w.form.windowTitle(), MainWindow::kTitlePrefix + " (" + now + ")");
        QCOMPARE(w.form.recentIndexes().files().value(0), now);
        QVERIFY(QFileInfo(w.form.recovery().journal().filePath())
                    .fileName()
                    .startsWith(journalPrefix(now)));
        QVERIFY(w.form.recovery().journal().isRecording());
        // The old name's journal is gone: not written, nor offered for recovery.
        QCOMPARE(openJournalsOf(old), 0);
        QCOMPARE(openJournalsOf(now), 1);

        // The next change and save go to the new file only.
        document.setCell(0, document.columnWithTag(Catalogue::kYear), "1852");
        w.pressSave();
        QVERIFY(fileBytes(now).contains(";1852;"));
        QCOMPARE(fileBytes(old), oldBytes);
        QVERIFY(w.prompter.questions.isEmpty());

        // The session remembers the new name as the last index.
        w.prompter.answer(Prompter::Button::No);
        QVERIFY(w.form.close());
        QCOMPARE(loadSession().lastIndex, now);
    }

    // The births backup rule holds for the file replaced; cancelling changes nothing.
    void saveAsOverAnotherFile()
    {
        LifecycleWindow w;
        const QString other = w.path(QStringLiteral("inny.b.csv"));
        writeBytes(other, headerOf(IndexKind::Births) + "\r\n");
        w.newIndex(IndexKind::Births, QStringLiteral("nowy.b.csv"));
        w.prompter.answerFile(std::nullopt);
        w.trigger("saveIndexAs");
        QCOMPARE(w.form.lifecycle().fileName(), w.path(QStringLiteral("nowy.b.csv")));
        QCOMPARE(QDir(w.dir.path()).entryList(QDir::Files).size(), 1);

        w.prompter.answerFile(other);
        w.trigger("saveIndexAs");
        QCOMPARE(fileBytes(other + ".kopia"), headerOf(IndexKind::Births) + "\r\n");
        QVERIFY(fileBytes(other).contains("\r\n1;"));
        QCOMPARE(w.form.lifecycle().fileName(), other);
        QVERIFY(w.prompter.questions.isEmpty());
    }

    // With no index open there is nothing to save under another name.
    void saveAsWithNoIndex()
    {
        LifecycleWindow w;
        w.trigger("saveIndexAs");
        QVERIFY(w.prompter.fileRequests.isEmpty());
        QVERIFY(w.prompter.questions.isEmpty());
    }

    // The keys of the "Indeksy" menu, shown in their items.
    void menuKeys_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("open") << "openIndex"
                              << "Otwórz indeks" << QKeySequence(Qt::CTRL | Qt::Key_O);
        QTest::newRow("save") << "saveIndex"
                              << "Zapisz indeks" << QKeySequence(Qt::CTRL | Qt::Key_S);
        QTest::newRow("save as") << "saveIndexAs"
                                 << "Zapisz indeks jako..."
                                 << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    }
    void menuKeys()
    {
        QFETCH(QString, action);
        QFETCH(QString, text);
        QFETCH(QKeySequence, keys);
        LifecycleWindow w;
        const QAction *item = w.form.findChild<QAction *>(action);
        QCOMPARE(item->text(), text);
        QCOMPARE(item->shortcut(), keys);
        QCOMPARE(item->shortcutContext(), Qt::WindowShortcut);
        const auto *menu = qobject_cast<const QMenu *>(item->parent());
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("Indeksy"));
        // "Zapisz indeks jako..." right after "Zapisz indeks".
        const QList<QAction *> items = menu->actions();
        const auto save = items.indexOf(w.form.findChild<QAction *>(QStringLiteral("saveIndex")));
        QCOMPARE(items.value(save + 1)->objectName(), QStringLiteral("saveIndexAs"));
    }

    // Ctrl+O from the grid's cell editor opens the dialog of "Otwórz indeks".
    void ctrlOOpens()
    {
        LifecycleWindow w;
        const QString file = w.path(QStringLiteral("a.b.csv"));
        writeBytes(file, headerOf(IndexKind::Births) + "\r\n1;1850\r\n");
        w.newIndex(IndexKind::Deaths, QStringLiteral("b.d.csv"));
        w.grid().setFocus();
        QVERIFY(w.grid().setCurrentCell(1, 1));
        QTest::keyClick(&w.grid(), Qt::Key_1);
        QVERIFY(w.grid().isEditing());
        w.prompter.answer(Prompter::Button::No);
        w.prompter.answerFile(file);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(w.form.lifecycle().fileName(), file);
        QCOMPARE(w.form.document().kind(), IndexKind::Births);
    }
};

QTEST_MAIN(TestLifecycleSaveAs)
#include "tst_lifecycle_saveas.moc"

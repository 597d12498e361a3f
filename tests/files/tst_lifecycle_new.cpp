// The three new-index commands of the "Indeksy" menu.
#include "LifecycleWindow.h"
#include "entry/TypingRules.h"
#include "files/IndexLifecycle.h"

#include <QHeaderView>

#include <sys/stat.h>

// Runs the window's commands for a new births, marriages or deaths index and checks the grid, the
// file name, the dictionaries and the disk afterwards. Each test builds its own LifecycleWindow,
// so no index or typed cell passes from one test to the next through the window. Replies are
// queued on the prompter before the command that asks for them, in the order in which the
// questions will come. The questions and file requests it recorded are compared afterwards,
// together with the state of the form. Slots ending in _data supply the rows which the slot of the
// same name fetches by column name.
class TestLifecycleNew : public QObject {
    Q_OBJECT
private slots:
    // The deaths row has an empty ID on purpose, to show that a new index can be made without one
    // and that its ID cell then stays empty. The column counts include the hidden columns.
    void newIndexOfEachKind_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("autorId");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("lastShown");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("births") << "newBirthsIndex" << IndexKind::Births
                                << "Indeksy urodzeń (*.b.csv)|*.b.csv"
                                << "57" << 19 << "nazwisko matki"
                                << "b.csv";
        QTest::newRow("marriages")
            << "newMarriagesIndex" << IndexKind::Marriages << "Indeksy małżeństw (*.m.csv)|*.m.csv"
            << "57" << 26 << "nazwisko matki (k)"
            << "m.csv";
        QTest::newRow("deaths, no ID configured")
            << "newDeathsIndex" << IndexKind::Deaths << "Indeksy zgonów (*.d.csv)|*.d.csv"
            << "" << 19 << "nazwisko matki"
            << "d.csv";
    }
    void newIndexOfEachKind()
    {
        QFETCH(QString, action);
        QFETCH(IndexKind, kind);
        QFETCH(QString, filter);
        QFETCH(QString, autorId);
        QFETCH(int, columns);
        QFETCH(QString, lastShown);
        QFETCH(QString, suffix);
        LifecycleWindow w;
        // The ID has to be set before the command runs, because the first row is filled in while
        // the index is being made.
        w.form.configuration().setIndexerId(autorId);
        // The name already ends in the kind's own suffix, so it is kept as given and no second
        // question about another file can come up.
        const QString file = w.path(QStringLiteral("nowy.") + suffix);
        w.prompter.answerFile(file);

        w.trigger(action.toLatin1().constData());

        QVERIFY(w.prompter.questions.isEmpty()); // nothing open, nothing to offer to save
        QCOMPARE(w.prompter.fileRequests.size(), 1);
        const Prompter::FileRequest &asked = w.prompter.fileRequests[0].request;
        QCOMPARE(w.prompter.fileRequests[0].kind, ScriptedPrompter::FileKind::Save);
        QCOMPARE(asked.title, QStringLiteral("Wybierz nazwę pliku"));
        QCOMPARE(asked.filter, filter);
        QCOMPARE(asked.defaultSuffix, suffix);
        QVERIFY(asked.confirmOverwrite);
        QVERIFY(asked.hideReadOnly);
        QVERIFY(asked.noReadOnlyReturn);

        QCOMPARE(w.form.document().kind(), kind);
        QCOMPARE(w.form.lifecycle().fileName(), file);
        QCOMPARE(w.form.windowTitle(), QStringLiteral("KRQ Wpisownik v0.97 alpha (") + file + ')');
        QVERIFY(w.grid().isVisible());
        QCOMPARE(w.grid().ColCount(), columns);
        // The single data row has grid index 1, which is why the cells below are read from row 1
        // while the row count is 2.
        QCOMPARE(w.grid().RowCount(), 2);
        QStringList shown;
        for (int c = 0; c < w.grid().ColCount(); ++c) {
            // Hidden columns are left out of the list of titles only; their width and content are
            // still checked below.
            if (w.grid().isColumnVisible(c))
                shown << w.grid().columnTitle(c);
            // A newcomer's columns are fitted to the window, never narrower than the catalogue's.
            QVERIFY(w.grid().columnOwnWidth(c) >= 50);
            // Only the running number and the indexer's ID are filled.
            const int tag = w.grid().columnTag(c);
            // With births and ID 57, the running number column must hold "1", the ID column "57"
            // and the others nothing. In the deaths row the ID is empty, so only the running
            // number is filled.
            const QByteArray expected = tag == Catalogue::kRunningNumber          ? "1"
                                        : tag == Catalogue::indexerIdColumn(kind) ? autorId.toUtf8()
                                                                                  : QByteArray();
            QCOMPARE(w.grid().cell(c, 1), expected);
        }
        // Three columns are hidden in each kind: 19 columns leave 16 shown, and 26 leave 23.
        QCOMPARE(shown.size(), columns - 3);
        QCOMPARE(shown.first(), QStringLiteral("rok"));
        QCOMPARE(shown.last(), lastShown);
        QVERIFY(!QFile::exists(file)); // nothing is written before the first save
    }

    // All three kinds empty BDImiona and BDMiejscowosc, but only marriages empties BDImionaK and
    // BDNazwiskaWspK too. The other kinds must leave those two as they were.
    void newIndexEmptiesTheKindsDictionaries_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("womansEmptied");
        QTest::newRow("births") << "newBirthsIndex" << false;
        QTest::newRow("marriages") << "newMarriagesIndex" << true;
        QTest::newRow("deaths") << "newDeathsIndex" << false;
    }
    void newIndexEmptiesTheKindsDictionaries()
    {
        QFETCH(QString, action);
        QFETCH(bool, womansEmptied);
        LifecycleWindow w;
        // The reference is taken before the command and read after it, so the dictionaries have to
        // be emptied in place.
        Dictionaries &bd = w.form.typing().dictionaries();
        // One entry in each dictionary makes the sizes tell: 0 afterwards means emptied, 1 means
        // left alone.
        for (NameDictionary *dictionary :
             {&bd.BDImiona, &bd.BDMiejscowosc, &bd.BDImionaK, &bd.BDNazwiskaWspK})
            dictionary->add("Kowalski");
        w.prompter.answerFile(w.path(QStringLiteral("a.b.csv")));

        w.trigger(action.toLatin1().constData());

        QCOMPARE(bd.BDImiona.size(), 0);
        QCOMPARE(bd.BDMiejscowosc.size(), 0);
        QCOMPARE(bd.BDImionaK.size(), womansEmptied ? 0 : 1);
        QCOMPARE(bd.BDNazwiskaWspK.size(), womansEmptied ? 0 : 1);
    }

    // Each kind's own suffix: put in place of another kind's or of a bare ".csv", added to
    // any other name.
    void newIndexTakesTheKindsSuffix_data()
    {
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named");
        QTest::newRow("marriages, births suffix") << IndexKind::Marriages << "parafia.b.csv"
                                                  << "parafia.m.csv";
        QTest::newRow("deaths, marriages suffix") << IndexKind::Deaths << "parafia.m.csv"
                                                  << "parafia.d.csv";
        // The old suffix is recognised whatever its case, so ".D.CSV" is replaced and not kept in
        // front of ".b.csv".
        QTest::newRow("births, deaths suffix in capitals") << IndexKind::Births << "parafia.D.CSV"
                                                           << "parafia.b.csv";
        QTest::newRow("deaths, own suffix") << IndexKind::Deaths << "parafia.d.csv"
                                            << "parafia.d.csv";
        QTest::newRow("marriages, bare .csv") << IndexKind::Marriages << "parafia.csv"
                                              << "parafia.m.csv";
        QTest::newRow("deaths, no suffix") << IndexKind::Deaths << "parafia"
                                           << "parafia.d.csv";
        // ".txt" belongs to no kind, so it counts as part of the name and the suffix is added
        // after it.
        QTest::newRow("marriages, another suffix") << IndexKind::Marriages << "parafia.txt"
                                                   << "parafia.txt.m.csv";
    }
    void newIndexTakesTheKindsSuffix()
    {
        QFETCH(IndexKind, kind);
        QFETCH(QString, typed);
        QFETCH(QString, named);
        LifecycleWindow w;
        w.newIndex(kind, typed);
        QCOMPARE(w.form.lifecycle().fileName(), w.path(named));
        QCOMPARE(w.form.windowTitle(), MainWindow::kTitlePrefix + " (" + w.path(named) + ")");
        w.pressSave();
        QVERIFY(QFile::exists(w.path(named)));
        // The list must hold this one name, which also proves that the save left nothing under the
        // name typed.
        QCOMPARE(QDir(w.dir.path()).entryList(QDir::Files), QStringList{named});
    }

    // The dialog asked about the name typed: a file under the name given instead is not
    // replaced without a question of its own, whose default keeps it.
    void kindsSuffixOverAnExistingFile_data()
    {
        QTest::addColumn<Prompter::Button>("answer");
        QTest::newRow("Yes") << Prompter::Button::Yes;
        QTest::newRow("No") << Prompter::Button::No;
    }
    void kindsSuffixOverAnExistingFile()
    {
        QFETCH(Prompter::Button, answer);
        LifecycleWindow w;
        const QString existing = w.path(QStringLiteral("parafia.m.csv"));
        // Known content under the name that "parafia.b.csv" will be turned into. The typed name
        // itself has no file, so the one question expected is about the replaced name.
        writeBytes(existing, headerOf(IndexKind::Marriages) + "\r\n");
        w.prompter.answer(answer);
        w.newIndex(IndexKind::Marriages, QStringLiteral("parafia.b.csv"));
        QCOMPARE(w.prompter.questions.size(), 1);
        QCOMPARE(w.prompter.questions[0].text,
                 QStringLiteral("Plik „%1” już istnieje.\rCzy go zastąpić?").arg(existing));
        QCOMPARE(w.prompter.questions[0].defaultButton, Prompter::Button::No);
        // No index was open before, so after No the file name is still empty.
        QCOMPARE(w.form.lifecycle().fileName(),
                 answer == Prompter::Button::Yes ? existing : QString());
        // The bytes are the same after Yes as well: agreeing only gives the index its name, and
        // the old file stays until the first save.
        QCOMPARE(fileBytes(existing), headerOf(IndexKind::Marriages) + "\r\n");
    }

    // A folder or a FIFO named in the dialog is refused at once, naming it; the open index
    // stays as it was.
    void notAFileIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "folder.b.csv"
                                << "folder";
        QTest::newRow("FIFO") << "kolejka.b.csv"
                              << "FIFO";
    }
    void notAFileIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        LifecycleWindow w;
        QVERIFY(QDir(w.dir.path()).mkdir(QStringLiteral("folder.b.csv")));
        // Opening a FIFO normally blocks until its other end is opened, so the refusal has to come
        // before any such open, or the test would hang here instead of failing.
        QCOMPARE(
            ::mkfifo(QFile::encodeName(w.path(QStringLiteral("kolejka.b.csv"))).constData(), 0600),
            0);
        w.newIndex(IndexKind::Marriages, QStringLiteral("stary.m.csv"));
        w.fillCells();
        const GridSnapshot before = snapshot(w.grid());
        // Three replies in the order they are used: No to saving the filled index, then the bad
        // name, then Ok to the refusal. Both bad names end in ".b.csv", so the births suffix
        // leaves them unchanged.
        w.prompter.answer(Prompter::Button::No);
        w.prompter.answerFile(w.path(name));
        w.prompter.answer(Prompter::Button::Ok);

        w.trigger("newBirthsIndex");

        QVERIFY(w.prompter.allConsumed());
        QCOMPARE(w.prompter.questions.size(), 2); // the save question, then the refusal
        const ScriptedPrompter::Question &told = w.prompter.questions.last();
        QCOMPARE(told.caption, QStringLiteral("Błąd zapisu"));
        QVERIFY2(told.text.contains(u'„' + w.path(name) + u'”') && told.text.contains(reason),
                 qPrintable(told.text));
        QCOMPARE(snapshot(w.grid()), before);
        QCOMPARE(w.form.document().kind(), IndexKind::Marriages);
        QCOMPARE(w.form.lifecycle().fileName(), w.path(QStringLiteral("stary.m.csv")));
    }

    void cancellingTheDialogChangesNothing()
    {
        LifecycleWindow w;
        w.newIndex(IndexKind::Marriages, QStringLiteral("stary.m.csv"));
        w.fillCells();
        // An entry to lose: its survival shows that the dictionaries are not emptied until a file
        // name has been given.
        w.form.typing().dictionaries().BDImiona.add("Jan");
        const GridSnapshot before = snapshot(w.grid());
        const QString title = w.form.windowTitle();
        // No means only that the old index is not saved. It must not be dropped at this point,
        // because the file dialog that follows can still be cancelled.
        w.prompter.answer(Prompter::Button::No);
        w.prompter.answerFile(std::nullopt);

        w.trigger("newBirthsIndex");

        QCOMPARE(snapshot(w.grid()), before);
        QCOMPARE(w.form.document().kind(), IndexKind::Marriages);
        QCOMPARE(w.form.lifecycle().fileName(), w.path(QStringLiteral("stary.m.csv")));
        QCOMPARE(w.form.windowTitle(), title);
        QCOMPARE(w.form.typing().dictionaries().BDImiona.size(), 1);
    }

    // The widths just dragged in the open grid are stored before the new grid reads them.
    void newIndexTakesTheWidthsJustSet()
    {
        LifecycleWindow w;
        w.newIndex(IndexKind::Births, QStringLiteral("a.b.csv"));
        int rokColumn = -1;
        for (int c = 0; c < w.grid().ColCount(); ++c)
            if (w.grid().columnTitle(c) == QStringLiteral("rok"))
                rokColumn = c;
        // Resizing the header section stands in for dragging its edge with the mouse.
        w.grid().horizontalHeader()->resizeSection(rokColumn, 93);
        // All widths are copied before the second index is made, as the same grid accessor then
        // answers for the new one. Both are births indexes, so equal column numbers mean the same
        // column.
        QList<int> widths;
        for (int c = 0; c < w.grid().ColCount(); ++c)
            widths << w.grid().columnOwnWidth(c);

        w.newIndex(IndexKind::Births, QStringLiteral("b.b.csv"));

        // Makes sure that the dragged width had reached the grid, so that the comparison below
        // covers a changed width and not only the ones set at the start.
        QCOMPARE(widths[rokColumn], 93);
        for (int c = 0; c < w.grid().ColCount(); ++c)
            QCOMPARE(w.grid().columnOwnWidth(c), widths[c]);
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestLifecycleNew)
#include "tst_lifecycle_new.moc"

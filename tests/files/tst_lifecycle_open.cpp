// "Otwórz indeks": reading a file into the grid, the kind told by the first key, the user's
// column look, the dictionaries, and files that cannot be opened.
#include "LifecycleWindow.h"
#include "entry/TypingRules.h"
#include "files/IndexLifecycle.h"
#include "model/IndexDocument.h"

#include "model/IndexKind.h"

#include <sys/stat.h>

namespace {

QByteArray births(const QByteArrayList &dataLines)
{
    QByteArray bytes = headerOf(IndexKind::Births) + "\r\n";
    for (const QByteArray &line : dataLines)
        bytes += line + "\r\n";
    return bytes;
}

// A births index shown with "nazwisko (wsp)" before "1 imię", "płeć" hidden and "rok" wider.
void userLookOfBirths()
{
    moveSurnameLeftOfFirstName(IndexKind::Births);
    Catalogue::definition(IndexKind::Births, 10).visible = false;
    Catalogue::definition(IndexKind::Births, 2).width = 71;
}

} // namespace

class TestLifecycleOpen : public QObject {
    Q_OBJECT
private slots:
    void openWithNoIndexOpen()
    {
        LifecycleWindow w;
        userLookOfBirths();
        const QString file = w.path(QStringLiteral("parafia.b.csv"));
        writeBytes(file, births({"1;1850;12;;Jan;;Kowalski;Nowak;;m;Zagórze;s1.jpg;;;;;;57;",
                                 "2;1851;13;;Anna;;Wiśniewska;Lis;;k;Zagórze;s2.jpg;;;;;;57;"}));
        // The rows read come in at once, under the wait cursor, and none is filled as new.
        QList<IndexChange::Type> changes;
        QList<bool> busyAtChange;
        connect(&w.form.document(), &IndexDocument::changed, this, [&](const IndexChange &change) {
            changes.append(change.type);
            const QCursor *cursor = QApplication::overrideCursor();
            busyAtChange.append(cursor && cursor->shape() == Qt::WaitCursor);
        });
        w.prompter.answerFile(file);

        w.trigger("openIndex");

        QVERIFY(w.prompter.questions.isEmpty());
        QCOMPARE(w.prompter.fileRequests.size(), 1);
        const ScriptedPrompter::FileAsked &asked = w.prompter.fileRequests[0];
        QCOMPARE(asked.kind, ScriptedPrompter::FileKind::Open);
        QCOMPARE(asked.request.title, QString());
        QCOMPARE(asked.request.filter,
                 QStringLiteral("Indeksy urodzeń (*.b.csv)|*.b.csv|Indeksy małżeństw "
                                "(*.m.csv)|*.m.csv|Indeksy zgonów (*.d.csv)|*.d.csv"));
        QVERIFY(!asked.request.mustExist);

        QCOMPARE(changes.first(), IndexChange::Type::ContentReplaced);
        QVERIFY(!changes.contains(IndexChange::Type::RowsInserted));
        QVERIFY(!changes.contains(IndexChange::Type::Cell));
        QVERIFY(!busyAtChange.contains(false));
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        QCOMPARE(w.form.document().kind(), IndexKind::Births);
        QCOMPARE(w.form.lifecycle().fileName(), file);
        QCOMPARE(w.form.windowTitle(), QStringLiteral("KRQ Wpisownik v0.97 alpha (") + file + ')');
        QVERIFY(w.grid().isVisible());
        QCOMPARE(w.grid().RowCount(), 3);
        const QStringList firstShown = {"rok", "akt", "sufix", "nazwisko (wsp)", "1 imię"};
        QStringList shown;
        for (int c = 0; c < w.grid().ColCount(); ++c) {
            const int tag = w.grid().columnTag(c);
            const t_column &definition = Catalogue::definition(IndexKind::Births, tag);
            QCOMPARE(definition.position, c + 1);
            QCOMPARE(w.grid().columnTitle(c), definition.caption);
            QCOMPARE(w.grid().isColumnVisible(c), definition.visible);
            // A newcomer's columns are fitted to the window, never narrower than the catalogue's.
            QVERIFY(w.grid().columnOwnWidth(c) >= definition.width);
            if (w.grid().isColumnVisible(c))
                shown << w.grid().columnTitle(c);
        }
        QCOMPARE(shown.mid(0, 5), firstShown);
        QVERIFY(!shown.contains(QStringLiteral("płeć")));
        // Cells follow their columns: field n went to catalogue number n.
        auto cellOf = [&](int tag, int row) {
            for (int c = 0; c < w.grid().ColCount(); ++c)
                if (w.grid().columnTag(c) == tag)
                    return w.grid().cell(c, row);
            return QByteArray("<no column>");
        };
        QCOMPARE(cellOf(5, 1), QByteArray("Jan"));
        QCOMPARE(cellOf(8, 2), QByteArray("Lis"));
        QCOMPARE(cellOf(11, 2), QByteArray("Zagórze"));
        QCOMPARE(cellOf(18, 1), QByteArray("57"));
    }

    // Only the first two bytes of the first key tell the kind; the name plays no part.
    void kindFromTheFirstKey_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<IndexKind>("kind");
        QTest::newRow("births header in .m.csv") << "x.m.csv" << IndexKind::Births;
        QTest::newRow("marriages header in .b.csv") << "x.b.csv" << IndexKind::Marriages;
        QTest::newRow("deaths header in .txt") << "x.txt" << IndexKind::Deaths;
    }
    void kindFromTheFirstKey()
    {
        QFETCH(QString, name);
        QFETCH(IndexKind, kind);
        LifecycleWindow w;
        writeBytes(w.path(name), headerOf(kind) + "\r\n");

        w.open(name);

        QCOMPARE(w.form.document().kind(), kind);
        QCOMPARE(w.grid().ColCount(), Catalogue::rowCount(kind));
        QCOMPARE(w.grid().RowCount(), 1); // a header alone: no data rows
    }

    void openFillsTheKindsDictionaries()
    {
        LifecycleWindow w;
        Dictionaries &bd = w.form.typing().dictionaries();
        const QByteArray marriages = headerOf(IndexKind::Marriages) + "\r\n" +
                                     ";;;;Jan;;;;;Anna;;;;;;;;;Józef;;;Piotr;;;;\r\n";
        writeBytes(w.path(QStringLiteral("m.m.csv")), marriages);
        writeBytes(w.path(QStringLiteral("b.b.csv")),
                   births({";;;;Jan;;;;;;;;;;Józef;;;;", ";;;;Jan;;;;;;;;;;;;;;"}));
        bd.BDImionaO.add("stary wpis");

        w.open(QStringLiteral("m.m.csv"));
        // Both fathers' given names go into one dictionary: two entries per row.
        QCOMPARE(bd.BDImionaO.size(), 2);
        QCOMPARE(bd.BDImionaO.findCompletion("J"), QByteArray("Józef"));
        QCOMPARE(bd.BDImionaO.findCompletion("P"), QByteArray("Piotr"));
        QCOMPARE(bd.BDImionaK.findCompletion("A"), QByteArray("Anna"));

        w.open(QStringLiteral("b.b.csv"));
        // A name in two rows is two entries; the header key is none; empty cells count.
        QCOMPARE(bd.BDImiona.size(), 2);
        QCOMPARE(bd.BDImiona.findCompletion("b_"), std::nullopt);
        QCOMPARE(bd.BDImiona.entries()[1].BDTekst, QByteArray("Jan"));
        QCOMPARE(bd.BDImionaO.size(), 2);
        QCOMPARE(bd.BDNazwiskaWsp.size(), 2);
        // Marriages only: kept while a births index is edited.
        QCOMPARE(bd.BDImionaK.size(), 1);
    }

    // Files that cannot be opened: a message naming the file and the reason, and the open
    // index, its kind, file name, title and dictionaries stay as they were.
    void unopenableFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<none>": no such file, "<dir>": a folder
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("indexOpen");
        const QByteArray births18 = headerOf(IndexKind::Births).chopped(sizeof(";b_idwer") - 1);
        QTest::newRow("no such file") << QByteArray("<none>") << "nie istnieje" << true;
        QTest::newRow("a folder") << QByteArray("<dir>") << "folder" << false;
        QTest::newRow("empty") << QByteArray() << "pusty" << true;
        QTest::newRow("blank lines") << QByteArray("\r\n  \r\n\t\n") << "pusty" << false;
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + headerOf(IndexKind::Births) + "\r\n"
                                         << "znacznika kolejności bajtów" << true;
        QTest::newRow("no prefix") << QByteArray("lp;rok;akt\r\n1;2;3\r\n") << "„lp”" << false;
        QTest::newRow("births, 18 fields") << births18 + "\r\n1;1850\r\n"
                                           << "18 zamiast 19 (indeks urodzeń)" << true;
        QTest::newRow("deaths, 20 fields") << headerOf(IndexKind::Deaths) + ";d_extra\r\n"
                                           << "20 zamiast 19 (indeks zgonów)" << false;
        QTest::newRow("marriages, 19 fields")
            << headerOf(IndexKind::Deaths).replace("d_", "m_") + "\r\n"
            << "19 zamiast 26 (indeks małżeństw)" << true;
    }
    void unopenableFileChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QFETCH(bool, indexOpen);
        LifecycleWindow w;
        if (indexOpen) {
            w.newIndex(IndexKind::Marriages, QStringLiteral("stary.m.csv"));
            w.fillCells();
        }
        w.form.typing().dictionaries().BDImiona.add("Jan");
        const GridSnapshot before = snapshot(w.grid());
        const QString title = w.form.windowTitle();
        const IndexKind kind = w.form.document().kind();
        const QString fileName = w.form.lifecycle().fileName();
        const QString file = w.path(QStringLiteral("zly.b.csv"));
        if (content == "<dir>")
            QVERIFY(QDir(w.dir.path()).mkdir(QStringLiteral("zly.b.csv")));
        else if (content != "<none>")
            writeBytes(file, content);
        w.prompter.cursorOverridden.clear();
        if (indexOpen)
            w.prompter.answer(Prompter::Button::No);
        w.prompter.answerFile(file);
        w.prompter.answer(Prompter::Button::Ok);

        w.trigger("openIndex");

        const ScriptedPrompter::Question &asked = w.prompter.questions.last();
        QCOMPARE(asked.caption, QStringLiteral("Błąd odczytu"));
        QCOMPARE(asked.buttons, Prompter::Buttons::Ok);
        QVERIFY2(asked.text.contains(u'„' + file + u'”'), qPrintable(asked.text));
        QVERIFY2(asked.text.contains(reason), qPrintable(asked.text));
        QVERIFY(w.prompter.allConsumed());
        // The message comes with the ordinary cursor, and the wait cursor is gone after it.
        QCOMPARE(w.prompter.cursorOverridden.last(), false);
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        QCOMPARE(snapshot(w.grid()), before);
        QCOMPARE(w.grid().isVisible(), indexOpen);
        QCOMPARE(w.form.document().kind(), kind);
        QCOMPARE(w.form.lifecycle().fileName(), fileName);
        QCOMPARE(w.form.windowTitle(), title);
        QCOMPARE(w.form.typing().dictionaries().BDImiona.size(), 1);
    }

    // Columns moved in a spreadsheet: opened with every cell under its own column, a note
    // saying they were put in the usual order, and saved in the usual order.
    void reorderedColumnsOpenWithANote()
    {
        LifecycleWindow w;
        QByteArrayList keys = headerOf(IndexKind::Births).split(';');
        keys.move(7, 0); // b_nazwsp first
        const QString file = w.path(QStringLiteral("arkusz.b.csv"));
        writeBytes(file, keys.join(';') + "\r\nNowak;1;1850;12;;Jan;;Kowalski\r\n");
        w.prompter.answerFile(file);
        w.prompter.answer(Prompter::Button::Ok);

        w.trigger("openIndex");

        QCOMPARE(w.prompter.questions.size(), 1);
        const ScriptedPrompter::Question &note = w.prompter.questions[0];
        QCOMPARE(note.buttons, Prompter::Buttons::Ok);
        QVERIFY2(note.text.contains(u'„' + file + u'”') && note.text.contains("zwykłej kolejności"),
                 qPrintable(note.text));
        const auto cellOf = [&](const QString &caption) {
            for (int c = 0; c < w.grid().ColCount(); ++c)
                if (w.grid().columnTitle(c) == caption)
                    return w.grid().cell(c, 1);
            return QByteArray("<no column>");
        };
        QCOMPARE(cellOf(QStringLiteral("nazwisko (wsp)")), QByteArray("Nowak"));
        QCOMPARE(cellOf(QStringLiteral("rok")), QByteArray("1850"));
        QCOMPARE(cellOf(QStringLiteral("1 imię")), QByteArray("Jan"));
        QCOMPARE(cellOf(QStringLiteral("nazwisko (org)")), QByteArray("Kowalski"));

        w.pressSave();
        QCOMPARE(fileBytes(file), headerOf(IndexKind::Births) +
                                      "\r\n1;1850;12;;Jan;;Kowalski;Nowak" +
                                      QByteArray(";").repeated(11) + "\r\n");
        // The file holds the usual order now: no note at the next open.
        w.open(QStringLiteral("arkusz.b.csv"));
        QCOMPARE(w.prompter.questions.size(), 2); // the save question alone
        QVERIFY(w.prompter.allConsumed());
    }

    // A folder, a FIFO or a device, given or chosen, is refused at once with a message naming
    // it, before any save question: nothing waits on it and nothing in the window changes.
    void notAFileIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("name"); // "/..." stands as it is
        QTest::addColumn<bool>("given");   // given (command line, drop, recent) or chosen
        QTest::addColumn<QString>("reason");
        for (const bool given : {true, false}) {
            const char *way = given ? "given" : "chosen";
            QTest::addRow("%s folder", way) << "folder.b.csv" << given << "folder";
            QTest::addRow("%s FIFO", way) << "kolejka.b.csv" << given << "FIFO";
            QTest::addRow("%s endless device", way) << "/dev/zero" << given << "urządzenie";
        }
    }
    void notAFileIsRefusedAtOnce()
    {
        QFETCH(QString, name);
        QFETCH(bool, given);
        QFETCH(QString, reason);
        LifecycleWindow w;
        QVERIFY(QDir(w.dir.path()).mkdir(QStringLiteral("folder.b.csv")));
        QCOMPARE(
            ::mkfifo(QFile::encodeName(w.path(QStringLiteral("kolejka.b.csv"))).constData(), 0600),
            0);
        const QString path = name.startsWith(u'/') ? name : w.path(name);
        w.newIndex(IndexKind::Deaths, QStringLiteral("otwarty.d.csv"));
        w.fillCells();
        const GridSnapshot before = snapshot(w.grid());
        const QString title = w.form.windowTitle();
        if (!given) {
            w.prompter.answer(Prompter::Button::No);
            w.prompter.answerFile(path);
        }
        w.prompter.answer(Prompter::Button::Ok);

        if (given)
            w.form.lifecycle().openIndexFile(path);
        else
            w.trigger("openIndex");

        QVERIFY(w.prompter.allConsumed());
        QCOMPARE(w.prompter.questions.size(), given ? 1 : 2);
        const ScriptedPrompter::Question &told = w.prompter.questions.last();
        QCOMPARE(told.caption, QStringLiteral("Błąd odczytu"));
        QVERIFY2(told.text.contains(u'„' + QDir::toNativeSeparators(path) + u'”'),
                 qPrintable(told.text));
        QVERIFY2(told.text.contains(reason), qPrintable(told.text));
        QCOMPARE(snapshot(w.grid()), before);
        QCOMPARE(w.form.lifecycle().fileName(), w.path(QStringLiteral("otwarty.d.csv")));
        QCOMPARE(w.form.windowTitle(), title);
    }
};

QTEST_MAIN(TestLifecycleOpen)
#include "tst_lifecycle_open.moc"

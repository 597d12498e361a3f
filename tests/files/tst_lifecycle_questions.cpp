// The questions that offer to save the open index before it is replaced or the window closes.
#include "LifecycleWindow.h"
#include "files/IndexLifecycle.h"

#include <QHeaderView>
#include <QSettings>

namespace {

const QString kBeforeNew = QStringLiteral(
    "UWAGA! Otworzono już jeden plik z indeksem. \rCzy zapisać go przed utworzeniem nowego?");
const QString kBeforeOpen = QStringLiteral(
    "UWAGA! Otworzono już jeden plik z indeksem. \rCzy zapisać go przed otworzeniem kolejnego?");
const QString kBeforeClose = QStringLiteral("Czy zapisać indeks przed wyjściem?");

// Runs a command: a menu action, or "close" for closing the main window. True when the
// window is still open afterwards.
bool run(LifecycleWindow &w, const QString &command)
{
    if (command == QStringLiteral("close"))
        return !w.form.close();
    w.trigger(command.toLatin1().constData());
    return true;
}

// A births index saved once to idx.b.csv, then corrected in one cell.
void savedThenCorrected(LifecycleWindow &w)
{
    w.newIndex(IndexKind::Births, QStringLiteral("idx.b.csv"));
    w.fillCells();
    w.pressSave();
    QVERIFY(fileBytes(w.path(QStringLiteral("idx.b.csv"))).contains("r1c5"));
    w.grid().setCell(0, 1, "poprawka");
}

} // namespace

class TestLifecycleQuestions : public QObject {
    Q_OBJECT
private slots:
    void noQuestionWithoutAnIndex_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("new births") << "newBirthsIndex";
        QTest::newRow("new marriages") << "newMarriagesIndex";
        QTest::newRow("new deaths") << "newDeathsIndex";
        QTest::newRow("open") << "openIndex";
        QTest::newRow("close") << "close";
    }
    void noQuestionWithoutAnIndex()
    {
        QFETCH(QString, command);
        LifecycleWindow w;
        if (command != QStringLiteral("close"))
            w.prompter.answerFile(std::nullopt);

        const bool stillOpen = run(w, command);

        QVERIFY(w.prompter.questions.isEmpty());
        QCOMPARE(stillOpen, command != QStringLiteral("close"));
        QVERIFY(w.prompter.allConsumed());
        QCOMPARE(w.form.document().kind(), IndexKind::None);
        QVERIFY(!w.grid().isVisible());
        QCOMPARE(QDir(w.dir.path()).entryList(QDir::Files).size(), 0);
    }

    // Asked whenever an index is open, even one saved and unchanged since; Yes saves it,
    // No does not, and cancelling the file dialog afterwards leaves the index as it was.
    void answerThenCancelTheDialog_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Prompter::Button>("answer");
        QTest::newRow("new, yes") << "newMarriagesIndex" << kBeforeNew << Prompter::Button::Yes;
        QTest::newRow("new, no") << "newDeathsIndex" << kBeforeNew << Prompter::Button::No;
        QTest::newRow("open, yes") << "openIndex" << kBeforeOpen << Prompter::Button::Yes;
        QTest::newRow("open, no") << "openIndex" << kBeforeOpen << Prompter::Button::No;
    }
    void answerThenCancelTheDialog()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(Prompter::Button, answer);
        LifecycleWindow w;
        savedThenCorrected(w);
        const GridSnapshot before = snapshot(w.grid());
        const QString title = w.form.windowTitle();
        w.prompter.answer(answer);
        w.prompter.answerFile(std::nullopt);

        run(w, command);

        QCOMPARE(w.prompter.questions.size(), 1);
        const ScriptedPrompter::Question &asked = w.prompter.questions[0];
        QCOMPARE(asked.caption, QStringLiteral("UWAGA!"));
        QCOMPARE(asked.text, text);
        QCOMPARE(asked.buttons, Prompter::Buttons::YesNo);
        QCOMPARE(asked.defaultButton, Prompter::Button::Yes);
        QVERIFY(w.prompter.allConsumed());
        QCOMPARE(fileBytes(w.path(QStringLiteral("idx.b.csv"))).contains("poprawka"),
                 answer == Prompter::Button::Yes);
        QCOMPARE(snapshot(w.grid()), before);
        QCOMPARE(w.form.document().kind(), IndexKind::Births);
        QCOMPARE(w.form.lifecycle().fileName(), w.path(QStringLiteral("idx.b.csv")));
        QCOMPARE(w.form.windowTitle(), title);
    }

    void closingAsks_data()
    {
        QTest::addColumn<Prompter::Button>("answer");
        QTest::newRow("yes") << Prompter::Button::Yes;
        QTest::newRow("no") << Prompter::Button::No;
    }
    void closingAsks()
    {
        QFETCH(Prompter::Button, answer);
        LifecycleWindow w;
        savedThenCorrected(w);
        w.grid().setColumnOwnWidth(1, 77);
        const QByteArray key = Catalogue::definition(IndexKind::Births, w.grid().columnTag(1)).key;
        w.prompter.answer(answer);

        QVERIFY(w.form.close());

        QCOMPARE(w.prompter.questions.size(), 1);
        const ScriptedPrompter::Question &asked = w.prompter.questions[0];
        QCOMPARE(asked.caption, QStringLiteral("Pytanie"));
        QCOMPARE(asked.text, kBeforeClose);
        QCOMPARE(asked.buttons, Prompter::Buttons::YesNo);
        QCOMPARE(asked.defaultButton, Prompter::Button::Yes);
        QCOMPARE(fileBytes(w.path(QStringLiteral("idx.b.csv"))).contains("poprawka"),
                 answer == Prompter::Button::Yes);
        // The widths are stored whatever the answer.
        QSettings store(QStringLiteral("KRQ"), QStringLiteral("Wpisownik"));
        QCOMPARE(store.value(QStringLiteral("Kolumny/Urodzenia/") + key + "_width").toInt(), 77);
    }

    // Opening and saving store the widths the user has just dragged before anything else,
    // even when the open then stops at a cancelled dialog.
    void columnWidthsStoredFirst_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("open") << "openIndex";
        QTest::newRow("save") << "saveIndex";
    }
    void columnWidthsStoredFirst()
    {
        QFETCH(QString, command);
        LifecycleWindow w;
        w.newIndex(IndexKind::Births, QStringLiteral("idx.b.csv"));
        w.grid().horizontalHeader()->resizeSection(1, 77);
        const QByteArray key = Catalogue::definition(IndexKind::Births, w.grid().columnTag(1)).key;
        if (command == QStringLiteral("openIndex")) {
            w.prompter.answer(Prompter::Button::No);
            w.prompter.answerFile(std::nullopt);
        }

        run(w, command);

        QVERIFY(w.prompter.allConsumed());
        QSettings store(QStringLiteral("KRQ"), QStringLiteral("Wpisownik"));
        QCOMPARE(store.value(QStringLiteral("Kolumny/Urodzenia/") + key + "_width").toInt(), 77);
    }

    // A save the user gives up (Cancel in the retry box) stops the command that asked for
    // it, so typed rows are never thrown away; after No the command goes on.
    void failedSaveStopsTheCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Prompter::Button>("answer");
        QTest::newRow("new, yes") << "newBirthsIndex" << Prompter::Button::Yes;
        QTest::newRow("new, no") << "newMarriagesIndex" << Prompter::Button::No;
        QTest::newRow("open, yes") << "openIndex" << Prompter::Button::Yes;
        QTest::newRow("open, no") << "openIndex" << Prompter::Button::No;
        QTest::newRow("close, yes") << "close" << Prompter::Button::Yes;
        QTest::newRow("close, no") << "close" << Prompter::Button::No;
    }
    void failedSaveStopsTheCommand()
    {
        QFETCH(QString, command);
        QFETCH(Prompter::Button, answer);
        LifecycleWindow w;
        // A folder that does not exist: every write fails.
        w.newIndex(IndexKind::Deaths, QStringLiteral("brak/idx.d.csv"));
        w.fillCells();
        const GridSnapshot before = snapshot(w.grid());
        const bool yes = answer == Prompter::Button::Yes;
        w.prompter.answer(answer);
        if (yes)
            w.prompter.answer(Prompter::Button::Cancel);
        else if (command != QStringLiteral("close"))
            w.prompter.answerFile(std::nullopt);

        const bool stillOpen = run(w, command);

        QVERIFY(w.prompter.allConsumed());
        QCOMPARE(w.prompter.questions.size(), yes ? 2 : 1);
        if (yes)
            QCOMPARE(w.prompter.questions[1].caption, QStringLiteral("Błąd zapisu"));
        // Stopped: no file dialog after the failed save, and the window stays.
        QCOMPARE(w.prompter.fileRequests.size(), yes || command == "close" ? 1 : 2);
        QCOMPARE(stillOpen, yes || command != QStringLiteral("close"));
        QCOMPARE(snapshot(w.grid()), before);
        QCOMPARE(w.form.document().kind(), IndexKind::Deaths);
    }
};

QTEST_MAIN(TestLifecycleQuestions)
#include "tst_lifecycle_questions.moc"

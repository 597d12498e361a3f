// The recovery journal in the real window: kept from new or open to close, offered at start
// after the program died, brought back on demand and before its file is opened again.
#include "FileSizeLimit.h"
#include "LifecycleWindow.h"

#include "files/FileForm.h"
#include "files/JournalBaseWriter.h"
#include "files/JournalFolder.h"
#include "grid/CellEditor.h"
#include "support/Keyboard.h"

#include <QDir>

#include <memory>

namespace {

using Button = Prompter::Button;

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The program started, killed or closed, and started again, over one settings store and one
// journal folder. Answers queued before start() are for the question asked at start.
struct Sessions {
    TestSettings settings;
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<MainWindow> form;

    ~Sessions() { form.reset(); }

    QString path(const QString &name) const { return dir.filePath(name); }
    IndexGrid &grid() { return form->grid(); }

    static std::unique_ptr<MainWindow> startWindow(ScriptedPrompter &prompter)
    {
        auto window = std::make_unique<MainWindow>(prompter);
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            QTest::qFail("main window not active", __FILE__, __LINE__);
        // The question at start is asked from the event loop once the window is shown.
        QCoreApplication::sendPostedEvents();
        window->configuration().setIndexerId(QStringLiteral("57"));
        return window;
    }
    void start()
    {
        Catalogue::resetToDefaults();
        form = startWindow(prompter);
    }
    // The program dies, once the event loop has run after the last key: the window goes
    // without being closed, its journal left unclosed.
    void kill()
    {
        QCoreApplication::sendPostedEvents();
        form.reset();
    }
    // Closes the window answering "Czy zapisać indeks przed wyjściem?".
    void closeAnswering(Button answer)
    {
        prompter.answer(answer);
        QVERIFY(form->close());
        form.reset();
    }

    void trigger(const char *action)
    {
        form->findChild<QAction *>(QLatin1String(action))->trigger();
    }
    void newBirths(const QString &name)
    {
        if (form->document().kind() != IndexKind::None)
            prompter.answer(Button::No);
        prompter.answerFile(path(name));
        trigger("newBirthsIndex");
    }
    void open(const QString &name)
    {
        if (form->document().kind() != IndexKind::None)
            prompter.answer(Button::No);
        prompter.answerFile(path(name));
        trigger("openIndex");
    }
    void save() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); }

    int column(const QString &caption)
    {
        for (int c = 0; c < grid().ColCount(); ++c)
            if (grid().columnTitle(c) == caption)
                return c;
        QTest::qFail(qPrintable(QStringLiteral("no column ") + caption), __FILE__, __LINE__);
        return -1;
    }
    // Clicks the cell and types the text with real key events; the editor stays open.
    void typeInto(const QString &caption, int row, const QString &text)
    {
        const QModelIndex index = grid().model()->index(row - 1, column(caption));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(index).center());
        Keyboard::type(text);
    }
    // A name, a surname and a row appended with a second name still in the open editor.
    void typeRows()
    {
        typeInto(QStringLiteral("1 imię"), 1, QStringLiteral("Jan"));
        typeInto(QStringLiteral("nazwisko (org)"), 1, QStringLiteral("Kowalski"));
        Keyboard::key(Qt::Key_Down); // appends the second row
        typeInto(QStringLiteral("1 imię"), 2, QStringLiteral("Józefa"));
    }
    // What Ctrl+S would write now.
    QByteArray savedNow() const
    {
        const IndexDocument &document = form->document();
        return savedIndexBytes(document.kind(), document.columnTags(), document.cells());
    }
    QStringList journalFiles() const
    {
        return QDir(defaultJournalFolder())
            .entryList({QStringLiteral("*.journal"), QStringLiteral("*.discarded")}, QDir::Files);
    }
};

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT

private slots:
    void startOffersTheJournalOfAKilledProgram_data();
    void startOffersTheJournalOfAKilledProgram();
    void journalFollowsTheIndexToItsEnd_data();
    void journalFollowsTheIndexToItsEnd();
    void recoverChangesBringsBackAJournalDiscardedAtExit();
    void recoverChangesWithNothingToRecover();
    void openingAFileWithAnUnclosedJournalOffersItFirst_data();
    void openingAFileWithAnUnclosedJournalOffersItFirst();
    void fullDiskToldOnceAndRetriedAtSave();
    void recoveryIsOneStepToUndo_data();
    void recoveryIsOneStepToUndo();
    void recoveredJournalKeepsItsCountAndTime();
    void oldJournalStaysUntilTheNewOneRecordsThenASaveRetiresIt();
    void recoverChangesTellsOfAJournalItCannotUse();
};

void TestRecovery::startOffersTheJournalOfAKilledProgram_data()
{
    QTest::addColumn<bool>("opened"); // an index opened from a file, else a new one
    QTest::addColumn<bool>("recover");
    QTest::addColumn<int>("rows"); // of the file opened
    QTest::newRow("new index, Yes") << false << true << 0;
    QTest::newRow("new index, No") << false << false << 0;
    QTest::newRow("opened file changed since, Yes") << true << true << 1;
    QTest::newRow("opened file changed since, No") << true << false << 1;
    // Its journal's start is written off the window's thread.
    const int large =
        int(JournalBaseWriter::kCellsWrittenAtOnce / Catalogue::rowCount(IndexKind::Births)) + 100;
    QTest::newRow("large opened file changed since, Yes") << true << true << large;
}

void TestRecovery::startOffersTheJournalOfAKilledProgram()
{
    QFETCH(bool, opened);
    QFETCH(bool, recover);
    QFETCH(int, rows);
    Sessions run;
    const QString file = run.path(QStringLiteral("parafia.b.csv"));
    QByteArray onDisk = headerOf(IndexKind::Births) + "\r\n1;1850;3;;Anna;;;;;;;;;;;;;57;\r\n";
    for (int row = 2; row <= rows; ++row)
        onDisk += QByteArray::number(row) + ";1850;" + QByteArray::number(row + 2) +
                  ";;Anna;;;;;;;;;;;;;57;\r\n";
    if (opened)
        writeBytes(file, onDisk);
    run.start();
    if (opened)
        run.open(QStringLiteral("parafia.b.csv"));
    else
        run.newBirths(QStringLiteral("parafia.b.csv"));
    run.typeRows();
    const QByteArray typed = run.savedNow();
    QVERIFY(typed.contains("Józefa"));
    run.kill();
    const QByteArray changedOnDisk = onDisk + "2;1850;4;;Ewa;;;;;;;;;;;;;57;\r\n";
    if (opened)
        writeBytes(file, changedOnDisk);

    run.prompter.answer(recover ? Button::Yes : Button::No);
    if (recover)
        run.prompter.answer(Button::Ok); // how many changes came back
    run.start();
    QVERIFY(run.prompter.allConsumed());
    const ScriptedPrompter::Question asked = run.prompter.questions.value(0);
    QCOMPARE(asked.caption, QStringLiteral("Odzyskiwanie"));
    QCOMPARE(asked.buttons, Prompter::Buttons::YesNo);
    // A file written after the journal's last change may hold newer work: No is proposed.
    QCOMPARE(asked.defaultButton, opened ? Button::No : Button::Yes);
    QVERIFY2(asked.text.contains(QStringLiteral("„%1”").arg(nativePath(file))),
             qPrintable(asked.text));
    QVERIFY2(asked.text.contains(QStringLiteral("Ostatnia zmiana: ")), qPrintable(asked.text));
    QVERIFY2(asked.text.contains(QStringLiteral("Liczba zmian: ")), qPrintable(asked.text));
    QCOMPARE(asked.text.contains(QStringLiteral("Plik na dysku jest nowszy niż dziennik")), opened);

    if (!recover) {
        QCOMPARE(run.form->document().kind(), IndexKind::None);
        QCOMPARE(run.form->windowTitle(), MainWindow::kStartCaption);
        const std::vector<RecoverableJournal> kept = recoverableJournals(defaultJournalFolder());
        QCOMPARE(kept.size(), size_t(1));
        QVERIFY(kept[0].discarded);
        // A discarded journal is not asked about at start again.
        run.kill();
        run.start();
        QCOMPARE(run.prompter.questions.size(), 1);
        return;
    }
    QCOMPARE(run.prompter.questions.value(1).caption, QStringLiteral("Odzyskiwanie"));
    QVERIFY2(run.prompter.questions.value(1).text.startsWith(QStringLiteral("Odtworzono ")),
             qPrintable(run.prompter.questions.value(1).text));
    QCOMPARE(run.form->windowTitle(), MainWindow::kTitlePrefix + " (" + file + ")");
    QVERIFY(run.grid().isVisible());
    QCOMPARE(run.savedNow(), typed);
    // Learned from the recovered rows, as from an opened file.
    QCOMPARE(run.form->typing().dictionaries().BDImiona.findCompletion("Józ"),
             std::optional<QByteArray>("Józefa"));
    // Nothing is written until the user saves.
    QCOMPARE(fileBytes(file), opened ? changedOnDisk : QByteArray("<missing>"));
    run.save();
    QCOMPARE(fileBytes(file), typed);
}

void TestRecovery::journalFollowsTheIndexToItsEnd_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("askedAtNextStart");
    QTest::addColumn<int>("journalsLeft");
    QTest::newRow("saved, then killed") << "save kill" << false << 0;
    QTest::newRow("typed after the save, killed") << "save type kill" << true << 1;
    QTest::newRow("closed answering Yes") << "closeYes" << false << 0;
    QTest::newRow("closed answering No") << "closeNo" << false << 1;
    QTest::newRow("another index made, old one not saved") << "replace kill" << false << 1;
}

void TestRecovery::journalFollowsTheIndexToItsEnd()
{
    QFETCH(QString, ending);
    QFETCH(bool, askedAtNextStart);
    QFETCH(int, journalsLeft);
    Sessions run;
    run.start();
    run.newBirths(QStringLiteral("a.b.csv"));
    run.typeRows();
    for (const QString &step : ending.split(u' ')) {
        if (step == QLatin1String("save"))
            run.save();
        else if (step == QLatin1String("type"))
            run.typeInto(QStringLiteral("nazwisko (org)"), 2, QStringLiteral("Nowak"));
        else if (step == QLatin1String("kill"))
            run.kill();
        else if (step == QLatin1String("closeYes"))
            run.closeAnswering(Button::Yes);
        else if (step == QLatin1String("closeNo"))
            run.closeAnswering(Button::No);
        else if (step == QLatin1String("replace"))
            run.newBirths(QStringLiteral("b.b.csv")); // answers No to saving a.b.csv
    }
    if (askedAtNextStart)
        run.prompter.answer(Button::No);
    const qsizetype askedBefore = run.prompter.questions.size();
    run.start();
    QVERIFY(run.prompter.allConsumed());
    QCOMPARE(run.prompter.questions.size() - askedBefore, askedAtNextStart ? 1 : 0);
    QCOMPARE(run.journalFiles().size(), journalsLeft);
}

void TestRecovery::recoverChangesBringsBackAJournalDiscardedAtExit()
{
    Sessions run;
    run.start();
    run.newBirths(QStringLiteral("a.b.csv"));
    run.typeRows();
    const QByteArray typed = run.savedNow();
    run.closeAnswering(Button::No);
    run.start();
    QCOMPARE(run.prompter.questions.size(), 1); // only the one at exit

    run.newBirths(QStringLiteral("b.b.csv"));
    run.prompter.answer(Button::No); // save b.b.csv first?
    run.prompter.answerChoice(0);
    run.prompter.answer(Button::Ok);
    run.trigger("recoverChanges");
    QVERIFY(run.prompter.allConsumed());
    QCOMPARE(run.prompter.questions.value(1).caption, QStringLiteral("UWAGA!"));
    QCOMPARE(run.prompter.choices.size(), 1);
    QCOMPARE(run.prompter.choices[0].caption, QStringLiteral("Odzyskaj zmiany"));
    const QStringList items = run.prompter.choices[0].items;
    QCOMPARE(items.size(), 1);
    QVERIFY2(items[0].startsWith(nativePath(run.path(QStringLiteral("a.b.csv")))),
             qPrintable(items[0]));
    QVERIFY2(items[0].contains(QStringLiteral("zamknięty bez zapisu")), qPrintable(items[0]));

    QCOMPARE(run.form->windowTitle(),
             MainWindow::kTitlePrefix + " (" + run.path(QStringLiteral("a.b.csv")) + ")");
    QCOMPARE(run.savedNow(), typed);
    QCOMPARE(fileBytes(run.path(QStringLiteral("a.b.csv"))), QByteArray("<missing>"));
    run.save();
    QCOMPARE(fileBytes(run.path(QStringLiteral("a.b.csv"))), typed);
}

void TestRecovery::recoverChangesWithNothingToRecover()
{
    Sessions run;
    run.start();
    run.prompter.answer(Button::Ok);
    run.trigger("recoverChanges");
    QVERIFY(run.prompter.allConsumed());
    QCOMPARE(run.prompter.choices.size(), 0);
    QCOMPARE(run.prompter.questions.value(0).caption, QStringLiteral("Odzyskaj zmiany"));
    QVERIFY2(run.prompter.questions.value(0).text.contains(nativePath(defaultJournalFolder())),
             qPrintable(run.prompter.questions.value(0).text));
}

void TestRecovery::openingAFileWithAnUnclosedJournalOffersItFirst_data()
{
    QTest::addColumn<bool>("recover");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestRecovery::openingAFileWithAnUnclosedJournalOffersItFirst()
{
    QFETCH(bool, recover);
    Sessions run;
    const QString file = run.path(QStringLiteral("x.b.csv"));
    const QByteArray onDisk =
        headerOf(IndexKind::Births) + "\r\n1;1850;3;;Anna;;;;;;;;;;;;;57;\r\n";
    writeBytes(file, onDisk);
    run.start();
    // Another copy of the program opens the file, is given rows and dies; this one runs on.
    std::unique_ptr<MainWindow> copy = Sessions::startWindow(run.prompter);
    std::swap(copy, run.form);
    run.open(QStringLiteral("x.b.csv"));
    run.typeRows();
    const QByteArray typed = run.savedNow();
    std::swap(copy, run.form);
    copy.reset();

    run.prompter.answerFile(file);
    run.prompter.answer(recover ? Button::Yes : Button::No);
    if (recover)
        run.prompter.answer(Button::Ok);
    run.trigger("openIndex");
    QVERIFY(run.prompter.allConsumed());
    QCOMPARE(run.prompter.questions.value(0).caption, QStringLiteral("Odzyskiwanie"));
    QVERIFY(run.prompter.questions.value(0).text.contains(nativePath(file)));
    QCOMPARE(run.form->windowTitle(), MainWindow::kTitlePrefix + " (" + file + ")");
    QCOMPARE(run.savedNow(), recover ? typed : onDisk);
    QCOMPARE(fileBytes(file), onDisk);
    // Either way the journal is no longer offered as unclosed.
    for (const RecoverableJournal &left : recoverableJournals(defaultJournalFolder()))
        QVERIFY(left.discarded);
}

void TestRecovery::fullDiskToldOnceAndRetriedAtSave()
{
    Sessions run;
    run.start();
    const QString file = run.path(QStringLiteral("pełny.b.csv"));
    run.prompter.answer(Button::Ok); // for the one message below
    {
        FileSizeLimit full(0);
        run.newBirths(QStringLiteral("pełny.b.csv"));
        QTRY_COMPARE(run.prompter.questions.size(), 1);
        run.typeRows();
        QCoreApplication::processEvents();
        QCOMPARE(run.prompter.questions.size(), 1);
    }
    const ScriptedPrompter::Question told = run.prompter.questions.value(0);
    QCOMPARE(told.caption, QStringLiteral("Dziennik odzyskiwania"));
    QCOMPARE(told.buttons, Prompter::Buttons::Ok);
    QVERIFY2(told.text.contains(QStringLiteral("„%1”").arg(nativePath(file))),
             qPrintable(told.text));
    QVERIFY2(told.text.contains(QStringLiteral("zabrakło miejsca")), qPrintable(told.text));
    QCOMPARE(run.form->document().cells().rowCount(), 2); // typing went on

    // The disk has room again: the save starts the journal afresh.
    run.save();
    QCOMPARE(fileBytes(file), run.savedNow());
    run.typeInto(QStringLiteral("nazwisko (org)"), 2, QStringLiteral("Nowak"));
    const QByteArray typed = run.savedNow();
    run.kill();
    run.prompter.answer(Button::Yes);
    run.prompter.answer(Button::Ok);
    run.start();
    QCOMPARE(run.prompter.questions.size(), 3);
    QCOMPARE(run.savedNow(), typed);
}

void TestRecovery::recoveryIsOneStepToUndo_data()
{
    QTest::addColumn<bool>("opened"); // an index opened from a file, else a new one
    QTest::newRow("opened file") << true;
    QTest::newRow("new index, never saved") << false;
}

void TestRecovery::recoveryIsOneStepToUndo()
{
    QFETCH(bool, opened);
    Sessions run;
    const QString file = run.path(QStringLiteral("parafia.b.csv"));
    if (opened)
        writeBytes(file, headerOf(IndexKind::Births) + "\r\n1;1850;3;;Anna;;;;;;;;;;;;;57;\r\n");
    run.start();
    if (opened)
        run.open(QStringLiteral("parafia.b.csv"));
    else
        run.newBirths(QStringLiteral("parafia.b.csv"));
    const QByteArray before = run.savedNow();
    run.typeRows();
    const QByteArray typed = run.savedNow();
    run.kill();

    run.prompter.answer(Button::Yes);
    run.prompter.answer(Button::Ok);
    run.start();
    QVERIFY(run.prompter.allConsumed());
    QCOMPARE(run.savedNow(), typed);
    auto *undo = run.form->findChild<QAction *>(QStringLiteral("undo"));
    auto *redo = run.form->findChild<QAction *>(QStringLiteral("redo"));
    QCOMPARE(undo->text(), QStringLiteral("Cofnij odzyskanie"));
    run.grid().setFocus();
    QTest::keyClick(&run.grid(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(run.savedNow(), before);
    QCOMPARE(undo->text(), QStringLiteral("Cofnij"));
    QCOMPARE(redo->text(), QStringLiteral("Ponów odzyskanie"));
    QTest::keyClick(&run.grid(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(run.savedNow(), typed);
}

void TestRecovery::recoveredJournalKeepsItsCountAndTime()
{
    Sessions run;
    const QString file = run.path(QStringLiteral("parafia.b.csv"));
    writeBytes(file, headerOf(IndexKind::Births) + "\r\n1;1850;3;;Anna;;;;;;;;;;;;;57;\r\n");
    run.start();
    run.open(QStringLiteral("parafia.b.csv"));
    run.typeRows();
    const QByteArray typed = run.savedNow();
    run.kill();
    QTest::qWait(1100); // the recovery a second after the last change, shown in seconds
    run.prompter.answer(Button::Yes);
    run.prompter.answer(Button::Ok);
    run.start();
    // Killed again with nothing typed since the recovery.
    run.kill();
    run.prompter.answer(Button::Yes);
    run.prompter.answer(Button::Ok);
    run.start();
    QVERIFY(run.prompter.allConsumed());
    const QString first = run.prompter.questions.value(0).text;
    const QString second = run.prompter.questions.value(2).text;
    const auto line = [](const QString &text, const QString &start) {
        const QStringList lines = text.split(u'\r');
        const auto found = std::find_if(lines.begin(), lines.end(),
                                        [&](const QString &l) { return l.startsWith(start); });
        return found == lines.end() ? QString() : *found;
    };
    QCOMPARE(line(second, "Ostatnia zmiana: "), line(first, "Ostatnia zmiana: "));
    QVERIFY2(!line(second, "Liczba zmian: ").isEmpty(), qPrintable(second));
    QVERIFY2(line(second, "Liczba zmian: ") != "Liczba zmian: 0", qPrintable(second));
    QVERIFY2(!second.contains("Plik"), qPrintable(second));
    QCOMPARE(run.prompter.questions.value(2).defaultButton, Button::Yes);
    QCOMPARE(run.savedNow(), typed);
}

void TestRecovery::oldJournalStaysUntilTheNewOneRecordsThenASaveRetiresIt()
{
    Sessions run;
    run.start();
    run.newBirths(QStringLiteral("a.b.csv"));
    run.typeRows();
    const QByteArray typed = run.savedNow();
    run.kill();
    const QStringList left = run.journalFiles();
    QCOMPARE(left.size(), 1);

    // The disk fills up while the recovery starts the new journal: there is room for its
    // lock, not for the index in it.
    run.prompter.answer(Button::Yes);
    run.prompter.answer(Button::Ok); // what came back
    run.prompter.answer(Button::Ok); // the journal cannot be written
    {
        FileSizeLimit full(200);
        run.start();
        QTRY_VERIFY(run.prompter.allConsumed());
    }
    QCOMPARE(run.savedNow(), typed);
    QVERIFY2(run.prompter.questions.value(1).text.contains("zostaje na dysku"),
             qPrintable(run.prompter.questions.value(1).text));
    QVERIFY(run.journalFiles().contains(left[0]));

    // Typed, saved and closed: the old journal holds nothing the file lacks and is not
    // offered again.
    run.typeInto(QStringLiteral("nazwisko (org)"), 2, QStringLiteral("Nowak"));
    run.save();
    QVERIFY(!run.journalFiles().contains(left[0]));
    run.closeAnswering(Button::No);
    const qsizetype asked = run.prompter.questions.size();
    run.start();
    QCOMPARE(run.prompter.questions.size(), asked);
    QVERIFY(run.journalFiles().isEmpty());
}

void TestRecovery::recoverChangesTellsOfAJournalItCannotUse()
{
    Sessions run;
    run.start();
    run.newBirths(QStringLiteral("a.b.csv"));
    run.typeRows();
    run.kill();
    // No lock can be made for it (as in a folder that cannot be written).
    const QString folder = defaultJournalFolder();
    const QString left = run.journalFiles().value(0);
    QVERIFY(QFile::rename(folder + "/" + left, folder + "/" + QString(255 - 8, u'a') + ".journal"));
    run.start();
    QCOMPARE(run.prompter.questions.size(), 0);
    run.prompter.answer(Button::Ok);
    run.trigger("recoverChanges");
    QVERIFY(run.prompter.allConsumed());
    const QString told = run.prompter.questions.value(0).text;
    QVERIFY2(told.startsWith(QStringLiteral("Dziennik jest, ale nie można go użyć: ")),
             qPrintable(told));
    QVERIFY2(told.contains(nativePath(folder)), qPrintable(told));
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"

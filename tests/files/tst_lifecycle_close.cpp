// "Zamknij indeks": the save question, then no index open and the start page back.
#include "LifecycleWindow.h"
#include "app/EditCommands.h"
#include "checks/CheckPanel.h"
#include "checks/IndexChecker.h"
#include "checks/ProblemListModel.h"
#include "files/IndexRecovery.h"
#include "files/JournalFolder.h"
#include "model/UndoHistory.h"
#include "start/StartPage.h"

#include <QPushButton>

namespace {

const QString kCloseCaption = QStringLiteral("Zamknij indeks");
const QString kCloseText = QStringLiteral("Czy zapisać indeks przed zamknięciem?");

StartPage *pageOf(LifecycleWindow &w)
{
    return w.form.findChild<StartPage *>(QStringLiteral("startPage"));
}

// Ctrl+W pressed where the focus is.
void pressClose()
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key_W, Qt::ControlModifier);
}

// A births index with a year that is no year, so that the checks find something, and a
// step to undo.
void typedIndex(LifecycleWindow &w, const QString &fileName)
{
    w.newIndex(IndexKind::Births, fileName);
    w.grid().setFocus();
    w.fillCells();
    const int year = w.form.document().columnWithTag(Catalogue::kYear);
    w.form.document().setCell(0, year, "18x0");
    w.trigger("checkIndex");
    QTRY_VERIFY(w.form.checker().panel()->model().rowCount() > 0);
    QVERIFY(w.form.edit().history().canUndo());
}

// Nothing of the index is left in the window: the page is back in its place.
void verifyNoIndex(LifecycleWindow &w)
{
    QCOMPARE(w.form.document().kind(), IndexKind::None);
    QCOMPARE(w.form.document().rowCount(), 0);
    QCOMPARE(w.form.document().columnCount(), 0);
    QVERIFY(!w.grid().isVisible());
    QVERIFY(w.form.lifecycle().fileName().isEmpty());
    QCOMPARE(w.form.windowTitle(), MainWindow::kStartCaption);
    QVERIFY(!w.form.edit().history().canUndo());
    QTRY_COMPARE(w.form.checker().panel()->model().rowCount(), 0);
    QVERIFY(!w.form.recovery().journal().isRecording());
    QTRY_VERIFY(pageOf(w)->isVisible());
}

} // namespace

class TestLifecycleClose : public QObject {
    Q_OBJECT
private slots:
    // Closed unchanged: the page comes back with the index among the recent ones, and its
    // buttons work again.
    void closedIndexGivesThePageBack()
    {
        LifecycleWindow w;
        w.newIndex(IndexKind::Births, QStringLiteral("pierwszy.b.csv"));
        w.grid().setFocus();
        w.pressSave();
        QVERIFY(!pageOf(w)->isVisible());
        w.prompter.answer(Prompter::Button::No);

        pressClose();

        QCOMPARE(w.prompter.questions.size(), 1);
        QCOMPARE(w.prompter.questions[0].caption, kCloseCaption);
        QCOMPARE(w.prompter.questions[0].text, kCloseText);
        QCOMPARE(w.prompter.questions[0].buttons, Prompter::Buttons::YesNoCancel);
        verifyNoIndex(w);
        const QList<QPushButton *> recent =
            pageOf(w)->findChildren<QPushButton *>(QStringLiteral("recentIndex"));
        QTRY_COMPARE(recent.size(), 1);
        QVERIFY(recent[0]->text().contains(QStringLiteral("pierwszy.b.csv — indeks urodzeń")));
        QVERIFY(recent[0]->text().contains(QStringLiteral(" — zapisany ")));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("newBirths"));

        w.prompter.answerFile(w.path(QStringLiteral("drugi.b.csv")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
        QTRY_VERIFY(!pageOf(w)->isVisible());
        QCOMPARE(w.form.document().kind(), IndexKind::Births);
        QCOMPARE(w.form.lifecycle().fileName(), w.path(QStringLiteral("drugi.b.csv")));
        QVERIFY(w.grid().isVisible());
        QVERIFY(w.prompter.allConsumed());
    }

    // Anuluj keeps everything; Tak saves, then closes; Nie closes with the file as it was and
    // the typed rows kept only among the discarded journals, not offered as a crash.
    void answersToTheQuestion_data()
    {
        QTest::addColumn<Prompter::Button>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Anuluj") << Prompter::Button::Cancel << false << false;
        QTest::newRow("Tak") << Prompter::Button::Yes << true << true;
        QTest::newRow("Nie") << Prompter::Button::No << true << false;
    }
    void answersToTheQuestion()
    {
        QFETCH(Prompter::Button, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        LifecycleWindow w;
        const QString file = w.path(QStringLiteral("idx.b.csv"));
        typedIndex(w, QStringLiteral("idx.b.csv"));
        const GridSnapshot before = snapshot(w.grid());
        w.prompter.answer(answer);

        pressClose();

        QCOMPARE(w.prompter.questions.size(), 1);
        QCOMPARE(fileBytes(file).contains("r1c5"), saved);
        const std::vector<RecoverableJournal> journals =
            recoverableJournals(defaultJournalFolder());
        if (!closed) {
            QCOMPARE(snapshot(w.grid()), before);
            QVERIFY(w.grid().isVisible());
            QVERIFY(!pageOf(w)->isVisible());
            QCOMPARE(w.form.lifecycle().fileName(), file);
            QVERIFY(w.form.recovery().journal().isRecording());
            QVERIFY(w.form.edit().history().canUndo());
            QVERIFY(w.form.windowTitle().contains(file));
            return;
        }
        verifyNoIndex(w);
        if (saved) {
            QCOMPARE(journals.size(), size_t(0));
        } else {
            QCOMPARE(journals.size(), size_t(1));
            QVERIFY(journals[0].discarded);
            QCOMPARE(journals[0].indexPath, file);
        }
        QVERIFY(w.prompter.allConsumed());
    }

    // Ctrl+W in the middle of typing a cell, Tak: what is typed so far is saved, then closed.
    void closeWhileTyping()
    {
        LifecycleWindow w;
        const QString file = w.path(QStringLiteral("pisany.b.csv"));
        w.newIndex(IndexKind::Births, QStringLiteral("pisany.b.csv"));
        QVERIFY(w.grid().setCurrentCell(w.form.document().columnWithTag(Catalogue::kYear), 1));
        w.grid().setFocus();
        for (const char key : QByteArray("1850"))
            QTest::keyClick(QApplication::focusWidget(), key);
        QVERIFY(w.grid().isEditing());
        w.prompter.answer(Prompter::Button::Yes);

        pressClose();

        QVERIFY2(fileBytes(file).contains(";1850;"), fileBytes(file).constData());
        verifyNoIndex(w);
        QVERIFY(recoverableJournals(defaultJournalFolder()).empty());
    }

    // Tak with a save that fails and is given up keeps the index open: nothing typed is lost.
    void failedSaveKeepsTheIndex()
    {
        LifecycleWindow w;
        const QString file =
            w.newIndexOverReadOnlyFile(IndexKind::Marriages, QStringLiteral("tylko.m.csv"));
        w.grid().setFocus();
        w.fillCells();
        const GridSnapshot before = snapshot(w.grid());
        w.prompter.answer(Prompter::Button::Yes);
        w.prompter.answer(Prompter::Button::Cancel);

        pressClose();

        QCOMPARE(w.prompter.questions.size(), 2);
        QCOMPARE(w.prompter.questions[1].text, QStringLiteral("Nie można zapisać pliku!"));
        QCOMPARE(fileBytes(file), QByteArray("stary"));
        QCOMPARE(w.form.document().kind(), IndexKind::Marriages);
        QCOMPARE(snapshot(w.grid()), before);
        QVERIFY(w.form.recovery().journal().isRecording());
        QVERIFY(!pageOf(w)->isVisible());
        setWritable(file, true);
    }

    // With no index open the command asks nothing and changes nothing.
    void harmlessWithoutAnIndex()
    {
        LifecycleWindow w;
        QVERIFY(pageOf(w)->isVisible());
        const QString title = w.form.windowTitle();

        pressClose();
        w.trigger("closeIndex");

        QVERIFY(w.prompter.questions.isEmpty());
        QVERIFY(pageOf(w)->isVisible());
        QCOMPARE(w.form.windowTitle(), title);
        QCOMPARE(w.form.document().kind(), IndexKind::None);
    }
};

QTEST_MAIN(TestLifecycleClose)
#include "tst_lifecycle_close.moc"

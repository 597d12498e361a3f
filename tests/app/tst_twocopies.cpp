// Two running copies of the program on one index: the second does not open it again, by
// whatever way it is given, and a save never replaces a file that changed under the window
// without asking.
#include "SessionFixture.h"

#include "app/RecentIndexesMenu.h"
#include "files/IndexHeldElsewhere.h"
#include "files/IndexLifecycle.h"
#include "files/IndexRecovery.h"
#include "files/Journal.h"
#include "files/JournalFolder.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/IndexDocument.h"
#include "support/TestSettings.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

#include <cstdio>

namespace {

const QString kHeldElsewhere =
    QStringLiteral("Ten indeks jest już otwarty w innym oknie programu.");

// Another running copy of the program with the index open: a process of its own that keeps
// the index's journal as the program does, until it is told to end or killed.
class OtherCopy {
public:
    OtherCopy(const QString &index, const QString &journalFolder)
    {
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--hold"), index, journalFolder});
        while (!m_told.contains('\n') && m_process.waitForReadyRead(30000))
            m_told += m_process.readAll();
    }
    ~OtherCopy() { end(); }
    bool holds() const { return m_told == "held\n"; }
    // The copy closes the index and ends.
    void end()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        m_process.waitForFinished(30000);
    }
    // The copy ends without closing anything, its journal's lock left behind.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(30000);
    }

private:
    QProcess m_process;
    QByteArray m_told;
};

// The other copy's side: the journal of the index held until standard input ends.
int holdIndex(const char *index, const char *journalFolder)
{
    int argc = 1;
    char name[] = "tst_twocopies";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    IndexDocument document;
    Journal journal(QString::fromLocal8Bit(journalFolder));
    const QString indexPath = QString::fromLocal8Bit(index);
    journal.start(indexPath, document, JournalFingerprint::ofFile(indexPath));
    if (!journal.isRecording())
        return 1;
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    journal.close();
    return 0;
}

bool drop(QWidget &window, const QString &path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint middle = window.rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent dropped(middle, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window, &dropped);
    return enter.isAccepted() && dropped.isAccepted();
}

QAction *recentItem(MainWindow &form, const QString &file)
{
    for (QAction *item : form.findChild<QMenu *>(QStringLiteral("recentIndexes"))->actions())
        if (item->data().toString() == file)
            return item;
    return nullptr;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        QTest::qFail("cannot write a fixture file", __FILE__, __LINE__);
}

void setYear(MainWindow &form, const QByteArray &year)
{
    IndexDocument &document = form.grid().document();
    document.setCell(0, document.columnWithTag(Catalogue::kYear), year);
}

QByteArray year(MainWindow &form)
{
    const IndexDocument &document = form.grid().document();
    return document.cells().cell(0, document.columnWithTag(Catalogue::kYear)).toByteArray();
}

} // namespace

class TestTwoCopies : public QObject {
    Q_OBJECT
private slots:
    void init() { Catalogue::resetToDefaults(); }

    // Told by the journal's lock: only a running copy other than this one holds an index.
    void heldElsewhere()
    {
        TestSettings settings;
        SessionFixture files;
        const QString folder = files.path(QStringLiteral("dzienniki"));
        const QString index = files.writeIndex(QStringLiteral("parafia.b.csv"));
        const QString other = files.writeIndex(QStringLiteral("inny.b.csv"));
        QVERIFY(!isIndexHeldElsewhere(index, folder));
        {
            // This copy's own journal is no other copy's.
            IndexDocument document;
            Journal own(folder);
            own.start(index, document, JournalFingerprint::ofFile(index));
            QVERIFY(own.isRecording());
            QVERIFY(!isIndexHeldElsewhere(index, folder));
            own.close();
        }
        OtherCopy copy(index, folder);
        QVERIFY(copy.holds());
        QVERIFY(isIndexHeldElsewhere(index, folder));
        QVERIFY(!isIndexHeldElsewhere(other, folder));
        // By another name of the same file.
        const QString link = files.path(QStringLiteral("dowiazanie.b.csv"));
        QVERIFY(QFile::link(index, link));
        QVERIFY(isIndexHeldElsewhere(link, folder));
        copy.end();
        QVERIFY(!isIndexHeldElsewhere(index, folder));

        // A copy that ended without closing the index holds it no longer.
        OtherCopy killed(index, folder);
        QVERIFY(killed.holds());
        QVERIFY(isIndexHeldElsewhere(index, folder));
        killed.kill();
        QVERIFY(!isIndexHeldElsewhere(index, folder));
    }

    // Every way of opening, making or saving an index under the name held elsewhere says so
    // and changes nothing in this window: the open index, its rows, its file and title.
    void heldIndexIsNotTakenAgain_data()
    {
        QTest::addColumn<QString>("way");
        for (const char *way :
             {"Otwórz indeks", "wiersz poleceń", "przeciągnięcie", "Ostatnio otwierane",
              "start sesji", "Nowy indeks", "Zapisz indeks jako"})
            QTest::newRow(way) << QString::fromUtf8(way);
    }
    void heldIndexIsNotTakenAgain()
    {
        QFETCH(QString, way);
        TestSettings settings;
        SessionFixture files;
        const QString mine = files.writeIndex(QStringLiteral("moj.b.csv"));
        const QString held = files.writeIndex(QStringLiteral("cudzy.b.csv"), 5);
        const QByteArray heldBytes = fileBytes(held);
        // Opened before, so that it is on the recent list and remembered as the last index.
        {
            ScriptedPrompter prompter;
            const auto form = SessionFixture::start(prompter);
            SessionFixture::openIndex(*form, prompter, held);
            prompter.answer(Prompter::Button::No);
            QVERIFY(form->close());
        }
        OtherCopy copy(held, defaultJournalFolder());
        QVERIFY(copy.holds());
        TestSettings::put({{QStringLiteral("OtwierajOstatni"), way == "start sesji" ? 1 : 0}});

        ScriptedPrompter prompter;
        const bool atStart = way == "wiersz poleceń" || way == "start sesji";
        // The save question comes before the dialogs of these two.
        const bool saveAsked = way == "Otwórz indeks" || way == "Nowy indeks";
        if (atStart)
            prompter.answer(Prompter::Button::Ok);
        const auto form = SessionFixture::start(
            prompter, way == "wiersz poleceń" ? StartArguments{held, {}} : StartArguments{});
        if (!atStart) {
            SessionFixture::openIndex(*form, prompter, mine);
            QCOMPARE(form->lifecycle().fileName(), mine);
            setYear(*form, "1999");
            if (saveAsked)
                prompter.answer(Prompter::Button::No);
            if (saveAsked || way == "Zapisz indeks jako")
                prompter.answerFile(held);
            prompter.answer(Prompter::Button::Ok);
            if (way == "Otwórz indeks")
                SessionFixture::trigger(*form, "openIndex");
            else if (way == "przeciągnięcie")
                QVERIFY(drop(*form, held));
            else if (way == "Ostatnio otwierane")
                recentItem(*form, held)->trigger();
            else if (way == "Nowy indeks")
                SessionFixture::trigger(*form, "newBirthsIndex");
            else
                SessionFixture::trigger(*form, "saveIndexAs");
        }

        QTRY_VERIFY(prompter.allConsumed());
        QCoreApplication::processEvents();
        QCOMPARE(prompter.questions.size(), saveAsked ? 2 : 1);
        // What happened, then what to do about it.
        QVERIFY2(prompter.questions.last().text.startsWith(kHeldElsewhere + u'\r'),
                 qPrintable(prompter.questions.last().text));
        QCOMPARE(form->lifecycle().fileName(), atStart ? QString() : mine);
        QCOMPARE(form->windowTitle(), atStart ? MainWindow::kStartCaption
                                              : MainWindow::kTitlePrefix + " (" + mine + ")");
        if (!atStart)
            QCOMPARE(year(*form), QByteArray("1999"));
        QCOMPARE(fileBytes(held), heldBytes);
        if (!atStart)
            prompter.answer(Prompter::Button::No);
        QVERIFY(form->close());
    }

    // The file replaced under the window since it was opened or saved: the save asks first.
    // Anuluj, the default, keeps the rows, the journal and the file on disk; Zastąp writes.
    void saveAsksWhenTheFileChangedOnDisk_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("asked");
        QTest::newRow("other rows") << "other rows" << true;
        QTest::newRow("same size, other bytes") << "same size" << true;
        QTest::newRow("same bytes written again") << "same bytes" << false;
        QTest::newRow("removed") << "removed" << false;
        QTest::newRow("saved by this window") << "saved here" << false;
    }
    void saveAsksWhenTheFileChangedOnDisk()
    {
        QFETCH(QString, change);
        QFETCH(bool, asked);
        for (const Prompter::Button answer :
             {Prompter::Button::Cancel, Prompter::Button::Replace}) {
            TestSettings settings;
            SessionFixture files;
            const QString index = files.writeIndex(QStringLiteral("parafia.d.csv"));
            const QByteArray opened = fileBytes(index);
            ScriptedPrompter prompter;
            const auto form = SessionFixture::start(prompter, {index, {}});
            QTRY_COMPARE(form->lifecycle().fileName(), index);
            if (change == "saved here")
                SessionFixture::trigger(*form, "saveIndex");
            setYear(*form, "1999");
            const qint64 changesBefore = form->recovery().journal().changeCount();
            const QDateTime savedTime = QFileInfo(index).lastModified();
            QByteArray onDisk = opened;
            if (change == "other rows")
                onDisk = QByteArray(opened).replace("Kowalski;Kowalski", "Nowak;Nowak");
            else if (change == "same size")
                onDisk = QByteArray(opened).replace("Kowalski;Kowalski", "Kowalsky;Kowalsky");
            if (change == "removed")
                QVERIFY(QFile::remove(index));
            else if (change != "saved here")
                writeBytes(index, onDisk);
            if (change != "removed" && change != "saved here") {
                // Later than the window knows it, however fast the test runs.
                QFile file(index);
                QVERIFY(file.open(QIODevice::ReadWrite));
                QVERIFY(file.setFileTime(savedTime.addSecs(5), QFileDevice::FileModificationTime));
            }
            if (asked)
                prompter.answer(answer);

            SessionFixture::trigger(*form, "saveIndex");

            QCOMPARE(prompter.questions.size(), asked ? 1 : 0);
            if (asked) {
                const ScriptedPrompter::Question &question = prompter.questions[0];
                QCOMPARE(question.text,
                         QStringLiteral("Plik „%1” zmienił się na dysku od otwarcia lub ostatniego "
                                        "zapisu (zapisał go inny program lub inne okno). Zastąpić "
                                        "go tym indeksem?")
                             .arg(QDir::toNativeSeparators(index)));
                QCOMPARE(question.buttons, Prompter::Buttons::ReplaceCancel);
                QCOMPARE(question.defaultButton, Prompter::Button::Cancel);
            }
            const bool written = !asked || answer == Prompter::Button::Replace;
            QCOMPARE(fileBytes(index).contains(";1999;"), written);
            if (!written) {
                QCOMPARE(fileBytes(index), onDisk);
                QCOMPARE(year(*form), QByteArray("1999"));
                QCOMPARE(form->recovery().journal().changeCount(), changesBefore);
                QVERIFY(form->recovery().journal().isRecording());
                // Asked again at the next save, until the user chooses.
                prompter.answer(Prompter::Button::Cancel);
                SessionFixture::trigger(*form, "saveIndex");
                QCOMPARE(prompter.questions.size(), 2);
            } else {
                // Saved: the next save asks nothing.
                SessionFixture::trigger(*form, "saveIndex");
                QCOMPARE(prompter.questions.size(), asked ? 1 : 0);
            }
            prompter.answer(Prompter::Button::No);
            QVERIFY(form->close());
            if (!asked)
                break;
        }
    }
};

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--hold") == 0)
        return holdIndex(argv[2], argv[3]);
    QApplication app(argc, argv);
    TestTwoCopies test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twocopies.moc"

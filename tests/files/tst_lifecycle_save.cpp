// Ctrl+S: the file in catalogue order with the keys as header, the births backup, failed
// writes, and files opened and saved again unchanged.
#include "FileSizeLimit.h"
#include "LifecycleWindow.h"

#include <cerrno>
#include <cstring>

Q_DECLARE_METATYPE(QList<Prompter::Button>)

namespace {

const QByteArray kBirthsHeader =
    "b_lp;b_rok;b_aktnr;b_aktsufix;b_imie1;b_imiona;b_nazorg;b_nazwsp;b_nazvel;b_plec;b_miejsc;"
    "b_plik;b_uwagi;b_data;b_imieojca;b_imiematki;b_nazmatki;b_idautor;b_idwer\r\n";
const QByteArray kMarriagesHeader =
    "m_lp;m_rok;m_aktnr;m_aktsufix;m_mimie1;m_mimiona;m_mnazorg;m_mnazwsp;m_mnazvel;m_wimie1;"
    "m_wimiona;m_wnazorg;m_wnazwsp;m_wnazvel;m_miejsc;m_plik;m_uwagi;m_data;m_mimieojca;"
    "m_mimiematki;m_mnazmatki;m_wimieojca;m_wimiematki;m_wnazmatki;m_idautor;m_idwer\r\n";
const QByteArray kDeathsHeader =
    "d_lp;d_rok;d_aktnr;d_aktsufix;d_imie1;d_imiona;d_nazorg;d_nazwsp;d_nazvel;d_plec;d_miejsc;"
    "d_plik;d_uwagi;d_data;d_imieojca;d_imiematki;d_nazmatki;d_idautor;d_idwer\r\n";

// The system's own words for an error, as the save's details give them.
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString fileNameOf(IndexKind kind)
{
    return QStringLiteral("idx") + QString::fromLatin1(kindInfo(kind).extension);
}

// A grid in the user's own look: columns moved and one hidden, for the kind.
void userLook(IndexKind kind)
{
    moveSurnameLeftOfFirstName(kind);
    Catalogue::definition(kind, 4).visible = false;
}

} // namespace

class TestLifecycleSave : public QObject {
    Q_OBJECT
private slots:
    void saveWithNoIndexWritesNothing()
    {
        LifecycleWindow w;
        w.pressSave();
        QVERIFY(w.prompter.questions.isEmpty());
        QVERIFY(w.prompter.fileRequests.isEmpty());
        QCOMPARE(QDir(w.dir.path()).entryList(QDir::Files).size(), 0);
    }

    // Hidden columns are written with their cells: the running number and the indexer's ID.
    void newIndexSavedAtOnce_data()
    {
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("births") << IndexKind::Births
                                << kBirthsHeader + "1" + QByteArray(";").repeated(17) + "57;\r\n";
        QTest::newRow("marriages")
            << IndexKind::Marriages
            << kMarriagesHeader + "1" + QByteArray(";").repeated(24) + "57;\r\n";
        QTest::newRow("deaths") << IndexKind::Deaths
                                << kDeathsHeader + "1" + QByteArray(";").repeated(17) + "57;\r\n";
    }
    void newIndexSavedAtOnce()
    {
        QFETCH(IndexKind, kind);
        QFETCH(QByteArray, expected);
        LifecycleWindow w;
        w.newIndex(kind, fileNameOf(kind));
        w.pressSave();
        QCOMPARE(fileBytes(w.path(fileNameOf(kind))), expected);
        QVERIFY(w.prompter.questions.isEmpty());
        QCOMPARE(QDir(w.dir.path()).entryList(QDir::Files).size(), 1); // no backup of a new file
    }

    // Written in catalogue order with the keys as header, and shown again as the user had it.
    void userOrderWrittenInCatalogueOrder_data()
    {
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("births") << IndexKind::Births << kBirthsHeader;
        QTest::newRow("marriages") << IndexKind::Marriages << kMarriagesHeader;
    }
    void userOrderWrittenInCatalogueOrder()
    {
        QFETCH(IndexKind, kind);
        QFETCH(QByteArray, header);
        LifecycleWindow w;
        userLook(kind);
        w.newIndex(kind, fileNameOf(kind));
        w.grid().insertRow(2);
        w.fillCells();
        w.grid().setColumnOwnWidth(0, 66);
        const GridSnapshot before = snapshot(w.grid());
        QVERIFY(before.columns[4].title.startsWith(QStringLiteral("nazwisko (wsp)")));

        w.pressSave();

        QCOMPARE(snapshot(w.grid()), before);
        const QList<QByteArray> lines = fileBytes(w.path(fileNameOf(kind))).split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0] + '\n', header);
        for (int row = 1; row <= 2; ++row) {
            const QList<QByteArray> fields = lines[row].chopped(1).split(';');
            QCOMPARE(fields.size(), Catalogue::rowCount(kind));
            for (int n = 1; n <= fields.size(); ++n)
                QCOMPARE(fields[n - 1],
                         "r" + QByteArray::number(row) + "c" + QByteArray::number(n));
        }
    }

    // Ctrl+S in the middle of typing a cell saves what is typed so far.
    void saveWhileTyping()
    {
        LifecycleWindow w;
        w.newIndex(IndexKind::Births, QStringLiteral("a.b.csv"));
        int remarks = -1;
        for (int c = 0; c < w.grid().ColCount(); ++c)
            if (w.grid().columnTitle(c) == QStringLiteral("uwagi"))
                remarks = c;
        QVERIFY(w.grid().setCurrentCell(remarks, 1));
        w.grid().setFocus();
        for (const char key : QByteArray("zob. akt")) // each key where the focus is then
            QTest::keyClick(QApplication::focusWidget(), key);
        QVERIFY(w.grid().isEditing());

        w.pressSave();

        const QByteArray expected = "1" + QByteArray(";").repeated(12) + "\"zob. akt\"" +
                                    QByteArray(";").repeated(5) + "57;";
        QCOMPARE(fileBytes(w.path(QStringLiteral("a.b.csv"))).split('\n').value(1).chopped(1),
                 expected);
    }

    // Opening a file and saving it again without edits writes the same bytes.
    void openThenSaveIsIdentical_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("quotes and Polish letters")
            << "a.b.csv"
            << kBirthsHeader +
                   "1;1850;12;;Jan;\"Jan Maria\";Kowalski;Kowalski;;;Zagórze;;\"zob. \"\"akt "
                   "13\"\"\";;Józef;Anna;Nowak;57;\r\n"
                   "2;1850;13;;Anna;;Nowak;Nowak;;;Zagórze;;;;Jan;Maria;Wiśniewska;57;\r\n";
        QTest::newRow("not UTF-8")
            << "a.d.csv" << kDeathsHeader + "1;\xFF\xFE;;;Jan\xC3;;\x80;;;;;;;;;;;;\r\n";
        QTest::newRow("quoted fields")
            << "a.b.csv"
            << kBirthsHeader +
                   "1;\"   \";\" 12\";;\"a;b\";\"x\ty\";\"\"\"\";;;;;;;;;;;57;\"a \"\r\n";
        QTest::newRow("marriages with an empty row")
            << "a.m.csv"
            << kMarriagesHeader + QByteArray(";").repeated(25) + "\r\n" + "3;1901" +
                   QByteArray(";").repeated(24) + "\r\n";
        QTest::newRow("header alone") << "a.m.csv" << kMarriagesHeader;
    }
    void openThenSaveIsIdentical()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        LifecycleWindow w;
        for (IndexKind kind : allKinds)
            userLook(kind);
        writeBytes(w.path(name), content);
        w.open(name);
        QVERIFY(w.form.document().kind() != IndexKind::None);

        w.pressSave();

        QCOMPARE(fileBytes(w.path(name)), content);
    }

    // A file saved by the program and opened again looks as it did before the save.
    void savedFileOpensAsItWasShown()
    {
        LifecycleWindow w;
        userLook(IndexKind::Births);
        w.newIndex(IndexKind::Births, QStringLiteral("a.b.csv"));
        w.grid().insertRow(2);
        w.fillCells();
        const GridSnapshot before = snapshot(w.grid());
        w.pressSave();
        const QByteArray saved = fileBytes(w.path(QStringLiteral("a.b.csv")));

        w.newIndex(IndexKind::Deaths, QStringLiteral("inny.d.csv"));
        w.open(QStringLiteral("a.b.csv"));
        QCOMPARE(snapshot(w.grid()), before);
        w.pressSave();
        QCOMPARE(fileBytes(w.path(QStringLiteral("a.b.csv"))), saved);
    }

    void backupRules_data()
    {
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<QByteArray>("fileBefore");   // "<missing>": none
        QTest::addColumn<QByteArray>("backupBefore"); // "<missing>": none
        QTest::addColumn<int>("saves");
        QTest::addColumn<QByteArray>("backupAfter");
        const QByteArray none = "<missing>";
        QTest::newRow("births, first save of a new file")
            << IndexKind::Births << none << none << 1 << none;
        QTest::newRow("births, two saves over an old file")
            << IndexKind::Births << QByteArray("stary") << none << 2 << QByteArray("stary");
        QTest::newRow("births, backup already there")
            << IndexKind::Births << QByteArray("stary") << QByteArray("kopia") << 2
            << QByteArray("kopia");
        QTest::newRow("marriages, two saves over an old file")
            << IndexKind::Marriages << QByteArray("stary") << none << 2 << none;
        QTest::newRow("deaths, save over an old file")
            << IndexKind::Deaths << QByteArray("stary") << none << 1 << none;
    }
    void backupRules()
    {
        QFETCH(IndexKind, kind);
        QFETCH(QByteArray, fileBefore);
        QFETCH(QByteArray, backupBefore);
        QFETCH(int, saves);
        QFETCH(QByteArray, backupAfter);
        LifecycleWindow w;
        const QString file = w.path(fileNameOf(kind));
        const QString backup = file + QStringLiteral(".kopia");
        // There before the index was made, so that its save may replace them.
        if (fileBefore != "<missing>")
            writeBytes(file, fileBefore);
        if (backupBefore != "<missing>")
            writeBytes(backup, backupBefore);
        w.newIndex(kind, fileNameOf(kind));

        for (int save = 1; save <= saves; ++save) {
            w.grid().setCell(0, 1, "zapis " + QByteArray::number(save));
            w.pressSave();
        }

        QCOMPARE(fileBytes(backup), backupAfter);
        QVERIFY(fileBytes(file).contains("zapis " + QByteArray::number(saves)));
        QVERIFY(w.prompter.questions.isEmpty());
    }

    // A read-only index file with a backup beside it, so the rename leaves it in place: every
    // kind gets the retry box, the old file stays whole while the write fails, and the grid
    // stays in the user's form whatever the outcome.
    void readOnlyFileOffersRetry_data()
    {
        using B = Prompter::Button;
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<QList<Prompter::Button>>("answers");
        QTest::addColumn<bool>("writableAtFirstBox");
        QTest::addColumn<bool>("saved");
        QTest::newRow("births, writable again, retry")
            << IndexKind::Births << QList<B>{B::Retry} << true << true;
        QTest::newRow("births, cancel")
            << IndexKind::Births << QList<B>{B::Cancel} << false << false;
        QTest::newRow("births, retry still read-only, cancel")
            << IndexKind::Births << QList<B>{B::Retry, B::Cancel} << false << false;
        QTest::newRow("marriages, cancel")
            << IndexKind::Marriages << QList<B>{B::Cancel} << false << false;
        QTest::newRow("deaths, writable again, retry")
            << IndexKind::Deaths << QList<B>{B::Retry} << true << true;
    }
    void readOnlyFileOffersRetry()
    {
        QFETCH(IndexKind, kind);
        QFETCH(QList<Prompter::Button>, answers);
        QFETCH(bool, writableAtFirstBox);
        QFETCH(bool, saved);
        LifecycleWindow w;
        userLook(kind);
        const QString file = w.newIndexOverReadOnlyFile(kind, fileNameOf(kind));
        writeBytes(file + QStringLiteral(".kopia"), "kopia");
        w.fillCells();
        const GridSnapshot before = snapshot(w.grid());
        for (Prompter::Button answer : answers)
            w.prompter.answer(answer);
        w.prompter.onQuestion = [&] {
            if (writableAtFirstBox)
                setWritable(file, true);
        };

        w.pressSave();

        QCOMPARE(w.prompter.questions.size(), answers.size());
        for (const ScriptedPrompter::Question &asked : std::as_const(w.prompter.questions)) {
            QCOMPARE(asked.caption, QStringLiteral("Błąd zapisu"));
            QCOMPARE(asked.text, QStringLiteral("Nie można zapisać pliku!"));
            QCOMPARE(asked.buttons, Prompter::Buttons::RetryCancel);
            QCOMPARE(asked.defaultButton, Prompter::Button::Retry);
            QCOMPARE(asked.details, systemReason(EACCES));
        }
        QCOMPARE(fileBytes(file).contains("r1c5"), saved);
        if (!saved)
            QCOMPARE(fileBytes(file), QByteArray("stary"));
        QCOMPARE(fileBytes(file + QStringLiteral(".kopia")), QByteArray("kopia"));
        QCOMPARE(snapshot(w.grid()), before);
        QCOMPARE(w.form.document().kind(), kind);
    }

    // A write cut short by a full disk leaves the file it was to replace whole (a births file
    // with no backup yet has been moved to the backup first); every kind gets the retry box,
    // Retry once there is room saves, and the grid keeps the user's form.
    void fullDiskLeavesTheOldFileWhole_data()
    {
        using B = Prompter::Button;
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<bool>("backupBefore");
        QTest::addColumn<Prompter::Button>("answer");
        QTest::addColumn<QByteArray>("fileAfter"); // "<new>": the grid written
        QTest::addColumn<QByteArray>("backupAfter");
        const QByteArray none = "<missing>";
        QTest::newRow("births, backup there, cancel")
            << IndexKind::Births << true << B::Cancel << QByteArray("stary") << QByteArray("kopia");
        QTest::newRow("births, no backup, cancel") << IndexKind::Births << false << B::Cancel
                                                   << QByteArray("stary") << QByteArray("stary");
        QTest::newRow("births, room again, retry")
            << IndexKind::Births << true << B::Retry << QByteArray("<new>") << QByteArray("kopia");
        QTest::newRow("marriages, cancel")
            << IndexKind::Marriages << false << B::Cancel << QByteArray("stary") << none;
        QTest::newRow("deaths, room again, retry")
            << IndexKind::Deaths << false << B::Retry << QByteArray("<new>") << none;
    }
    void fullDiskLeavesTheOldFileWhole()
    {
        QFETCH(IndexKind, kind);
        QFETCH(bool, backupBefore);
        QFETCH(Prompter::Button, answer);
        QFETCH(QByteArray, fileAfter);
        QFETCH(QByteArray, backupAfter);
        LifecycleWindow w;
        userLook(kind);
        const QString file = w.path(fileNameOf(kind));
        const QString backup = file + QStringLiteral(".kopia");
        writeBytes(file, "stary");
        if (backupBefore)
            writeBytes(backup, "kopia");
        w.newIndex(kind, fileNameOf(kind));
        w.fillCells();
        constexpr int kRoom = 64 * 1024;
        w.grid().setCell(0, 1, QByteArray(4 * kRoom, 'x'));
        const GridSnapshot before = snapshot(w.grid());
        w.prompter.answer(answer);

        {
            FileSizeLimit disk(kRoom);
            w.prompter.onQuestion = [&] {
                if (answer == Prompter::Button::Retry)
                    disk.lift();
            };
            w.pressSave();
        }

        QCOMPARE(w.prompter.questions.size(), 1);
        QCOMPARE(w.prompter.questions[0].caption, QStringLiteral("Błąd zapisu"));
        QCOMPARE(w.prompter.questions[0].buttons, Prompter::Buttons::RetryCancel);
        // Why the write failed, for the user to read in the box's details.
        QVERIFY(!systemReason(EFBIG).isEmpty());
        QCOMPARE(w.prompter.questions[0].details, systemReason(EFBIG));
        const QByteArray written = fileBytes(file);
        if (fileAfter == "<new>")
            QVERIFY(written.size() > 4 * kRoom && written.contains("r1c5"));
        else
            QCOMPARE(written, fileAfter);
        QCOMPARE(fileBytes(backup), backupAfter);
        QStringList left = {fileNameOf(kind), fileNameOf(kind) + QStringLiteral(".kopia")};
        left.removeIf([&](const QString &name) { return !QFile::exists(w.path(name)); });
        QCOMPARE(QDir(w.dir.path()).entryList(QDir::Files), left); // nothing half-written
        QCOMPARE(snapshot(w.grid()), before);
        QCOMPARE(w.form.document().kind(), kind);
    }

    // A file made under a new index's name since (by another window, say) is not replaced
    // without a question; Anuluj leaves it as it was made.
    void fileMadeUnderANewIndexIsNotReplacedUnasked()
    {
        LifecycleWindow w;
        const QString file = w.path(QStringLiteral("a.d.csv"));
        w.newIndex(IndexKind::Deaths, QStringLiteral("a.d.csv"));
        writeBytes(file, "inne okno");
        w.prompter.answer(Prompter::Button::Cancel);

        w.pressSave();

        QCOMPARE(w.prompter.questions.size(), 1);
        QCOMPARE(w.prompter.questions[0].buttons, Prompter::Buttons::ReplaceCancel);
        QCOMPARE(fileBytes(file), QByteArray("inne okno"));
    }

    // With no backup yet, the read-only file is moved aside and a new one written, no box.
    void readOnlyFileWithoutBackupIsMovedAside()
    {
        LifecycleWindow w;
        const QString file =
            w.newIndexOverReadOnlyFile(IndexKind::Births, QStringLiteral("a.b.csv"));
        w.fillCells();

        w.pressSave();

        QVERIFY(w.prompter.questions.isEmpty());
        QCOMPARE(fileBytes(file + QStringLiteral(".kopia")), QByteArray("stary"));
        QVERIFY(fileBytes(file).contains("r1c5"));
    }
};

QTEST_MAIN(TestLifecycleSave)
#include "tst_lifecycle_save.moc"

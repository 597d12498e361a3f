// "Dołącz indeks..." and "Podsumowanie" on the main window: rows of a file of the same kind
// appended as one undo step in the user's column order, the report and the offer to renumber;
// a file of another kind and one opening would refuse, refused by name; the summary in its
// own window, copied by its button.
#include "entry/IndexWindow.h"

#include "app/EditCommands.h"
#include "app/GatherCommands.h"
#include "app/SummaryWindow.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Builds the header line from the catalogue's column keys, so the test files follow the column
// order the program itself uses. The join puts ';' between keys and none after the last; the line
// ends in CRLF like the rows added after it.
QByteArray header(IndexKind kind)
{
    QList<QByteArray> keys;
    for (const t_column &definition : Catalogue::table(kind))
        keys << definition.key;
    return keys.join(';') + "\r\n";
}

// A births file of three volunteers' rows; the second repeats the open index's act.
QByteArray volunteersFile()
{
    // Each row has 18 separators and so 19 fields. Counting from 0, year is field 1, act 2, first
    // name 4, scan file 11, author 17 and verifier 18. Ewa's row is act 1 of 1850, the same year
    // and act as the row startIndex types, and the only one that comes with a verifier, 3.
    return header(IndexKind::Births) + "1;1850;5;;Jan;;;;;;;s1.jpg;;;;;;8;\r\n"
                                       "2;1850;1;;Ewa;;;;;;;s1.jpg;;;;;;8;3\r\n"
                                       "3;1851;1;;Piotr;;;;;;;s2.jpg;;;;;;8;\r\n";
}

// The file is closed when QFile goes out of scope, so its bytes are on disk before a caller hands
// the path to a command. A failed open or a short write ends the whole run, as later checks would
// otherwise blame the join.
QString writeFile(IndexWindow &window, const QString &name, const QByteArray &bytes)
{
    const QString path = window.dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Rows as "L.p.|rok|akt|1 imię|plik|ID autora|ID weryfikującego", joined by '/'.
QString rows(IndexWindow &window)
{
    // Cells are looked up by caption, so moving a column in the grid leaves this text unchanged
    // and the results can be compared before and after.
    const QStringList captions = {
        "L.p.", "rok", "akt", "1 imię", "plik", "ID autora", "ID weryfikującego"};
    QStringList lines;
    // Row 0 of the grid holds the captions; data starts at 1. RowCount() is therefore one more
    // than the number of index rows.
    for (int row = 1; row < window.grid().RowCount(); ++row) {
        QStringList cells;
        for (const QString &caption : captions)
            cells << window.cell(caption, row);
        lines << cells.join(u'|');
    }
    return lines.join(u'/');
}

void trigger(IndexWindow &window, const char *name)
{
    // trigger() returns only after the command's handlers have run, so the answers for the
    // prompter must be queued before this call. The action is found by object name; a name that
    // matches nothing gives a null pointer here.
    window.form.findChild<QAction *>(QLatin1String(name))->trigger();
}

// The open index: one row, act 1 of 1850.
void startIndex(IndexWindow &window)
{
    // Author and verifier are left blank; the expected rows and the summary's "(brak)" counts
    // depend on that.
    window.setCell("rok", 1, "1850");
    window.setCell("akt", 1, "1");
    window.setCell("1 imię", 1, "Anna");
}

} // namespace

// Every test body builds its own IndexWindow, so rows, undo history and queued answers don't carry
// over from one data row to the next.
class TestGather : public QObject {
    Q_OBJECT
private slots:
    void joinAppendsRowsAsOneStep_data();
    void joinAppendsRowsAsOneStep();
    void joinRefusesAFile_data();
    void joinRefusesAFile();
    void summaryShowsCountsAndCopies();
};

void TestGather::joinAppendsRowsAsOneStep_data()
{
    QTest::addColumn<Prompter::Button>("renumber");
    QTest::addColumn<QString>("joined");
    QTest::addColumn<int>("undoSteps"); // back to the open index alone

    // Renumbering is an undo step of its own, on top of the one for the append, hence 2. The
    // file's numbers 1, 2, 3 become 2, 3, 4, following the open index's row 1.
    QTest::newRow("renumbered") << Prompter::Button::Yes
                                << "1|1850|1|Anna|||/2|1850|5|Jan|s1.jpg|8|/"
                                   "3|1850|1|Ewa|s1.jpg|8|3/4|1851|1|Piotr|s2.jpg|8|"
                                << 2;
    // With No the file's own L.p. values stay, so number 1 appears twice, and one undo takes back
    // the whole append.
    QTest::newRow("numbers kept") << Prompter::Button::No
                                  << "1|1850|1|Anna|||/1|1850|5|Jan|s1.jpg|8|/"
                                     "2|1850|1|Ewa|s1.jpg|8|3/3|1851|1|Piotr|s2.jpg|8|"
                                  << 1;
}

void TestGather::joinAppendsRowsAsOneStep()
{
    QFETCH(Prompter::Button, renumber);
    QFETCH(QString, joined);
    QFETCH(int, undoSteps);

    IndexWindow window;
    startIndex(window);
    // The user's own order: the verifier's column shown first.
    window.grid().moveColumn(window.column("ID weryfikującego"), 0);
    // Taken after the column is moved, so undoing the join has to return to this state and no
    // further.
    const QString before = rows(window);
    const QString path = writeFile(window, "wolontariusz.b.csv", volunteersFile());
    window.prompter.answerFile(path);
    window.prompter.answer(renumber);
    trigger(window, "joinIndex");

    QCOMPARE(rows(window), joined);
    // The cursor lands on the first appended row, just below the open index's single row.
    QCOMPARE(window.cursor(), "rok,2");
    // The report and the offer to renumber share one question, which is why a single answer was
    // queued.
    QCOMPARE(window.prompter.questions.size(), 1);
    const QString report = window.prompter.questions[0].text;
    QVERIFY2(report.contains(QDir::toNativeSeparators(path)), qPrintable(report));
    QVERIFY2(report.contains("dołączono wierszy: 3."), qPrintable(report));
    // Only Ewa's row repeats a year and act that are already there. It is counted in the report
    // but still appended: 3 rows are joined, not 2.
    QVERIFY2(report.contains("już są w indeksie: 1."), qPrintable(report));
    // Names from the joined rows reach the dictionary too, not just the grid.
    QVERIFY(window.dictionaryContents().join(' ').contains("Piotr"));

    window.backToGrid();
    for (int step = 0; step < undoSteps; ++step)
        window.run("Ctrl+Z");
    QCOMPARE(rows(window), before);
    // One redo brings back the append alone, so both data rows end with 5 grid rows: the captions,
    // Anna's row and the three joined.
    window.run("Ctrl+Y");
    QCOMPARE(window.grid().RowCount(), 5);
}

void TestGather::joinRefusesAFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    // The row below the header is 25 separators, that is 26 empty fields. Header and file name
    // agree on marriages, so the refusal is about the kind and not about a damaged file.
    QTest::newRow("another kind") << "malzenstwa.m.csv"
                                  << header(IndexKind::Marriages) + QByteArray(25, ';') + "\r\n"
                                  << "to indeks małżeństw, a otwarty jest indeks urodzeń";
    QTest::newRow("births file under another name") << "zgony.d.csv" << volunteersFile() << "";
    // A UTF-8 byte order mark stands before the first column key. The rows are those that join
    // elsewhere in this test, so only the start of the header can cause the refusal.
    QTest::newRow("header opening refuses")
        << "arkusz.b.csv"
        << "\xef\xbb\xbf" + volunteersFile() << "Nie można otworzyć indeksu z pliku";
    // Header and row agree with each other at two fields each, but both are far short of a births
    // index.
    QTest::newRow("header too short")
        << "krotki.b.csv" << QByteArray("b_lp;b_rok\r\n1;1850\r\n") << "nieprawidłową liczbę pól";
    QTest::newRow("no rows") << "pusty.b.csv" << header(IndexKind::Births)
                             << "nie ma żadnych wierszy";
}

void TestGather::joinRefusesAFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    IndexWindow window;
    startIndex(window);
    const QString before = rows(window);
    // The undo count is kept beside the rows, because a refused join must also leave no empty step
    // behind for the user to undo.
    const int steps = window.form.edit().history().undoCount();
    const QString path = writeFile(window, name, bytes);
    window.prompter.answerFile(path);
    // A births file is joined whatever its name says.
    window.prompter.answer(reason.isEmpty() ? Prompter::Button::No : Prompter::Button::Ok);
    trigger(window, "joinIndex");

    QCOMPARE(window.prompter.questions.size(), 1);
    const QString text = window.prompter.questions[0].text;
    // The row without a reason is the one that joins. It needs just the row count, captions + 1 +
    // 3 = 5, and must return before the checks meant for refusals.
    if (reason.isEmpty()) {
        QCOMPARE(window.grid().RowCount(), 5);
        return;
    }
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
    QCOMPARE(rows(window), before);
    QCOMPARE(window.form.edit().history().undoCount(), steps);
}

void TestGather::summaryShowsCountsAndCopies()
{
    IndexWindow window;
    // Set before any row is confirmed: this is the number that Ctrl+Return writes as the verifier,
    // seen below as "12: 1".
    window.form.configuration().setIndexerId("12");
    startIndex(window);
    window.prompter.answerFile(writeFile(window, "w.b.csv", volunteersFile()));
    window.prompter.answer(Prompter::Button::No);
    trigger(window, "joinIndex");
    window.backToGrid();
    window.run("Ctrl+Return");

    trigger(window, "indexSummary");
    SummaryWindow *summary = window.form.gather().summaryWindow();
    QVERIFY(summary);
    QTRY_VERIFY(summary->isVisible());
    QVERIFY(!summary->isModal());
    const QString text = summary->text();
    QVERIFY2(text.contains("Wiersze: 4\n"), qPrintable(text));
    // Ewa's row came with verifier 3 and Ctrl+Return filled one more, so 2 of 4 rows are verified.
    // By verifier that reads 3 once, 12 once and none twice.
    QVERIFY2(text.contains("Zweryfikowane: 2 z 4 (50,0 %)"), qPrintable(text));
    // Anna, Jan and Ewa are in 1850 and Piotr in 1851. By author, the three joined rows carry 8
    // and Anna's row has none.
    QVERIFY2(text.contains("  1850: 3\n  1851: 1\n"), qPrintable(text));
    QVERIFY2(text.contains("  8: 3\n  (brak): 1\n"), qPrintable(text));
    QVERIFY2(text.contains("  3: 1\n  12: 1\n  (brak): 2\n"), qPrintable(text));
    QVERIFY(summary->findChild<QPlainTextEdit *>("summaryText")->textInteractionFlags() &
            Qt::TextSelectableByMouse);

    // Cleared first, so text left on the clipboard earlier can't make the comparison pass.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(summary->findChild<QPushButton *>("copySummary"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);

    // The main window goes on working beside it, and shows the index as it is now.
    window.form.activateWindow();
    // Keys go to the active window, so the test waits until the main window has taken over from
    // the summary before it types.
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    window.backToGrid();
    window.run("Ctrl+Return");
    trigger(window, "indexSummary");
    // Read through the pointer from the first trigger, so the command has to refresh the window
    // already open. The count reaches 3 only if the second Ctrl+Return confirmed a row other than
    // the two already verified.
    QVERIFY(summary->text().contains("Zweryfikowane: 3 z 4"));
}

// Creates the application object and runs the slots. The .moc include after it is needed because a
// Q_OBJECT class is declared in a .cpp; without it the class's meta-object code would not be
// linked.
QTEST_MAIN(TestGather)
#include "tst_gather.moc"

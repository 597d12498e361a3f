// wpisownik --check: index files checked without a window, one line per problem.
#include "checks/CheckCommand.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Nineteen columns in the order the index rows below rely on: those rows are written by position,
// with eighteen semicolons each, so a column added or moved here means changing every births row
// in the fixtures.
const QByteArray kBirthsHeader = "b_lp;b_rok;b_aktnr;b_aktsufix;b_imie1;b_imiona;b_nazorg;b_nazwsp;"
                                 "b_nazvel;b_plec;b_miejsc;b_plik;b_uwagi;b_data;b_imieojca;"
                                 "b_imiematki;b_nazmatki;b_idautor;b_idwer\r\n";
// Twenty-six columns. There is no sex column as in births: groom and bride have name columns of
// their own, m_m... and m_w..., and it is the column that tells which form of surname is expected.
const QByteArray kMarriagesHeader =
    "m_lp;m_rok;m_aktnr;m_aktsufix;m_mimie1;m_mimiona;m_mnazorg;m_mnazwsp;m_mnazvel;m_wimie1;"
    "m_wimiona;m_wnazorg;m_wnazwsp;m_wnazvel;m_miejsc;m_plik;m_uwagi;m_data;m_mimieojca;"
    "m_mimiematki;m_mnazmatki;m_wimieojca;m_wimiematki;m_wnazmatki;m_idautor;m_idwer\r\n";

// What one call of the command returned and printed. The lines have lost their line ends, and
// empty lines are dropped, so comparing them cannot notice a blank line in the output.
struct Run {
    int status;
    QStringList out;
    QStringList err;
};

// Calls the command in this process with two string streams in place of the console, so a test can
// compare the exit status and both outputs exactly.
Run run(const QStringList &arguments)
{
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int status = runCheckCommand(arguments, outStream, errStream);
    // Text that ends in a line break would split into one empty part too many: "a\nb\n" has to
    // give two lines, not three.
    return {status, out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
}

} // namespace

// The index files are written once, by initTestCase, and the tests after it only read them through
// the paths kept here. Between them the tests fix the exit status: 0 with no errors, even if there
// are notes, 1 with errors, and 2 for a file that cannot be read or for wrong arguments.
class TestCheckCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void recognisesTheOption();
    void cleanFile();
    void everyKindOfProblem();
    void errorsOnlyLeavesOutNotes();
    void notesAloneExitZero();
    void unreadableFile_data();
    void unreadableFile();
    void severalFiles();
    void wrongArguments_data();
    void wrongArguments();

private:
    QString write(const QString &name, const QByteArray &bytes);
    // Removed with everything in it when the test object goes.
    QTemporaryDir m_dir;
    // Full paths, empty until initTestCase has run. The command prints them at the start of its
    // lines, so the expected texts are built from them.
    QString m_clean, m_problems, m_notesOnly;
};

// Puts the bytes in a file of the test folder and returns its full path. It ends the whole run on
// failure, as QVERIFY can only be used in a function that returns nothing.
QString TestCheckCommand::write(const QString &name, const QByteArray &bytes)
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(name));
    // The file is closed as the function returns, so the bytes are on disk before the command
    // opens it.
    return file.fileName();
}

void TestCheckCommand::initTestCase()
{
    // A failure here keeps the tests from running at all, instead of letting each fail for want of
    // its files.
    QVERIFY(m_dir.isValid());
    // Both rows pass every check the command makes: acts 1 and 2 of one year follow each other,
    // the sex fits the name and the mother's surname is in the female form. No IMG_1.jpg is
    // written anywhere, and that gives no note either.
    m_clean = write(QStringLiteral("czysty.b.csv"),
                    kBirthsHeader +
                        "1;1850;1;;Jan;;Kowalski;Kowalski;;m;Zagórze;IMG_1.jpg;;3.2.1850;Józef;"
                        "Anna;Nowicka;57;\r\n"
                        "2;1850;2;;Zofia;;;Kowalska;;k;Zagórze;IMG_1.jpg;;5.2.1850;;;;57;\r\n");
    // The latest year allowed is the current one, so a year from the future has to be worked out
    // from today's date. A fixed one would become valid in time.
    const QByteArray nextYear = QByteArray::number(QDate::currentDate().year() + 1);
    // Rows 3 to 6 depend on each other through the act numbers of 1850, which run 4, 4, 9, 8.
    // Changing one of them changes the problems of its neighbours too. In row 1 the date fails
    // because 1900, divisible by 100 but not by 400, was no leap year.
    m_problems =
        write(QStringLiteral("błędy.b.csv"),
              kBirthsHeader +
                  // 1: year from the future, a date that does not exist
                  "1;" + nextYear +
                  ";1;;Jan;;;Kowalski;;m;Zagórze;;;29.02.1900;;;;;\r\n"
                  // 2: act number with its suffix typed in, sex not m or k
                  "2;1850;3a;;Jan;;;Kowalski;;x;Zagórze;;;;;;;;\r\n"
                  // 3 and 4: the same act twice, the second a copy of the first
                  "3;1850;4;;Anna;;;Kowalska;;k;Zagórze;;;;;;;;\r\n"
                  "4;1850;4;;Anna;;;Kowalska;;k;Zagórze;;;;;;;;\r\n"
                  // 5: a gap, sex against the name, a small first letter, a far date, a man's form
                  "5;1850;9;;Jan;;;Kowalska;;k;żółkiewka;;;1.1.1846;;;Nowicki;;\r\n"
                  // 6: a lower act number, raw bytes in a name
                  "6;1850;8;;Jan;\xff\xfe;;Nowak;;m;Zagórze;;;;;;;;\r\n");
    // The groom has a surname in the female form and the bride one in the male form. Both are
    // notes, and nothing else in the row is wrong.
    m_notesOnly = write(QStringLiteral("uwagi.m.csv"),
                        kMarriagesHeader +
                            "1;1850;1;;Jan;;;Kowalska;;Anna;;;Nowicki;;Zagórze;;;;;;;;;;;\r\n");
}

void TestCheckCommand::recognisesTheOption()
{
    QVERIFY(isCheckCommand({QStringLiteral("--check"), QStringLiteral("a.b.csv")}));
    // The option counts wherever it stands among the arguments, not just in first place.
    QVERIFY(isCheckCommand({QStringLiteral("--errors-only"), QStringLiteral("--check")}));
    QVERIFY(!isCheckCommand({QStringLiteral("a.b.csv")}));
    QVERIFY(!isCheckCommand({}));
}

void TestCheckCommand::cleanFile()
{
    const Run result = run({QStringLiteral("--check"), m_clean});
    QCOMPARE(result.status, 0);
    // The summary line is printed even when there is nothing to report, and starts with the path
    // as it was given.
    QCOMPARE(result.out, QStringList{m_clean + QStringLiteral(": 0 błędów, 0 uwag")});
    QCOMPARE(result.err, QStringList());
}

void TestCheckCommand::everyKindOfProblem()
{
    const Run result = run({QStringLiteral("--check"), m_problems});
    QCOMPARE(result.status, 1);
    const QString year = QString::number(QDate::currentDate().year());
    const QString file = m_problems;
    // Lines go by row, and within a row by the order of columns in the header, so row 5 runs from
    // b_aktnr to b_nazmatki. Rows are counted from 1 without the header. Row 6 has a single line:
    // the raw bytes in its b_imiona are no problem. The six lines with "błąd" and seven with
    // "uwaga" make the totals of the last line.
    const QStringList expected = {
        file + ":1:b_rok: błąd: Rok „" + QString::number(year.toInt() + 1) +
            "” nie jest rokiem od 1500 do " + year + ".",
        file + ":1:b_data: błąd: Data „29.02.1900” nie jest prawdziwym dniem w postaci "
               "dzień.miesiąc.rok.",
        file + ":2:b_aktnr: błąd: Numer aktu „3a” nie jest liczbą całkowitą.",
        file + ":2:b_plec: błąd: Płeć „x” to nie „m” ani „k”.",
        file + ":3:b_aktnr: błąd: Akt „4” z roku 1850 jest też w wierszu 4.",
        file + ":4:b_rok: uwaga: Wiersz powtarza wiersz powyżej.",
        file + ":4:b_aktnr: błąd: Akt „4” z roku 1850 jest też w wierszu 3.",
        file + ":5:b_aktnr: uwaga: Luka w numeracji: po akcie 4 z roku 1850 jest akt 9.",
        file + ":5:b_plec: uwaga: Płeć „k” nie pasuje do imienia „Jan”.",
        file + ":5:b_miejsc: uwaga: „żółkiewka” zaczyna się małą literą.",
        file + ":5:b_data: uwaga: Rok w dacie „1.1.1846” jest daleko od roku wpisu (1850).",
        file + ":5:b_nazmatki: uwaga: Nazwisko „Nowicki” ma formę męską, a tu potrzeba "
               "formy żeńskiej.",
        file + ":6:b_aktnr: uwaga: Numer aktu 8 jest mniejszy niż poprzedni z roku 1850 (9).",
        file + ": 6 błędów, 7 uwag",
    };
    QCOMPARE(result.out, expected);
    QCOMPARE(result.err, QStringList());
}

void TestCheckCommand::errorsOnlyLeavesOutNotes()
{
    // Here the other option comes before --check, so the order of the two does not matter.
    const Run result =
        run({QStringLiteral("--errors-only"), QStringLiteral("--check"), m_problems});
    QCOMPARE(result.status, 1);
    // Six errors and the summary. This must hold before the loop, which takes the first six lines
    // without looking at the size.
    QCOMPARE(result.out.size(), 7);
    for (const QString &line : result.out.first(6))
        QVERIFY2(line.contains(QStringLiteral(": błąd: ")), qPrintable(line));
    // The notes are left out of the listing but still counted.
    QCOMPARE(result.out.last(), m_problems + QStringLiteral(": 6 błędów, 7 uwag"));
}

void TestCheckCommand::notesAloneExitZero()
{
    const Run result = run({QStringLiteral("--check"), m_notesOnly});
    QCOMPARE(result.status, 0);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments. The total also shows the Polish plural at work: "2 uwagi", but "7
    // uwag" and "0 uwag".
    QCOMPARE(result.out,
             (QStringList{m_notesOnly + QStringLiteral(":1:m_mnazwsp: uwaga: Nazwisko "
                                                       "„Kowalska” ma formę żeńską, a tu "
                                                       "potrzeba formy męskiej."),
                          m_notesOnly + QStringLiteral(":1:m_wnazwsp: uwaga: Nazwisko „Nowicki” "
                                                       "ma formę męską, a tu potrzeba formy "
                                                       "żeńskiej."),
                          m_notesOnly + QStringLiteral(": 0 błędów, 2 uwagi")}));
}

void TestCheckCommand::unreadableFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: the file is not written
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QStringLiteral("brak.b.csv") << QByteArray()
                             << QStringLiteral("Taki plik nie istnieje.");
    // The header decides the kind of index. This one can be read as a file, but its first field
    // has no known prefix.
    QTest::newRow("no kind") << QStringLiteral("obcy.csv") << QByteArray("a;b\r\n1;2\r\n")
                             << QStringLiteral("Pierwsze pole nagłówka („a”) nie zaczyna się od "
                                               "„b_”, „m_” ani „d_”, więc nie wiadomo, jakiego "
                                               "rodzaju to indeks.");
}

void TestCheckCommand::unreadableFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // For the missing file only the path is made. No test may write brak.b.csv, as severalFiles
    // counts on its absence too.
    const QString path = bytes.isEmpty() ? m_dir.filePath(name) : write(name, bytes);
    const Run result = run({QStringLiteral("--check"), path});
    QCOMPARE(result.status, 2);
    // A file that was not read gets no summary line, so it cannot be mistaken for one without
    // problems.
    QCOMPARE(result.out, QStringList());
    // The path is shown with the system's own separators here, while the problem lines repeat it
    // as given. Both values go into one arg call, so a percent sign in the path is not taken for a
    // place to fill.
    QCOMPARE(result.err, QStringList{QStringLiteral("Nie można otworzyć indeksu z pliku „%1”. %2")
                                         .arg(QDir::toNativeSeparators(path), reason)});
}

void TestCheckCommand::severalFiles()
{
    const QString missing = m_dir.filePath(QStringLiteral("brak.b.csv"));
    Run result = run({QStringLiteral("--check"), m_clean, m_notesOnly});
    QCOMPARE(result.status, 0);
    // One summary for the first file, then two notes and a summary for the other.
    QCOMPARE(result.out.size(), 4);
    QCOMPARE(result.out.first(), m_clean + QStringLiteral(": 0 błędów, 0 uwag"));

    result = run({QStringLiteral("--check"), m_clean, m_problems, m_notesOnly});
    QCOMPARE(result.status, 1);
    // Only summary lines contain this text, since problem lines say "błąd", so this counts the
    // files reported on.
    QCOMPARE(result.out.filter(QStringLiteral(" błędów, ")).size(), 3);

    // A file that cannot be read wins over problems, and the others are still checked.
    result = run({QStringLiteral("--check"), missing, m_problems});
    QCOMPARE(result.status, 2);
    QCOMPARE(result.err.size(), 1);
    // The last line belongs to the file named after the missing one, which shows that the run went
    // on.
    QCOMPARE(result.out.last(), m_problems + QStringLiteral(": 6 błędów, 7 uwag"));
}

void TestCheckCommand::wrongArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no file") << QStringList{QStringLiteral("--check")}
                             << QStringLiteral("Użycie: wpisownik --check [--errors-only] PLIK...");
    // The file name is there so that the option is the only thing wrong.
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--check"), QStringLiteral("--all"), QStringLiteral("a")}
        << QStringLiteral("Nieznana opcja „--all”.");
}

void TestCheckCommand::wrongArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run result = run(arguments);
    QCOMPARE(result.status, 2);
    QCOMPARE(result.out, QStringList());
    // One line only: the wrong option ends the command before anything is said about the file.
    QCOMPARE(result.err, QStringList{message});
}

// No window system is needed, so these tests can run on a machine without a display.
QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_checkcommand.moc"

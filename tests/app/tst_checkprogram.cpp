// The program itself started from a terminal with --check, --compare, --help, --version or a
// mistake: no window and no display needed.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Nineteen keys ending in CRLF, so a fixture file is this line with its rows appended directly;
// each row must have the same nineteen fields.
const QByteArray kBirthsHeader =
    "b_lp;b_rok;b_aktnr;b_aktsufix;b_imie1;b_imiona;b_nazorg;b_nazwsp;b_nazvel;b_plec;b_miejsc;"
    "b_plik;b_uwagi;b_data;b_imieojca;b_imiematki;b_nazmatki;b_idautor;b_idwer\r\n";

// What one run left behind, copied out of the process so that it outlives it.
struct Finished {
    // The exit code: the rows below expect 0 for help, version and equal files, 1 for differences
    // and 2 for mistakes.
    int status;
    QString out;
    QString err;
};

// The program run with the arguments and no display; paths "A" and "B" name the two
// volunteers' files of the fixture.
Finished runProgram(QStringList arguments)
{
    // Removes the files when the function returns, which is after the program has finished reading
    // them.
    QTemporaryDir dir;
    // B holds two of A's three records in the opposite order, with one surname changed to a quoted
    // value and another b_idautor. Pairing by position would therefore give quite different output
    // from the one expected below.
    const QByteArray files[] = {kBirthsHeader + "1;1850;1;;Jan;;;Kowalski;;;;s1.jpg;;;;;;8;\r\n"
                                                "2;1850;2;;Anna;;;Nowak;;;;s1.jpg;;;;;;8;\r\n"
                                                "3;1850;3;;Ewa;;;Wójcik;;;;s2.jpg;;;;;;8;\r\n",
                                kBirthsHeader +
                                    "1;1850;2;;Anna;;;\"Nowak \"\"N\"\"\";;;;s1.jpg;;;;;;9;\r\n"
                                    "2;1850;1;;Jan;;;Kowalski;;;;s1.jpg;;;;;;9;\r\n"};
    // Taken by reference, because a letter is replaced by its path in place. Giving "A" twice
    // writes the same file twice and passes the same path twice.
    for (QString &argument : arguments) {
        if (argument != QLatin1String("A") && argument != QLatin1String("B"))
            continue;
        const QString path = dir.filePath(argument + QStringLiteral(".b.csv"));
        QFile file(path);
        // The function returns a value, so the QVERIFY macros with their bare return don't fit
        // here; a broken fixture ends the whole test program instead.
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        // The QFile is destroyed at the end of this pass of the loop, which closes it, so the
        // content is on disk before the program starts.
        file.write(files[argument == QLatin1String("A") ? 0 : 1]);
        argument = path;
    }
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The platform setting goes too, otherwise a value such as "offscreen" inherited from the test
    // run would hide that the program needs a display.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(WPISOWNIK_PROGRAM), arguments);
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
        qFatal("the program did not finish");
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

} // namespace

class TestCheckProgram : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the arguments, the exit code and what is expected on the two output streams.
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // the whole output, or with "..." its beginning
        QTest::addColumn<QString>("err"); // a part of it

        QTest::newRow("help") << QStringList{"--help"} << 0 << "Użycie:\n..."
                              << "";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "KRQ Wpisownik 1.01\n"
                                 << "";
        QTest::newRow("unknown option") << QStringList{"--porownaj", "A", "B"} << 2 << ""
                                        << "Nieznana opcja „--porownaj”.";
        QTest::newRow("missing value") << QStringList{"--compare", "A", "B", "--columns"} << 2 << ""
                                       << "wymaga wartości";
        QTest::newRow("missing file") << QStringList{"--compare", "A"} << 2 << ""
                                      << "wymaga dokładnie dwóch plików";
        // Anna is row 2 in A and row 1 in B, hence "2:1" before the column's key. Ewa has no
        // partner, hence "3:-". The total counts one different cell although b_idautor is 8 in one
        // file and 9 in the other, so that column must stay out of the comparison.
        QTest::newRow("compare, different")
            << QStringList{"--compare", "A", "B"} << 1
            << "2:1:b_nazwsp: \"Nowak\" | \"Nowak \"\"N\"\"\"\n"
               "3:-: wiersz tylko w pierwszym pliku\n"
               "wierszy w parach: 2, tylko w pierwszym: 1, tylko w drugim: 0, "
               "różnych komórek: 1\n"
            << "";
        // With the files swapped the dash moves to the first place. The surnames still differ, but
        // the comparison is narrowed to b_imie1, so no cell counts as different.
        QTest::newRow("compare, other way round")
            << QStringList{"--compare", "B", "A", "--columns", "b_imie1"} << 1
            << "-:3: wiersz tylko w drugim pliku\n"
               "wierszy w parach: 2, tylko w pierwszym: 0, tylko w drugim: 1, "
               "różnych komórek: 0\n"
            << "";
        QTest::newRow("compare, the same") << QStringList{"--compare", "A", "A"} << 0
                                           << "wierszy w parach: 3, tylko w pierwszym: 0, "
                                              "tylko w drugim: 0, różnych komórek: 0\n"
                                           << "";
        QTest::newRow("compare, no such file")
            << QStringList{"--compare", "A", "/nie/ma/takiego.b.csv"} << 2 << ""
            << "Taki plik nie istnieje.";
    }
    void answersWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);

        const Finished finished = runProgram(arguments);
        QCOMPARE(finished.status, status);
        // The three dots are a mark of this table and not program output, so they are cut off
        // before the beginnings are compared.
        if (out.endsWith(QLatin1String("...")))
            QVERIFY2(finished.out.startsWith(out.chopped(3)), qPrintable(finished.out));
        else
            QCOMPARE(finished.out, out);
        QVERIFY2(finished.err.contains(err), qPrintable(finished.err));
        // Any text contains an empty string, so the check above proves nothing for rows without a
        // message; this one demands that their error stream is empty.
        QCOMPARE(finished.err.isEmpty(), err.isEmpty());
    }

    void checksWithoutADisplay()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("parafia.b.csv"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // A single record whose year, 1450, is the value the check is expected to report.
        out.write("b_lp;b_rok;b_aktnr;b_aktsufix;b_imie1;b_imiona;b_nazorg;b_nazwsp;b_nazvel;"
                  "b_plec;b_miejsc;b_plik;b_uwagi;b_data;b_imieojca;b_imiematki;b_nazmatki;"
                  "b_idautor;b_idwer\r\n"
                  "1;1450;1;;Jan;;;Kowalski;;m;Zagórze;;;;;;;;\r\n");
        // Closing writes out the buffered content; the program started below would otherwise find
        // an incomplete file.
        out.close();

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(WPISOWNIK_PROGRAM), {QStringLiteral("--check"), file});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        const QString printed = QString::fromUtf8(program.readAllStandardOutput());
        // Path, row, column key and severity are fixed here; the wording after them is left free.
        QVERIFY2(printed.startsWith(file + QStringLiteral(":1:b_rok: błąd: ")),
                 qPrintable(printed));
    }
};

// The test's own application object is created without a GUI, so the test needs no display either.
QTEST_GUILESS_MAIN(TestCheckProgram)
#include "tst_checkprogram.moc"

// The program's arguments read as command-line users expect: the window with the paths given,
// --check, --compare, --help and --version, and mistakes told in Polish.
#include "app/CommandLine.h"

#include <QTest>

using Task = CommandLine::Task;

// Calls the argument reader directly, with no process started and no file opened, so the paths in
// the tables need not exist.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // Arguments are written as one line and split at spaces, so no single argument here can
    // contain a space. Paths are joined with '|' for comparison.
    void readsTheArguments_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<Task>("task");
        QTest::addColumn<QString>("paths");
        QTest::addColumn<QString>("mistake"); // a part of it

        QTest::newRow("nothing") << "" << Task::Window << ""
                                 << "";
        QTest::newRow("index and scans") << "a.b.csv skany" << Task::Window << "a.b.csv|skany"
                                         << "";
        QTest::newRow("check") << "--check a.b.csv b.d.csv" << Task::Check << "a.b.csv|b.d.csv"
                               << "";
        // The modifier stands before the option it belongs to, so the reader can't demand that
        // --check has been seen already.
        QTest::newRow("check, errors only")
            << "--errors-only --check a.b.csv" << Task::Check << "a.b.csv"
            << "";
        QTest::newRow("compare") << "--compare a.b.csv b.b.csv" << Task::Compare
                                 << "a.b.csv|b.b.csv"
                                 << "";
        // The value after --columns must be taken as its value and not counted as a third file.
        QTest::newRow("compare, columns after the files")
            << "--compare a.b.csv b.b.csv --columns b_imie1,b_nazwsp" << Task::Compare
            << "a.b.csv|b.b.csv"
            << "";
        QTest::newRow("help") << "--help" << Task::Help << ""
                              << "";
        QTest::newRow("help, short") << "-h" << Task::Help << ""
                                     << "";
        // A check without files is a mistake on its own, as a row below shows, so help has to be
        // decided before the files are counted.
        QTest::newRow("help wins over a check") << "--check --help" << Task::Help << ""
                                                << "";
        QTest::newRow("version") << "--version" << Task::Version << ""
                                 << "";
        QTest::newRow("version, short") << "-v" << Task::Version << ""
                                        << "";
        QTest::newRow("unknown option") << "--porownaj a b" << Task::Mistake << ""
                                        << "Nieznana opcja „--porownaj”.";
        QTest::newRow("unknown short option") << "-x a.b.csv" << Task::Mistake << ""
                                              << "Nieznana opcja „-x”.";
        // The option is the last argument, so there is nothing left to take as its value.
        QTest::newRow("columns without their value")
            << "--compare a b --columns" << Task::Mistake << ""
            << "„--columns” wymaga wartości";
        // A value is present here, but splitting "," at the comma leaves no key, which gets a
        // message different from the one for a missing value.
        QTest::newRow("columns empty") << "--compare a b --columns ," << Task::Mistake << ""
                                       << "„--columns” wymaga kluczy";
        // The message tells how many files were given, so one file and three files are both tried.
        QTest::newRow("compare one file") << "--compare a.b.csv" << Task::Mistake << ""
                                          << "dokładnie dwóch plików indeksów, A i B (podano: 1)";
        QTest::newRow("compare three files") << "--compare a b c" << Task::Mistake << ""
                                             << "(podano: 3)";
        QTest::newRow("check no file") << "--check" << Task::Mistake << ""
                                       << "co najmniej jednego pliku";
        QTest::newRow("errors only alone") << "--errors-only a.b.csv" << Task::Mistake << ""
                                           << "„--errors-only” działa tylko razem z „--check”";
        // Here b_rok is the option's value and a.b.csv the only path, so the complaint is about
        // the missing --compare.
        QTest::newRow("columns alone") << "--columns b_rok a.b.csv" << Task::Mistake << ""
                                       << "„--columns” działa tylko razem z „--compare”";
        // Two paths would satisfy either option; the mistake is the pair of options itself.
        QTest::newRow("check and compare") << "--check --compare a b" << Task::Mistake << ""
                                           << "nie można użyć razem";
    }
    void readsTheArguments()
    {
        QFETCH(QString, arguments);
        QFETCH(Task, task);
        QFETCH(QString, paths);
        QFETCH(QString, mistake);

        // Skipping empty parts makes the "nothing" row an empty list; without it the reader would
        // get one empty argument.
        const CommandLine command = readCommandLine(arguments.split(u' ', Qt::SkipEmptyParts));
        QCOMPARE(command.task, task);
        // After a mistake the paths carry no promise, so they are not compared.
        if (task != Task::Mistake)
            QCOMPARE(command.paths.join(u'|'), paths);
        QVERIFY2(command.mistake.contains(mistake), qPrintable(command.mistake));
        // Whatever the mistake, its message has to end by pointing to the help.
        if (task == Task::Mistake)
            QVERIFY(command.mistake.endsWith("Opcje programu wypisuje „wpisownik --help”."));
    }

    void readsTheColumnsAndErrorsOnly()
    {
        // The doubled comma produces an empty piece between the two keys, and it must be dropped:
        // three pieces, two columns.
        CommandLine command =
            readCommandLine({"--compare", "a", "b", "--columns", "b_imie1,,b_nazwsp"});
        QCOMPARE(command.columns, QStringList({"b_imie1", "b_nazwsp"}));
        command = readCommandLine({"--check", "--errors-only", "a"});
        QVERIFY(command.errorsOnly);
        // A second reading without the option shows that the flag is off unless asked for.
        command = readCommandLine({"--check", "a"});
        QVERIFY(!command.errorsOnly);
    }

    void helpNamesEveryOption()
    {
        const QString usage = usageText();
        // Each entry is searched for as it is printed, value and short form included. The
        // conversion from UTF-8 matters for "Użycie:", which is not plain ASCII.
        for (const char *option : {"--check", "--errors-only", "--compare", "--columns KLUCZ,KLUCZ",
                                   "-h, --help", "-v, --version", "Użycie:"})
            QVERIFY2(usage.contains(QString::fromUtf8(option)), option);
        // The text is fixed up to the major number, so a new minor version doesn't break this
        // test.
        QVERIFY(versionText().startsWith("KRQ Wpisownik 1."));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"

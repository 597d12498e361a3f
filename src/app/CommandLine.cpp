/*
 * Turns the program's arguments into a CommandLine and carries out the tasks that need no window.
 * The options are defined once, and both the parser and the help text are fed from that list.
 * Reading never prints or exits: a wrong combination comes back as a Mistake task with its
 * message, which runWithoutWindow writes to the error stream with exit code 2. The running step
 * relies on the checks made while reading, such as the number of paths.
 */
#include "app/CommandLine.h"

#include "checks/CheckCommand.h"
#include "compare/CompareCommand.h"

#include <QCommandLineParser>

namespace {

// Holds the name, description and value name of each option together, so that parsing, error
// messages and help use the same objects.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("wypisuje tę pomoc i kończy")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("wypisuje wersję programu i kończy")};
    QCommandLineOption check{QStringLiteral("check"),
                             QStringLiteral("sprawdza podane pliki indeksów bez otwierania "
                                            "okna; wypisuje błędy i uwagi")};
    QCommandLineOption errorsOnly{QStringLiteral("errors-only"),
                                  QStringLiteral("z --check: wypisuje tylko błędy")};
    QCommandLineOption compare{QStringLiteral("compare"),
                               QStringLiteral("porównuje dwa indeksy tych samych stron, A i B, "
                                              "bez otwierania okna; wypisuje różnice")};
    QCommandLineOption columns{QStringLiteral("columns"),
                               QStringLiteral("z --compare: porównuje tylko kolumny o tych "
                                              "kluczach, np. b_imie1,b_nazwsp"),
                               QStringLiteral("KLUCZ,KLUCZ")};

    // The order here is the order in the help text. A new member has to be added to this list too,
    // or the parser rejects the option as unknown and the help omits it. The pointers are valid as
    // long as the Options object lives.
    QList<const QCommandLineOption *> all() const
    {
        return {&help, &version, &check, &errorsOnly, &compare, &columns};
    }
};

const Options &options()
{
    // Built at first use and kept until the program ends, so the pointers from all() stay valid.
    static const Options all;
    return all;
}

// Takes the last name, so an option with a short name must list it first: {"h", "help"} gives
// "--help".
QString longName(const QCommandLineOption &option)
{
    return QStringLiteral("--") + option.names().constLast();
}

CommandLine mistake(const QString &what)
{
    CommandLine command;
    command.task = CommandLine::Task::Mistake;
    command.mistake = what + QStringLiteral(" Opcje programu wypisuje „wpisownik --help”.");
    return command;
}

// An option given where it means nothing.
CommandLine onlyWith(const QCommandLineOption &option, const QCommandLineOption &with)
{
    return mistake(QStringLiteral("Opcja „%1” działa tylko razem z „%2”.")
                       .arg(longName(option), longName(with)));
}

} // namespace

CommandLine readCommandLine(const QStringList &arguments)
{
    const Options &o = options();
    // parse() is used rather than process(), which would print its own messages and end the
    // program.
    QCommandLineParser parser;
    for (const QCommandLineOption *option : o.all())
        parser.addOption(*option);
    // The parser wants the program's name first.
    if (!parser.parse(QStringList{QStringLiteral("wpisownik")} + arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // Qt reports unknown names without dashes, so they are put back by length: "x" becomes
            // "-x" and "foo" becomes "--foo". Letters after a single dash are read as separate
            // options by default, so "-xy" is reported as "-x".
            const QString dashes =
                unknown.constFirst().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
            return mistake(QStringLiteral("Nieznana opcja „%1”.").arg(dashes + unknown.first()));
        }
        // The only option that takes a value is the one left without it.
        return mistake(QStringLiteral("Opcja „%1” wymaga wartości: kluczy kolumn oddzielonych "
                                      "przecinkami.")
                           .arg(longName(o.columns)));
    }

    CommandLine command;
    command.paths = parser.positionalArguments();
    // Help, then version, win over the remaining options and are answered before the combinations
    // are checked: "--help --check --compare" prints the help instead of a mistake.
    if (parser.isSet(o.help)) {
        command.task = CommandLine::Task::Help;
        return command;
    }
    if (parser.isSet(o.version)) {
        command.task = CommandLine::Task::Version;
        return command;
    }
    const bool check = parser.isSet(o.check);
    const bool compare = parser.isSet(o.compare);
    // Tested before the dependent options, so a line with both modes gets this message first.
    // After it at most one of the two is set.
    if (check && compare)
        return mistake(QStringLiteral("Opcji „--check” i „--compare” nie można użyć razem."));
    if (parser.isSet(o.errorsOnly) && !check)
        return onlyWith(o.errorsOnly, o.check);
    if (parser.isSet(o.columns) && !compare)
        return onlyWith(o.columns, o.compare);

    // With neither mode the task keeps its initial value, and the paths are passed on without
    // being counted.
    if (check) {
        if (command.paths.isEmpty())
            return mistake(QStringLiteral("Opcja „--check” wymaga co najmniej jednego pliku "
                                          "indeksu."));
        command.task = CommandLine::Task::Check;
        command.errorsOnly = parser.isSet(o.errorsOnly);
    } else if (compare) {
        // runWithoutWindow takes paths[0] and paths[1] without looking at the size, so exactly two
        // have to be ensured here.
        if (command.paths.size() != 2)
            return mistake(QStringLiteral("Opcja „--compare” wymaga dokładnie dwóch plików "
                                          "indeksów, A i B (podano: %1).")
                               .arg(command.paths.size()));
        command.task = CommandLine::Task::Compare;
        if (parser.isSet(o.columns)) {
            // Empty parts are dropped: "a,,b" gives a and b, while "," gives nothing and is
            // refused below. Without --columns the list stays empty. The keys themselves are not
            // checked here.
            command.columns = parser.value(o.columns).split(u',', Qt::SkipEmptyParts);
            if (command.columns.isEmpty())
                return mistake(QStringLiteral("Opcja „--columns” wymaga kluczy kolumn "
                                              "oddzielonych przecinkami."));
        }
    }
    return command;
}

QString usageText()
{
    QString text = QStringLiteral(
        "Użycie:\n"
        "  wpisownik [PLIK_INDEKSU] [FOLDER_ZE_ZDJĘCIAMI]\n"
        "  wpisownik --check [--errors-only] PLIK_INDEKSU...\n"
        "  wpisownik --compare A B [--columns KLUCZ,KLUCZ]\n"
        "  wpisownik --help | --version\n"
        "\n"
        "Bez opcji otwiera okno programu z podanym indeksem (.b.csv, .m.csv, .d.csv)\n"
        "i folderem ze zdjęciami skanów.\n"
        "\n"
        "Opcje:\n");
    for (const QCommandLineOption *option : options().all()) {
        QStringList names;
        for (const QString &name : option->names())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString left = names.join(QStringLiteral(", "));
        if (!option->valueName().isEmpty())
            left += QLatin1Char(' ') + option->valueName();
        // The negative width pads on the right to 24 characters, which lines up the descriptions:
        // "-h, --help" has 10 and gets 14 spaces. A longer left part would not be cut but would
        // push its description out of line.
        text += QStringLiteral("  %1  %2\n").arg(left, -24).arg(option->description());
    }
    text += QStringLiteral(
        "\n"
        "--check wypisuje wiersz „PLIK:WIERSZ:KLUCZ: błąd|uwaga: opis” na każdy problem.\n"
        "--compare wypisuje wiersz na każdą różnicę:\n"
        "  WIERSZ_A:WIERSZ_B:KLUCZ: \"tekst w A\" | \"tekst w B\"\n"
        "  WIERSZ_A:-: wiersz tylko w pierwszym pliku\n"
        "  -:WIERSZ_B: wiersz tylko w drugim pliku\n"
        "i na końcu podsumowanie. Bez --columns porównuje wszystkie kolumny oprócz L.p.,\n"
        "ID autora i ID weryfikującego.\n"
        "\n"
        "Kod wyjścia --check: 0 bez błędów, 1 gdy jest błąd, 2 gdy pliku nie da się odczytać.\n"
        "Kod wyjścia --compare: 0 gdy indeksy się zgadzają, 1 gdy się różnią, 2 gdy pliku nie\n"
        "da się odczytać albo indeksy są różnych rodzajów.\n"
        "Błędne opcje: kod wyjścia 2.\n");
    return text;
}

QString versionText()
{
    // The version macro has to expand to a plain string literal, since it is joined to the text
    // before it at compile time.
    return QStringLiteral("KRQ Wpisownik " WPISOWNIK_VERSION);
}

// Returns the exit code of the process. The streams are the caller's; the branches that write here
// flush them before returning.
int runWithoutWindow(const CommandLine &command, QTextStream &out, QTextStream &err)
{
    Q_ASSERT(command.task != CommandLine::Task::Window);
    switch (command.task) {
    case CommandLine::Task::Help:
        out << usageText();
        out.flush();
        return 0;
    case CommandLine::Task::Version:
        out << versionText() << '\n';
        out.flush();
        return 0;
    case CommandLine::Task::Check: {
        // The check command takes its options as arguments, so the flag already read is turned
        // back into one and placed before the paths.
        QStringList arguments{QStringLiteral("--check")};
        if (command.errorsOnly)
            arguments << QStringLiteral("--errors-only");
        return runCheckCommand(arguments + command.paths, out, err);
    }
    case CommandLine::Task::Compare:
        return runCompareCommand(command.paths[0], command.paths[1], command.columns, out, err);
    case CommandLine::Task::Mistake:
    case CommandLine::Task::Window:
        break;
    }
    // Reached by the tasks that break out of the switch; the code 2 is the one the help text gives
    // for wrong options.
    err << command.mistake << '\n';
    err.flush();
    return 2;
}

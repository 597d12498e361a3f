/*
 * Runs the register checks over files named on the command line and prints the problems as text.
 * runCheckCommand sorts the arguments into options and files, then hands each file to checkFile,
 * which loads it, checks all its rows and writes problem lines and a summary. Results from the
 * files are gathered in two flags that decide the exit status.
 */
#include "checks/CheckCommand.h"

#include "checks/RegisterChecks.h"
#include "files/IndexLoad.h"
#include "model/Catalogue.h"

#include <QDate>

#include <numeric>

namespace {

const QString kCheck = QStringLiteral("--check");
const QString kErrorsOnly = QStringLiteral("--errors-only");

// "1 błąd", "2 błędy", "5 błędów"; forms: one, a few (2-4, not 12-14), many.
QString counted(int count, const char *one, const char *few, const char *many)
{
    // The last two digits single out the teens: 22 has units 2 and takes the "few" form, while 12
    // and 112 both leave 12 and take "many".
    const int tens = count % 100;
    const int units = count % 10;
    const char *form = count == 1                                             ? one
                       : units >= 2 && units <= 4 && (tens < 12 || tens > 14) ? few
                                                                              : many;
    return QString::number(count) + QLatin1Char(' ') + QString::fromUtf8(form);
}

// The file's problems and its summary; false when it cannot be read.
bool checkFile(const QString &path, bool errorsOnly, QTextStream &out, QTextStream &err,
               bool &hasError)
{
    const Outcome<LoadedIndex> opened = loadIndex(path);
    if (!opened) {
        // The window shows the reason on a line of its own; a terminal line takes a space.
        err << QString(opened.reason()).replace(QLatin1Char('\r'), QLatin1Char(' ')) << '\n';
        return false;
    }
    const LoadedIndex &loaded = *opened;
    // A file's columns stand in catalogue order.
    std::vector<int> tags(size_t(loaded.table.cells.columnCount()));
    // Tags count from 1 while table columns count from 0, so column 0 carries tag 1. The same list
    // later turns a problem's column back into its catalogue key.
    std::iota(tags.begin(), tags.end(), 1);
    const CheckedIndex index(loaded.kind, loaded.table.cells, tags);
    RegisterChecks checks({QDate::currentDate().year(), std::nullopt});
    checks.checkAll(index);
    for (const Problem &problem : checks.allProblems()) {
        if (errorsOnly && problem.level != CheckLevel::Error)
            continue;
        const QByteArray &key =
            Catalogue::definition(loaded.kind, tags[size_t(problem.column)]).key;
        out << path << ':' << problem.row + 1 << ':' << QString::fromLatin1(key) << ": "
            << levelName(problem.level) << ": " << problem.message << '\n';
    }
    // Counts come from the checks and not from the printed lines, so the summary still gives the
    // notes when only errors are listed.
    const int errors = checks.count(CheckLevel::Error);
    out << path << ": " << counted(errors, "błąd", "błędy", "błędów") << ", "
        << counted(checks.count(CheckLevel::Note), "uwaga", "uwagi", "uwag") << '\n';
    // The flag is shared by all files, so a later file without errors must not reset it.
    hasError = hasError || errors > 0;
    return true;
}

} // namespace

bool isCheckCommand(const QStringList &arguments)
{
    return arguments.contains(kCheck);
}

int runCheckCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    bool errorsOnly = false;
    QStringList files;
    for (const QString &argument : arguments) {
        if (argument == kCheck)
            continue;
        if (argument == kErrorsOnly)
            errorsOnly = true;
        else if (argument.startsWith(QLatin1String("--"))) {
            // An unknown option ends the run before any file is opened, wherever it stands among
            // the arguments.
            err << QStringLiteral("Nieznana opcja „%1”.").arg(argument) << '\n';
            return 2;
        } else
            files.append(argument);
    }
    if (files.isEmpty()) {
        err << QStringLiteral("Użycie: wpisownik --check [--errors-only] PLIK...") << '\n';
        return 2;
    }
    bool hasError = false;
    bool allRead = true;
    // checkFile stands left of && so that it runs for every file, even after one could not be
    // read.
    for (const QString &file : files)
        allRead = checkFile(file, errorsOnly, out, err, hasError) && allRead;
    out.flush();
    err.flush();
    // An unreadable file outranks errors found in others: with both, the status is 2.
    return !allRead ? 2 : hasError ? 1 : 0;
}

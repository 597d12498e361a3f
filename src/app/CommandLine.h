#pragma once

#include <QStringList>
#include <QTextStream>

// What the program's arguments ask for:
//   wpisownik [INDEX_FILE] [SCANS_FOLDER]            the window, opening what is given
//   wpisownik --check [--errors-only] FILE...        checking without a window
//   wpisownik --compare A B [--columns KEY,KEY]      comparing without a window
//   wpisownik --help | --version
// Anything else is a mistake, told in Polish.
struct CommandLine {
    enum class Task { Window, Check, Compare, Help, Version, Mistake };
    Task task = Task::Window;
    QStringList paths; // the arguments that are no options, in order
    bool errorsOnly = false;
    QStringList columns; // keys given to --columns
    QString mistake;     // what is wrong, for Task::Mistake
};

// The arguments without the program's name.
CommandLine readCommandLine(const QStringList &arguments);

// "--help": the usage in Polish, every option named.
QString usageText();
// "--version": the program's name and version.
QString versionText();

// Carries out a task that needs no window (every one but Task::Window) and gives the exit
// status: 0 for help and version, 2 for a mistake (told on `err`), the check's or the
// comparison's own otherwise.
int runWithoutWindow(const CommandLine &command, QTextStream &out, QTextStream &err);

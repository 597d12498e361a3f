#pragma once

#include <QStringList>
#include <QTextStream>

// Checking index files without a window, for coordinators:
//   wpisownik --check [--errors-only] FILE...
// One line per problem, "FILE:ROW:KEY: błąd|uwaga: message" (ROW from 1 for the first data
// row, KEY the column's file key), then one summary line per file. Files that cannot be read
// are named on `err` with the reason the window would give.

// The program's arguments (without the program's name) ask for the check.
bool isCheckCommand(const QStringList &arguments);

// Runs the check; the exit status: 0 when no file has a błąd, 1 when some file has one, 2 when
// a file cannot be read or the arguments are wrong.
int runCheckCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

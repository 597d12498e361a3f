#pragma once

#include <QStringList>
#include <QTextStream>

// Comparing two indexes of the same pages without a window, for coordinators:
//   wpisownik --compare A B [--columns KEY,KEY]
// One line per difference: `ROW_A:ROW_B:KEY: "text in A" | "text in B"` for a cell,
// `ROW_A:-: wiersz tylko w pierwszym pliku` and `-:ROW_B: wiersz tylko w drugim pliku` for
// a row on one side only (ROW from 1 for the first data row; texts as the window shows them,
// in UTF-8, a quote inside doubled); then a one-line summary. A file that cannot be read, or
// two kinds, are named on `err`. `columns` empty: the columns compared by default.
// The exit status: 0 when the two agree, 1 when they differ, 2 when they cannot be compared.
int runCompareCommand(const QString &first, const QString &second, const QStringList &columns,
                      QTextStream &out, QTextStream &err);

#pragma once

#include <QStringList>

// The list of "Ostatnio otwierane": at most eight index files, most recent first, each once.
inline constexpr int kMostRecentIndexes = 8;

// The list with `fileName` moved or added to the front, cut to the most it holds.
QStringList withRecentIndex(QStringList recent, const QString &fileName);
// The list without `fileName`.
QStringList withoutIndex(QStringList recent, const QString &fileName);

#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <atomic>

// The names (UTF-8, no path) of every entry in a scans folder and the folders below it, as a
// row may record them; hidden entries are left out like in the scans tree, and linked
// folders are not followed, so a link back up cannot loop. A large tree on a slow disk takes
// long: once `cancelled` is set the walk stops, giving what it found so far.
QSet<QByteArray> scanFolderNames(const QString &folder,
                                 const std::atomic<bool> *cancelled = nullptr);
